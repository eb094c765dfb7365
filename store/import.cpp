#include "store/import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"

namespace {

constexpr char kUnshowable = '\xFE';  // stands in the shown text for a character that cannot be stored
constexpr std::size_t kText = VOC_TEXT - 1;

// ---- Characters ------------------------------------------------------------------

// A byte of program text that can stand in an entry: no control character.
bool showable(unsigned char b) {
  const char32_t c = cp850::to_unicode(b);
  return c >= 0x20 && c != 0x7F;
}

// The code page 850 byte of every character of the basic plane, -1 for none.
const std::array<short, 0x10000>& byte_table() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<short, 0x10000>>();
    t->fill(-1);
    for (int b = 0; b < 256; ++b) {
      const char32_t c = cp850::to_unicode(static_cast<unsigned char>(b));
      if (cp850::from_unicode(c) == b) (*t)[c] = static_cast<short>(b);
    }
    return t;
  }();
  return *table;
}

// Whether the bytes are UTF-8 throughout.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t before = i;
    if (cp850::decode_utf8(s, i) == 0xFFFD && i - before == 1) return false;
  }
  return true;
}

void add_byte(ImportField& f, int byte) {
  if (byte < 0 || !showable(static_cast<unsigned char>(byte))) {
    f.unshowable = true;
    byte = static_cast<unsigned char>(kUnshowable);
  }
  if (f.text.size() < IMPORT_KEPT) f.text += static_cast<char>(byte);
  ++f.length;
}

// The raw bytes of a field as program text.
void decode_field(std::string_view raw, ImportCode code, ImportField& f) {
  f = ImportField{};
  if (code == ImportCode::Cp850) {
    for (char c : raw) add_byte(f, static_cast<unsigned char>(c));
    return;
  }
  const auto& table = byte_table();
  for (std::size_t i = 0; i < raw.size();) {
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b < 0x80) {
      ++i;
      add_byte(f, b == 0x18 || b == 0x19 ? -1 : b);  // those bytes are the arrows in program text
      continue;
    }
    const char32_t c = cp850::decode_utf8(raw, i);
    add_byte(f, c < table.size() ? table[c] : -1);
  }
}

// ---- Lines and fields ------------------------------------------------------------------

bool export_shaped(std::string_view line) {
  return !line.empty() && line.back() == '~' && std::count(line.begin(), line.end(), '~') == 6;
}

// The export's line: every text followed by "~". A text behind the last "~"
// counts as a field too, an empty one does not.
void split_export(std::string_view line, ImportCode code, ImportLine& out) {
  std::size_t start = 0;
  out.count = 0;
  while (start < line.size()) {
    std::size_t end = line.find('~', start);
    if (end == std::string_view::npos) end = line.size();
    if (out.count < out.fields.size()) decode_field(line.substr(start, end - start), code, out.fields[out.count]);
    ++out.count;
    start = end + 1;
  }
}

bool blank(char c, char separator) { return c == ' ' || (c == '\t' && separator != '\t'); }

// A list line: fields between separators, quoted fields as usual.
void split_list(std::string_view line, char separator, ImportCode code, ImportLine& out, std::string& raw) {
  std::size_t pos = 0;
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
    if (out.count < out.fields.size()) decode_field(raw, code, out.fields[out.count]);
    ++out.count;
    if (pos >= line.size()) break;
    ++pos;  // the separator; one at the very end leaves an empty last field
  }
}

std::string fold(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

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

ImportFile Parse_Import(std::string_view bytes) {
  ImportFile file;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    file.code = ImportCode::Utf8Bom;
    bytes.remove_prefix(3);
  } else {
    file.code = valid_utf8(bytes) ? ImportCode::Utf8 : ImportCode::Cp850;
  }

  // The non-empty lines with their numbers; what decides the format.
  struct Span {
    std::string_view text;
    ULONG number;
  };
  std::vector<Span> spans;
  std::size_t exportLines = 0, tabLines = 0, semicolonLines = 0;
  ULONG number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (spans.size() == IMPORT_MAX_LINES) {
      file.tooManyLines = true;
      break;
    }
    spans.push_back({line, number});
    if (export_shaped(line)) ++exportLines;
    if (line.find('\t') != std::string_view::npos) ++tabLines;
    if (line.find(';') != std::string_view::npos) ++semicolonLines;
  }
  if (exportLines * 2 > spans.size())
    file.format = ImportFormat::Export;
  else if (tabLines > 0 && tabLines >= semicolonLines)
    file.format = ImportFormat::Tabs;
  else
    file.format = ImportFormat::Semicolons;

  file.lines.resize(spans.size());
  std::string raw;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    ImportLine& line = file.lines[i];
    line.number = spans[i].number;
    if (file.format == ImportFormat::Export)
      split_export(spans[i].text, file.code, line);
    else
      split_list(spans[i].text, file.format == ImportFormat::Tabs ? '\t' : ';', file.code, line, raw);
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
  if (bytes.find('\0') != std::string::npos) return ImportRead::NotText;
  file = Parse_Import(bytes);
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
      static_assert(IMPORT_MAX_BYTES % (1024 * 1024) == 0);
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
  }
  return nullptr;
}

void Judge_Import(ImportFile& file, bool cut, bool swap) {
  // The first foreign forms of the list and of the lines taken so far, as
  // strcmpi sees them.
  std::unordered_set<std::string> taken;
  taken.reserve(static_cast<std::size_t>(voc_index) + file.lines.size());
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next)
    taken.insert(fold({r->fremd_vok_1, strnlen(r->fremd_vok_1, kText)}));
  LONG room = VOC_MAX - voc_index;
  file.counts.fill(0);

  // Where each text comes from: the export's order, or the list's columns.
  static constexpr std::array<std::size_t, 6> kExport = {4, 5, 0, 1, 2, 3};
  static constexpr std::array<std::size_t, 6> kList = {0, 5, 1, 2, 3, 4};
  static constexpr std::array<std::size_t, 6> kSwapped = {1, 5, 0, 2, 3, 4};
  const auto& from = file.format == ImportFormat::Export ? kExport : swap ? kSwapped : kList;

  for (ImportLine& line : file.lines) {
    bool unshowable = false, tooLong = false;
    for (std::size_t t = 0; t < 6; ++t) {
      const ImportField& f = line.fields[from[t]];
      line.texts[t] = f.text;
      unshowable = unshowable || f.unshowable;
      if (f.length > kText) {
        tooLong = true;
        if (cut) line.texts[t].resize(kText);
      }
      line.more[t] = line.texts[t].size() < f.length;
    }
    const bool incomplete = (file.format == ImportFormat::Export && line.count != 6) ||
                            line.texts[IMPORT_FOREIGN1].empty() || line.texts[IMPORT_TRANS1].empty();
    if (incomplete) {
      line.verdict = IMPORT_INCOMPLETE;
    } else if (unshowable) {
      line.verdict = IMPORT_NOT_SHOWABLE;
    } else if (tooLong && !cut) {
      line.verdict = IMPORT_TOO_LONG;
    } else {
      std::string key = fold(line.texts[IMPORT_FOREIGN1]);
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

LONG Append_Import(const ImportFile& file, voc_date date, bool* full) {
  if (full) *full = false;
  LONG appended = 0;
  for (const ImportLine& line : file.lines) {
    if (line.verdict != IMPORT_NEW) continue;
    const auto& t = line.texts;
    if (Append_Entry({t[0], t[1], t[2], t[3], t[4], t[5]}, date, LS_FIRST) == nullptr) {
      if (full) *full = true;
      break;
    }
    ++appended;
  }
  return appended;
}

std::string Import_Row(const ImportLine& line) {
  char number[40];
  std::snprintf(number, sizeof number, "%5lu  ", static_cast<unsigned long>(line.number));
  std::string row = number;
  const std::string verdict = Import_Verdict_Text(line.verdict);
  row += verdict;
  row.append(verdict.size() < 19 ? 19 - verdict.size() : 1, ' ');
  // A text longer than what is kept of it ends in "...".
  auto text = [&line](ImportText t) {
    return line.more[t] && line.texts[t].size() > kText ? line.texts[t] + "..." : line.texts[t];
  };
  row += text(IMPORT_FOREIGN1);
  if (!line.texts[IMPORT_FOREIGN2].empty()) row += " / " + text(IMPORT_FOREIGN2);
  row += " - ";
  bool first = true;
  for (ImportText t : {IMPORT_TRANS1, IMPORT_TRANS2, IMPORT_TRANS3, IMPORT_TRANS4}) {
    if (line.texts[t].empty()) continue;
    if (!first) row += " / ";
    row += text(t);
    first = false;
  }
  return row;
}
