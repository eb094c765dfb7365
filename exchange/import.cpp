// The import: the format of a file told from its bytes, its lines judged
// against the list, and the lines judged new appended.
#include "exchange/import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>

#include "exchange/formats.h"
#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"

using namespace exchange;

namespace {

// The longest text that fits a record field beside its closing NUL.
constexpr std::size_t kText = VOC_TEXT - 1;

// A byte order mark of UTF-16, in either order.
bool utf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

}  // namespace

const char* Import_Verdict_Text(ImportVerdict verdict) {
  switch (verdict) {
    case IMPORT_NEW:
      return "neu";
    case IMPORT_DUPLICATE:
      return "schon vorhanden";
    case IMPORT_TOO_LONG:
      return "zu lang";
    case IMPORT_NOT_SHOWABLE:
      return "nicht darstellbar";
    case IMPORT_INCOMPLETE:
      return "unvollständig"_cp;
    case IMPORT_NO_ROOM:
      return "kein Platz";
    case IMPORT_VERDICTS:
      break;
  }
  return "";
}

// Tells the format by the strongest sign first: a UTF-16 mark, a kvtml document, a separator named
// in a header line, and last a count of what the lines look like. The lines are split in a second
// pass, because that count needs all of them.
ImportFile Parse_Import(std::string_view bytes) {
  ImportFile file;
  // A document whose root is "kvtml", in UTF-16 or as XML says otherwise.
  if (utf16(bytes)) {
    file.code = ImportCode::Utf16;
    if (!Read_Kvtml(bytes, file)) file.broken = true;
    return file;
  }
  const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) bytes.remove_prefix(3);
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '<' && bytes.find("<kvtml") != std::string_view::npos) {
    // Read into an object of its own, so that a refused document leaves file untouched and the
    // bytes go on to be read as a plain list.
    ImportFile kvtml;
    kvtml.code = bom ? ImportCode::Utf8Bom : ImportCode::Utf8;
    // Blanks before the XML declaration are forgiven.
    if (Read_Kvtml(bytes.substr(first), kvtml)) return kvtml;
  }
  // Plain ASCII counts as UTF-8; code page 850 is what remains when the bytes break the rules of
  // UTF-8.
  file.code = bom ? ImportCode::Utf8Bom : Valid_Utf8(bytes) ? ImportCode::Utf8 : ImportCode::Cp850;

  // The non-empty lines with their numbers; what decides the format.
  struct Span {
    std::string_view text;
    ULONG number;
  };
  std::vector<Span> spans;
  std::size_t exportLines = 0, tabLines = 0, semicolonLines = 0;
  ULONG number = 0;
  ListHeaders headers;
  bool leading = true;  // header lines come before the first other line
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    // Counted before empty and header lines are passed over, so number is the line's place in the
    // file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (leading && line.front() == '#') {
      file.headers = true;
      Header_Line(line, headers);
      continue;
    }
    leading = false;
    // Tested before the line is kept: exactly IMPORT_MAX_LINES lines pass, and the next one that
    // is neither empty nor a header sets the flag and ends the loop.
    if (spans.size() == IMPORT_MAX_LINES) {
      file.tooManyLines = true;
      break;
    }
    spans.push_back({line, number});
    if (Export_Shaped(line)) ++exportLines;
    if (line.find('\t') != std::string_view::npos) ++tabLines;
    if (line.find(';') != std::string_view::npos) ++semicolonLines;
  }
  file.html = headers.html;
  // A named separator overrules the counts. Otherwise more than half of the lines must look like
  // the export: 2 of 3 are enough (4 > 3), 2 of 4 are not (4 > 4 fails). Between tabs and
  // semicolons a tie goes to tabs, and a file with neither counts as semicolons.
  if (headers.separator != 0) {
    file.separator = headers.separator;
    file.format = file.separator == '\t'  ? ImportFormat::Tabs
                  : file.separator == ';' ? ImportFormat::Semicolons
                                          : ImportFormat::Separated;
  } else if (exportLines * 2 > spans.size()) {
    file.format = ImportFormat::Export;
  } else if (tabLines > 0 && tabLines >= semicolonLines) {
    file.format = ImportFormat::Tabs;
    file.separator = '\t';
  } else {
    file.format = ImportFormat::Semicolons;
  }

  file.lines.resize(spans.size());
  std::string raw;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    ImportLine& line = file.lines[i];
    line.number = spans[i].number;
    if (file.format == ImportFormat::Export)
      Split_Export(spans[i].text, file.code, line);
    else
      Split_List(spans[i].text, headers, file.separator, file.code, line, raw);
  }
  return file;
}

ImportRead Read_Import_File(PCSZ name, ImportFile& file) {
  if (name == nullptr) return ImportRead::CannotRead;
  std::string bytes;
  switch (DosReadWholeFile(name, IMPORT_MAX_BYTES, bytes)) {
    case NO_ERROR:
      break;
    case ERROR_BUFFER_OVERFLOW:
      return ImportRead::TooBig;
    default:
      return ImportRead::CannotRead;
  }
  return Read_Import_Bytes(bytes, file);
}

ImportRead Read_Import_Bytes(std::string_view bytes, ImportFile& file) {
  // UTF-16 is read as KVTML only; its NUL bytes are its characters' halves.
  if (!utf16(bytes) && bytes.find('\0') != std::string_view::npos) return ImportRead::NotText;
  file = Parse_Import(bytes);
  // A file is broken either as a KVTML document with errors or as UTF-16 that holds no such
  // document; the format tells the two apart. This comes before the test for no lines, which would
  // otherwise report a broken file without entries as empty.
  if (file.broken) return file.format == ImportFormat::Kvtml ? ImportRead::BadKvtml : ImportRead::NotText;
  if (file.tooManyLines) return ImportRead::TooManyLines;
  if (file.lines.empty()) return ImportRead::Empty;
  return ImportRead::Ok;
}

const char* Import_Read_Message(ImportRead result) {
  switch (result) {
    case ImportRead::Ok:
      return nullptr;
    case ImportRead::CannotRead:
      return "Die Datei konnte nicht gelesen werden!";
    case ImportRead::TooBig: {
      // Keeps the megabytes in the message exact, as the division would drop a remainder.
      static_assert(IMPORT_MAX_BYTES % (1024 * 1024) == 0);
      // Static, so that the pointer handed out stays valid after the return.
      static const std::string text = "Die Datei ist zu groß für den Import (höchstens "_cp +
                                      std::to_string(IMPORT_MAX_BYTES / (1024 * 1024)) + " MB)!";
      return text.c_str();
    }
    case ImportRead::NotText:
      return "Die Datei ist keine Textdatei und kann nicht importiert werden!";
    case ImportRead::TooManyLines: {
      static const std::string text =
          "Die Datei hat zu viele Zeilen für den Import (höchstens "_cp + std::to_string(IMPORT_MAX_LINES) + ")!";
      return text.c_str();
    }
    case ImportRead::Empty:
      return "Die Datei enthält keine Zeilen zum Importieren!"_cp;
    case ImportRead::BadKvtml:
      return "Die KVTML-Datei kann nicht importiert werden: Sie ist kein fehlerfreies KVTML 2.0 oder deklariert "
             "eigene Entitäten!"_cp;
  }
  return nullptr;
}

// Derives the texts, learning state and verdict of each line from its decoded fields. The fields
// themselves stay unchanged, so this can run again with another cut or swap, or after the list has
// changed.
void Judge_Import(ImportFile& file, bool cut, bool swap) {
  // The first foreign forms of the list and of the lines taken so far, as
  // strcmpi sees them.
  std::unordered_set<std::string> taken;
  taken.reserve(static_cast<std::size_t>(voc_index) + file.lines.size());
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next)
    taken.insert(Lower({r->fremd_vok_1, strnlen(r->fremd_vok_1, kText)}));
  // The free places, used up by the lines judged new: with 10 left, 12 new forms give 10 times
  // IMPORT_NEW and twice IMPORT_NO_ROOM.
  LONG room = VOC_MAX - voc_index;
  file.counts.fill(0);

  // Where each text comes from: the export's order, or the list's columns.
  static constexpr std::array<std::size_t, 6> kExport = {4, 5, 0, 1, 2, 3};
  // Element t is the source field of text t, the texts being the two foreign forms and then the
  // four meanings. Here text 1, the second form, comes from column 5 and text 2, the first
  // meaning, from column 1.
  static constexpr std::array<std::size_t, 6> kList = {0, 5, 1, 2, 3, 4};
  static constexpr std::array<std::size_t, 6> kSwapped = {1, 5, 0, 2, 3, 4};
  static constexpr std::size_t S = IMPORT_SIDE;  // KVTML: the foreign side, then the German one
  static constexpr std::array<std::size_t, 6> kKvtml = {0, 1, S, S + 1, S + 2, S + 3};
  static constexpr std::array<std::size_t, 6> kKvtmlSwapped = {S, S + 1, 0, 1, 2, 3};
  const bool kvtml = file.format == ImportFormat::Kvtml;
  // The export is asked for first, so swap has no effect on it.
  const auto& from = file.format == ImportFormat::Export ? kExport
                     : kvtml                             ? (swap ? kKvtmlSwapped : kKvtml)
                     : swap                              ? kSwapped
                                                         : kList;

  for (ImportLine& line : file.lines) {
    bool unshowable = false, tooLong = false;
    for (std::size_t t = 0; t < 6; ++t) {
      const ImportField& f = line.fields[from[t]];
      line.texts[t] = f.text;
      unshowable = unshowable || f.unshowable;
      // The test goes by length, which counts the whole field, while f.text holds at most
      // IMPORT_KEPT characters. The resize only shortens as long as IMPORT_KEPT is not below
      // kText; a smaller value would make it pad with NULs.
      if (f.length > kText) {
        tooLong = true;
        if (cut) line.texts[t].resize(kText);
      }
      line.more[t] = line.texts[t].size() < f.length;
    }
    line.state = kvtml ? line.states[swap ? 1 : 0] : std::nullopt;
    const bool incomplete = (file.format == ImportFormat::Export && line.count != 6) ||
                            line.texts[IMPORT_FOREIGN1].empty() || line.texts[IMPORT_TRANS1].empty();
    // The first reason that applies becomes the verdict: a line without a meaning is incomplete
    // even if its foreign form is also too long.
    if (incomplete) {
      line.verdict = IMPORT_INCOMPLETE;
    } else if (unshowable) {
      line.verdict = IMPORT_NOT_SHOWABLE;
    } else if (tooLong && !cut) {
      line.verdict = IMPORT_TOO_LONG;
    } else {
      // The key is made after cutting, so with cut two long forms that agree in their first kText
      // characters are duplicates. Only new lines enter the set: of "Haus" and "HAUS" the first is
      // new, the second a duplicate. Duplicates are looked for before room, so a full list still
      // reports them as such.
      std::string key = Lower(line.texts[IMPORT_FOREIGN1]);
      if (taken.count(key)) {
        line.verdict = IMPORT_DUPLICATE;
      } else if (room <= 0) {
        line.verdict = IMPORT_NO_ROOM;
      } else {
        line.verdict = IMPORT_NEW;
        taken.insert(std::move(key));
        --room;
      }
    }
    ++file.counts[line.verdict];
  }
}

// Takes the lines judged new in file order, so Judge_Import has to run first. When an entry cannot
// be added the loop ends, but those added before stay in the list and are counted in the result.
LONG Append_Import(const ImportFile& file, voc_date date, bool* full) {
  if (full) *full = false;
  LONG appended = 0;
  for (const ImportLine& line : file.lines) {
    if (line.verdict != IMPORT_NEW) continue;
    const auto& t = line.texts;
    vocrecord* r = Append_Entry({t[0], t[1], t[2], t[3], t[4], t[5]}, date, line.state ? line.state->stage : LS_FIRST);
    if (r == nullptr) {
      if (full) *full = true;
      break;
    }
    // The learning state goes into the record just appended. The total is the sum of both
    // counters: 7 right and 2 wrong answers give 9.
    if (line.state) {
      r->repeat_true = line.state->right;
      r->repeat_false = line.state->wrong;
      r->repeat = line.state->right + line.state->wrong;
      r->last_repeat = line.state->last;
    }
    ++appended;
  }
  return appended;
}

// Lays out fixed columns: the number right-aligned in five places, two blanks, then the verdict
// filled up to 19 characters. The texts thus start after 26 characters for numbers up to 99999.
std::string Import_Row(const ImportLine& line) {
  char number[40];
  std::snprintf(number, sizeof number, "%5lu  ", static_cast<unsigned long>(line.number));
  std::string row = number;
  std::size_t texts = 0;
  for (const std::string& t : line.texts) texts += t.size() + 6;  // " / " or " - ", and "..."
  row.reserve(row.size() + 19 + texts);
  const std::string_view verdict = Import_Verdict_Text(line.verdict);
  row += verdict;
  row.append(verdict.size() < 19 ? 19 - verdict.size() : 1, ' ');
  // A text longer than what is kept of it ends in "...".
  auto text = [&line, &row](ImportText t) {
    row += line.texts[t];
    // The flag more alone is not enough: a text that cut has shortened to kText appears as it will
    // be stored, without dots.
    if (line.more[t] && line.texts[t].size() > kText) row += "...";
  };
  text(IMPORT_FOREIGN1);
  if (!line.texts[IMPORT_FOREIGN2].empty()) {
    row += " / ";
    text(IMPORT_FOREIGN2);
  }
  row += " - ";
  bool first = true;
  for (ImportText t : {IMPORT_TRANS1, IMPORT_TRANS2, IMPORT_TRANS3, IMPORT_TRANS4}) {
    // An empty meaning is passed over together with its separator, so a line with only the first
    // and third meaning shows two texts and one " / ".
    if (line.texts[t].empty()) continue;
    if (!first) row += " / ";
    text(t);
    first = false;
  }
  return row;
}
