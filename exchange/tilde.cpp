// The program's own export ("~" after each text), as the import reads it;
// the export itself is the store's.
#include <algorithm>

#include "exchange/formats.h"

namespace exchange {

bool Export_Shaped(std::string_view line) {
  return !line.empty() && line.back() == '~' && std::count(line.begin(), line.end(), '~') == 6;
}

void Split_Export(std::string_view line, ImportCode code, ImportLine& out) {
  std::size_t start = 0;
  out.count = 0;
  while (start < line.size()) {
    std::size_t end = line.find('~', start);
    if (end == std::string_view::npos) end = line.size();
    if (out.count < out.fields.size()) Decode_Field(line.substr(start, end - start), code, out.fields[out.count]);
    ++out.count;
    start = end + 1;
  }
}

}  // namespace exchange
