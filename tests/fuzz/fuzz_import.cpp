// Feeds arbitrary bytes as a word list to the import: reads them as the
// bytes of a file (from memory: the file would add only its reading, which
// the profile's target fuzzes), judges the lines against a small list in
// every setting of the two check boxes, checks each judgement, appends the
// new lines and checks the list.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "store/dbank.h"
#include "exchange/import.h"
#include "tests/common/entries.h"
#include "tests/fuzz/fuzz_common.h"
#include "ui/message.h"

namespace {

using fuzz::check;

std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void add(const char* word) {
  check(testing_common::AppendEntry({.foreign1 = word, .trans1 = "x"}) != nullptr, "no room for the list");
}

// What every judgement must keep to.
void check_judgement(const ImportFile& f) {
  std::unordered_set<std::string> taken;
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) taken.insert(fold(r->fremd_vok_1));
  ULONG sum = 0, previous = 0;
  LONG added = 0;
  for (ULONG c : f.counts) sum += c;
  check(sum == f.lines.size(), "counts do not add up to the lines");
  for (const ImportLine& l : f.lines) {
    check(l.number > previous, "line numbers out of order");
    previous = l.number;
    if (l.verdict != IMPORT_NEW) continue;
    for (const std::string& t : l.texts) {
      check(t.size() <= VOC_TEXT - 1, "a new text is too long");
      for (char c : t) {
        const auto b = static_cast<unsigned char>(c);  // 0x18 and 0x19 are the arrows
        check((b >= 0x20 && b != 0x7F) || b == 0x18 || b == 0x19, "a new text holds a control byte");
      }
    }
    check(!l.texts[IMPORT_FOREIGN1].empty() && !l.texts[IMPORT_TRANS1].empty(), "a new line is incomplete");
    check(taken.insert(fold(l.texts[IMPORT_FOREIGN1])).second, "a new line is a duplicate");
    ++added;
  }
  check(voc_index + added <= VOC_MAX, "more new lines than room");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The pool lives as long as the program, as in the program; each input
  // starts with an empty list.
  static const bool pool = [] {
    SetMessageHandler([](ULONG, const char*) {});
    return Reserve_Pool() == 0;
  }();
  check(pool && voc_index == 0, "no pool");
  ImportFile file;
  const ImportRead read = Read_Import_Bytes({reinterpret_cast<const char*>(data), size}, file);
  if (read != ImportRead::Ok) {
    check(Import_Read_Message(read) != nullptr, "a refusal without a message");
    return 0;
  }
  check(!file.lines.empty() && file.lines.size() <= IMPORT_MAX_LINES, "wrong number of lines");

  for (const char* w : {"perro", "Gato", "la casa"}) add(w);
  for (int setting = 0; setting < 4; ++setting) {
    Judge_Import(file, setting & 1, setting & 2);
    check_judgement(file);
    for (const ImportLine& l : file.lines) check(!Import_Row(l).empty(), "an empty row");
  }
  const LONG before = voc_index;
  const LONG appended = Append_Import(file, {1, 1, 2024});
  check(appended == static_cast<LONG>(file.counts[IMPORT_NEW]), "not every new line appended");
  check(voc_index == before + appended, "wrong number of entries");
  const std::string fault = testing_common::ListFault();
  check(fault.empty(), fault.c_str());
  while (voc_index > 0) Delete_Record(1);
  return 0;
}
