// Lists separated by tabs or semicolons (or the separator that header
// lines name): a line is split into its fields, quoted as usual.
#include <algorithm>

#include "exchange/formats.h"

namespace exchange {
namespace {

constexpr std::size_t kListFields = 6;  // the fields of a list line that are kept

bool blank(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }

}  // namespace

void Split_List(std::string_view line, const ListHeaders& h, char separator, ImportCode code, ImportLine& out,
                std::string& raw) {
  std::size_t pos = 0, column = 0;
  out.count = 0;
  for (;;) {
    raw.clear();
    while (pos < line.size() && blank(line[pos], separator)) ++pos;
    if (pos < line.size() && line[pos] == '"') {
      ++pos;
      for (;;) {  // a quote left open ends with the line
        const std::size_t q = line.find('"', pos);
        if (q == std::string_view::npos) {
          raw.append(line.substr(pos));
          pos = line.size();
          break;
        }
        raw.append(line.substr(pos, q - pos));
        pos = q + 1;
        if (pos < line.size() && line[pos] == '"') {
          raw += '"';
          ++pos;
          continue;
        }
        break;
      }
      // Whatever stands between the closing quote and the separator is kept.
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      std::string_view rest = line.substr(pos, end - pos);
      while (!rest.empty() && blank(rest.back(), separator)) rest.remove_suffix(1);
      raw.append(rest);
      pos = end;
    } else {
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      std::string_view text = line.substr(pos, end - pos);
      while (!text.empty() && blank(text.back(), separator)) text.remove_suffix(1);
      raw.append(text);
      pos = end;
    }
    if (!h.skips(column++)) {
      if (out.count < kListFields) Decode_Field(h.html ? Html_Text(raw, code) : raw, code, out.fields[out.count]);
      ++out.count;
    }
    if (pos >= line.size()) break;
    ++pos;  // the separator; one at the very end leaves an empty last field
  }
}

}  // namespace exchange
