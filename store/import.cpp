/*
 * Reads a text export, a delimited list or a KVTML document into lines of decoded fields, decides
 * which lines may become entries and appends those. Parse_Import settles character code and
 * format, then hands each line to split_export or split_list, or the whole document to
 * parse_kvtml; these leave program text in ImportLine.fields. Judge_Import picks six texts out of
 * the fields and sets verdicts and counts from the list as it stands, so Append_Import and
 * Import_Row need it to have run first. The fields stay as parsed, which lets Judge_Import run
 * again with other choices.
 */
#include "store/import.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <utility>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/xmlpull.h"

namespace {

constexpr char kUnshowable = '\xFE';  // stands in the shown text for a character that cannot be stored
// The longest text an entry can hold, 39 characters without the NUL; Judge_Import measures and
// cuts against it.
constexpr std::size_t kText = VOC_TEXT - 1;
constexpr std::size_t kListFields = 6;  // the fields of a list line that are kept

// ---- Characters ------------------------------------------------------------------

// A byte of program text that can stand in an entry: no control character.
bool showable(unsigned char b) {
  // The test is on the Unicode value, not on the byte, because 0x18 and 0x19 are arrows in program
  // text and may stand in an entry.
  const char32_t c = cp850::to_unicode(b);
  return c >= 0x20 && c != 0x7F;
}

// The code page 850 byte of every character of the basic plane, -1 for none.
const std::array<short, 0x10000>& byte_table() {
  // Built on the first call and kept from then on, so that decoding a character costs one lookup;
  // the array is too large to be built on the stack.
  static const auto table = [] {
    auto t = std::make_unique<std::array<short, 0x10000>>();
    t->fill(-1);
    for (int b = 0; b < 256; ++b) {
      const char32_t c = cp850::to_unicode(static_cast<unsigned char>(b));
      // Where two bytes share a character, the one from_unicode chooses is entered, so the table
      // and from_unicode agree.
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
    // A U+FFFD written out in the file takes three bytes and is valid; the same value after a
    // single byte marks one that does not decode.
    if (cp850::decode_utf8(s, i) == 0xFFFD && i - before == 1) return false;
  }
  return true;
}

// Takes one character as a program byte, or -1 for one that has none. length goes on counting
// after text has reached IMPORT_KEPT, so Judge_Import still learns the true length of a clipped
// field.
void add_byte(ImportField& f, int byte) {
  if (byte < 0 || !showable(static_cast<unsigned char>(byte))) {
    f.unshowable = true;
    byte = static_cast<unsigned char>(kUnshowable);
  }
  if (f.text.size() < IMPORT_KEPT) f.text += static_cast<char>(byte);
  ++f.length;
}

// Adds the printable ASCII at raw[i] on, which is the same in both codes
// and showable; i moves past it.
void add_ascii(ImportField& f, std::string_view raw, std::size_t& i) {
  // Bytes from 0x80 up end the run whether char is signed or not: as negative values they fail the
  // lower bound, as positive ones the upper.
  const std::size_t start = i;
  while (i < raw.size() && raw[i] >= 0x20 && raw[i] < 0x7F) ++i;
  const std::size_t n = i - start;
  // Part of a run may be kept: with two places left and a run of five, two characters are stored
  // while length grows by five.
  if (f.text.size() < IMPORT_KEPT) f.text.append(raw.substr(start, std::min(n, IMPORT_KEPT - f.text.size())));
  f.length += n;
}

// The raw bytes of a field as program text.
void decode_field(std::string_view raw, ImportCode code, ImportField& f) {
  f = ImportField{};
  if (code == ImportCode::Cp850) {
    // Each round takes a run of ASCII and then at most one other byte, so i advances even when the
    // run is empty. The arrow bytes pass as they are here, since the field is already in program
    // code.
    for (std::size_t i = 0; i < raw.size();) {
      add_ascii(f, raw, i);
      if (i < raw.size()) add_byte(f, static_cast<unsigned char>(raw[i++]));
    }
    return;
  }
  const auto& table = byte_table();
  for (std::size_t i = 0; i < raw.size();) {
    add_ascii(f, raw, i);
    if (i == raw.size()) break;
    const auto b = static_cast<unsigned char>(raw[i]);
    if (b < 0x80) {
      ++i;
      add_byte(f, b == 0x18 || b == 0x19 ? -1 : b);  // those bytes are the arrows in program text
      continue;
    }
    const char32_t c = cp850::decode_utf8(raw, i);
    // For example C3 A4 decodes to U+00E4 and gives byte 0x84. Characters beyond the basic plane
    // have no slot in the table, and U+FFFD has no byte in the code page, so both make the field
    // unshowable.
    add_byte(f, c < table.size() ? table[c] : -1);
  }
}

// ---- Lines and fields ------------------------------------------------------------------

bool export_shaped(std::string_view line) {
  // A vote for the format, not a test each line must pass later: "a~b~c~d~e~f" fails here for want
  // of its last "~", yet split_export finds six fields in it.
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
    // Fields beyond the array are counted but not stored, so Judge_Import can tell a line with too
    // many from one with six.
    if (out.count < out.fields.size()) decode_field(line.substr(start, end - start), code, out.fields[out.count]);
    ++out.count;
    start = end + 1;
  }
}

// Padding that may be dropped around a field. The separator is exempt: skipping tabs in a tab list
// would lose the empty middle column of "a", tab, tab, "b".
bool blank(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }

// ---- HTML fields -----------------------------------------------------------------

// The character of an entity's name ("amp", "#233", "#xE9"); 0 for none.
char32_t entity(std::string_view name) {
  if (name == "nbsp") return ' ';  // a blank to whoever types the answer
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits at most keep c from overflowing, as FFFFFFFF just fills 32 bits. A bare "#x" has
  // no digits and is no entity.
  if (digits.empty() || digits.size() > 8) return 0;
  char32_t c = 0;
  for (char d : digits) {
    int v;
    if (d >= '0' && d <= '9')
      v = d - '0';
    else if (hex && d >= 'a' && d <= 'f')
      v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F')
      v = d - 'A' + 10;
    else
      return 0;
    // "#xE9" gives 14 * 16 + 9 = 233, the same character as "#233".
    c = c * (hex ? 16 : 10) + static_cast<char32_t>(v);
  }
  // Characters that cannot stand in text come out as one that is not shown.
  return c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

// Folds A to Z alone, exactly as strcmpi does. Judge_Import builds its keys with it, so folding
// more here would make it find duplicates that SearchDoubleVoc does not.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The text of an HTML field, in the file's code: tags dropped ("<br>" a
// blank), entities decoded, "[sound:...]" dropped, blanks at the ends off.
std::string html_text(std::string_view raw, ImportCode code) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == '<') {
      const std::size_t end = raw.find('>', i);
      // A "<" with no ">" behind it falls through and is kept as text; an unfinished entity or
      // "[sound:" is treated the same way.
      if (end != std::string_view::npos) {
        // Three characters are enough to tell "br", "br/" and "br " from a longer name such as
        // "brx", which is dropped without leaving a blank.
        const std::string tag = lower(raw.substr(i + 1, std::min<std::size_t>(end - i - 1, 3)));
        if (tag.starts_with("br") && (tag.size() == 2 || tag[2] == ' ' || tag[2] == '/')) out += ' ';
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      const std::size_t end = raw.find(';', i);
      // The name between "&" and ";" may have nine characters, enough for "#x10FFFF". An "&" whose
      // next ";" is farther off, or whose name entity does not know, stays in the text.
      if (end != std::string_view::npos && end - i <= 10) {
        if (const char32_t e = entity(raw.substr(i + 1, end - i - 1))) {
          if (code == ImportCode::Cp850) {
            const int b = cp850::from_unicode(e);
            out += static_cast<char>(b < 0 ? 0x7F : b);  // 0x7F: not showable
          } else {
            cp850::append_utf8(out, e);
          }
          i = end + 1;
          continue;
        }
      }
    } else if (c == '[' && raw.substr(i, 7) == "[sound:") {
      const std::size_t end = raw.find(']', i);
      if (end != std::string_view::npos) {
        i = end + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  // Trimming comes last because entities and tags can produce blanks themselves: "&nbsp;word<br>"
  // is " word " at this point and ends as "word".
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// ---- Lists -----------------------------------------------------------------

// What the header lines of a list say.
struct ListHeaders {
  char separator = 0;  // 0: none named
  bool html = false;
  std::vector<bool> skipped;  // columns left out, from 0
  // Columns past the highest one named are not in the vector and count as kept.
  bool skips(std::size_t column) const { return column < skipped.size() && skipped[column]; }
};

// The line must start with "#", which Parse_Import has checked. One without a colon or with an
// unknown key changes nothing, so ordinary remarks may stand among the headers.
void header_line(std::string_view line, ListHeaders& h) {
  line.remove_prefix(1);  // "#"
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  auto trim = [](std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
  };
  const std::string key = lower(trim(line.substr(0, colon)));
  const std::string_view raw = line.substr(colon + 1);
  const std::string value = lower(trim(raw));
  if (key == "separator") {
    static constexpr std::pair<const char*, char> kNames[] = {
        {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"space", ' '}};
    for (const auto& [name, c] : kNames)
      if (value == name) h.separator = c;
    if (h.separator == 0 && raw.size() == 1) h.separator = raw[0];  // the character itself, a blank too
    // Catches a blank after the colon: in "#separator: !" the raw value has two characters, the
    // trimmed one has one.
    if (h.separator == 0 && value.size() == 1) h.separator = value[0];
  } else if (key == "html") {
    h.html = value == "true";
  } else if (key == "guid column" || key == "notetype column" || key == "deck column" || key == "tags column") {
    // Headers count columns from 1, the vector from 0, so "tags column:3" sets skipped[2]. The
    // limit of 1000 keeps the number from overflowing and a header from asking for a huge vector.
    std::size_t column = 0;
    for (char d : value) {
      if (d < '0' || d > '9' || column > 1000) return;
      column = column * 10 + static_cast<std::size_t>(d - '0');
    }
    if (column == 0 || column > 1000) return;
    if (h.skipped.size() < column) h.skipped.resize(column);
    h.skipped[column - 1] = true;
  }
}

// A list line: fields between separators, quoted fields as usual; the
// columns the headers leave out are not counted.
void split_list(std::string_view line, const ListHeaders& h, char separator, ImportCode code, ImportLine& out,
                std::string& raw) {
  // raw is the caller's buffer, reused from field to field and line to line for its capacity. pos
  // ends each round on a separator or at the end of the line; column counts skipped columns too,
  // out.count does not.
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
        // A doubled quote stands for one quote and the field goes on: the quoted field "a""b"
        // yields a, one quote, b.
        if (pos < line.size() && line[pos] == '"') {
          raw += '"';
          ++pos;
          continue;
        }
        break;
      }
      // Whatever stands between the closing quote and the separator is kept.
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      // Text behind the closing quote joins the field, so "a"b before a separator is read as ab.
      std::string_view rest = line.substr(pos, end - pos);
      while (!rest.empty() && blank(rest.back(), separator)) rest.remove_suffix(1);
      raw.append(rest);
      pos = end;
    } else {
      // find gives npos when no separator is left, and as the largest value it loses to
      // line.size(), so the last field runs to the end of the line.
      const std::size_t end = std::min(line.find(separator, pos), line.size());
      std::string_view text = line.substr(pos, end - pos);
      while (!text.empty() && blank(text.back(), separator)) text.remove_suffix(1);
      raw.append(text);
      pos = end;
    }
    if (!h.skips(column++)) {
      // HTML is resolved after the split and before decoding, on the bytes of one field. Further
      // columns are counted without being stored.
      if (out.count < kListFields) decode_field(h.html ? html_text(raw, code) : raw, code, out.fields[out.count]);
      ++out.count;
    }
    // With "a;b;" the second separator is stepped over, so the loop runs once more and counts a
    // third field; "a;b" ends here with two.
    if (pos >= line.size()) break;
    ++pos;  // the separator; one at the very end leaves an empty last field
  }
}

// ---- KVTML -------------------------------------------------------------------

bool says_german(std::string_view value) {
  // Locales need "_" or "-" behind "de", so "de-AT" matches while "del" does not.
  const std::string v = lower(value);
  return v == "de" || v.starts_with("de_") || v.starts_with("de-") || v == "german" || v == "deutsch";
}

// A number of up to nine digits; -1 for anything else.
long whole_number(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  // Nine digits fit even a 32-bit long, the largest being 999999999. A sign is not a digit, so
  // negative numbers give -1 as well.
  if (s.empty() || s.size() > 9) return -1;
  long n = 0;
  for (char d : s) {
    if (d < '0' || d > '9') return -1;
    n = n * 10 + (d - '0');
  }
  return n;
}

// "YYYY-MM-DD..." as a day; never asked for anything else.
voc_date kvtml_date(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return NEVER_ASKED;
  // A part that is no number comes back as -1 and fails the lower bounds below. Four characters
  // limit the year to 9999, which fits a USHORT.
  const long y = whole_number(s.substr(0, 4)), m = whole_number(s.substr(5, 2)), d = whole_number(s.substr(8, 2));
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return NEVER_ASKED;
  return {static_cast<USHORT>(d), static_cast<USHORT>(m), static_cast<USHORT>(y)};
}

// One grade of a translation. from is the id of the language the question was asked in; grade can
// be -1 when the document has no number there, count and errors are not below 0.
struct KvGrade {
  std::string from;
  long grade = 0, count = 0, errors = 0;
  voc_date date = NEVER_ASKED;
};
// id names the identifier, and so the side, that the text belongs to; parse_kvtml matches it once
// all identifiers are known.
struct KvTranslation {
  std::string id, text;
  std::vector<KvGrade> grades;
};
// A language of the document. Either name or locale may mark it as German.
struct KvIdentifier {
  std::string id, name, locale;
};

// KVTML grades start at 0 and stages at 1, so grade 3 becomes stage 4 and grade 9 or more becomes
// stage 10; a missing or unreadable grade gives stage 1. Seven queries with two errors leave five
// right answers, and more errors than queries leave none, so right cannot become negative.
ImportState state_of(const KvGrade& g) {
  ImportState s;
  s.stage = static_cast<SHORT>(g.grade <= 0 ? LS_FIRST : std::min<long>(g.grade + 1, LS_LAST));
  s.wrong = g.errors;
  s.right = g.count > g.errors ? g.count - g.errors : 0;
  s.last = g.date;
  return s;
}

// The elements of a KVTML document that the import reads; all others are
// Other.
enum class Kv : unsigned char {
  // Unread elements still take their place on the path, so a known name nested inside one of them
  // does not match.
  Other,
  Kvtml,
  Identifiers,
  Identifier,
  Name,
  Locale,
  Entries,
  Entry,
  Translation,
  Text,
  Grade,
  CurrentGrade,
  Count,
  ErrorCount,
  Date
};

// Names are matched with their case, as XML has it. Two names map to CurrentGrade; if a grade
// holds both, the later one in the document counts.
Kv kv_element(std::string_view name) {
  static constexpr std::pair<std::string_view, Kv> kNames[] = {
      {"kvtml", Kv::Kvtml},
      {"identifiers", Kv::Identifiers},
      {"identifier", Kv::Identifier},
      {"name", Kv::Name},
      {"locale", Kv::Locale},
      {"entries", Kv::Entries},
      {"entry", Kv::Entry},
      {"translation", Kv::Translation},
      {"text", Kv::Text},
      {"grade", Kv::Grade},
      {"currentgrade", Kv::CurrentGrade},
      {"currentgradeint", Kv::CurrentGrade},
      {"count", Kv::Count},
      {"errorcount", Kv::ErrorCount},
      {"date", Kv::Date},
  };
  for (const auto& [n, kind] : kNames)
    if (n == name) return kind;
  return Kv::Other;
}

// Reads a document whose root is "kvtml" into file; false when it is none.
bool parse_kvtml(std::string_view bytes, ImportFile& file) {
  XmlPull xml(bytes);
  // Grows at a start tag and shrinks at an end tag; its depth and contents decide what a tag
  // means.
  std::vector<Kv> path;  // the elements open
  // Cleared at every tag, so at an end tag it holds what followed the tag before.
  std::string chars;     // text of the innermost element
  std::vector<KvIdentifier> ids;
  std::vector<std::vector<KvTranslation>> entries;
  // True when the open elements are exactly these, counted from the root, so the same name at
  // another depth does not match.
  auto at = [&path](std::initializer_list<Kv> kinds) {
    return path.size() == kinds.size() && std::equal(kinds.begin(), kinds.end(), path.begin());
  };
  bool root = false;
  for (;;) {
    const XmlPull::Token t = xml.Next();
    if (t == XmlPull::Done) break;
    if (t == XmlPull::Failed) {
      // Returning true with broken set lets Read_Import_Bytes report BadKvtml; false would make
      // Parse_Import read the markup as a list.
      file.broken = true;
      return root || bytes.find("<kvtml") != std::string_view::npos;
    }
    if (t == XmlPull::Text) {
      // The shallowest text that is read, an identifier's name or locale, sits at depth four;
      // blanks between the outer elements are not collected.
      if (path.size() >= 4) chars += xml.Chars();
      continue;
    }
    if (t == XmlPull::Start) {
      if (!root) {
        if (xml.Name() != "kvtml") return false;
        root = true;
        const std::string version = xml.Attribute("version");
        // Accepts "2" and "2." with anything behind it. Another version counts as a broken
        // document rather than as a list.
        if (version != "2" && !version.starts_with("2.")) {
          file.broken = true;
          return true;
        }
      }
      path.push_back(kv_element(xml.Name()));
      chars.clear();
      if (at({Kv::Kvtml, Kv::Identifiers, Kv::Identifier})) {
        ids.push_back({xml.Attribute("id"), {}, {}});
      } else if (at({Kv::Kvtml, Kv::Entries, Kv::Entry})) {
        // file.entries counts every entry, while entries stops growing at IMPORT_MAX_LINES. Once
        // the two differ, the checks for equality below keep the translations and grades of a
        // surplus entry from landing in the last one stored.
        ++file.entries;
        if (entries.size() == IMPORT_MAX_LINES)
          file.tooManyLines = true;
        else
          entries.emplace_back();
      } else if (!entries.empty() && at({Kv::Kvtml, Kv::Entries, Kv::Entry, Kv::Translation})) {
        if (file.entries == entries.size()) entries.back().push_back({xml.Attribute("id"), {}, {}});
      } else if (path.size() == 5 && path[4] == Kv::Grade && path[3] == Kv::Translation && path[2] == Kv::Entry &&
                 path[1] == Kv::Entries && !entries.empty() && file.entries == entries.size() &&
                 !entries.back().empty()) {
        // Only fromid is known at the start tag; the numbers and the date keep their defaults
        // until the end tags of their elements.
        entries.back().back().grades.push_back({xml.Attribute("fromid")});
      }
      continue;
    }
    // End of an element: the texts that matter.
    if (at({Kv::Kvtml, Kv::Identifiers, Kv::Identifier, Kv::Name}) && !ids.empty()) {
      ids.back().name = chars;
    } else if (at({Kv::Kvtml, Kv::Identifiers, Kv::Identifier, Kv::Locale}) && !ids.empty()) {
      ids.back().locale = chars;
    } else if (at({Kv::Kvtml, Kv::Entries, Kv::Entry, Kv::Translation, Kv::Text}) && !entries.empty() &&
               file.entries == entries.size() && !entries.back().empty()) {
      entries.back().back().text = chars;
    } else if (path.size() == 6 && path[4] == Kv::Grade && path[3] == Kv::Translation && path[2] == Kv::Entry &&
               path[1] == Kv::Entries && !entries.empty() && file.entries == entries.size() &&
               !entries.back().empty() && !entries.back().back().grades.empty()) {
      // The start tag of this grade has put it last. An unreadable count or error count becomes 0
      // here, while an unreadable grade stays -1 and is dealt with in state_of.
      KvGrade& g = entries.back().back().grades.back();
      const Kv leaf = path[5];
      if (leaf == Kv::CurrentGrade)
        g.grade = whole_number(chars);
      else if (leaf == Kv::Count)
        g.count = std::max(whole_number(chars), 0L);
      else if (leaf == Kv::ErrorCount)
        g.errors = std::max(whole_number(chars), 0L);
      else if (leaf == Kv::Date)
        g.date = kvtml_date(chars);
    }
    // The element leaves the path after the tests above, which need it as the innermost one.
    if (!path.empty()) path.pop_back();
    chars.clear();
  }
  if (!root) return false;

  // The columns: the German identifier and the first other one.
  file.identifiers = static_cast<ULONG>(ids.size());
  // ids.size() means not found. The first German identifier wins, and the foreign side is the
  // first one that is not it: with English, French, German, german is 2 and foreign is 0, so
  // French is left out.
  std::size_t german = ids.size(), foreign = ids.size();
  for (std::size_t i = 0; i < ids.size() && german == ids.size(); ++i)
    if (says_german(ids[i].locale) || says_german(ids[i].name)) german = i;
  if (german == ids.size()) {
    // When nothing says German, the order decides: foreign first, German second, as
    // Exchange_Kvtml_Text writes them.
    foreign = 0;
    german = 1;
  } else {
    foreign = german == 0 ? 1 : 0;
  }
  // A document may declare fewer than two identifiers; the missing one is then looked for under
  // its position, "0" or "1", as its id.
  const std::string foreignId = foreign < ids.size() ? ids[foreign].id : std::to_string(foreign);
  const std::string germanId = german < ids.size() ? ids[german].id : std::to_string(german);
  auto name = [&ids](std::size_t i) {
    if (i >= ids.size()) return std::string();
    ImportField f;
    // Falls back to the locale for a nameless identifier, and converts it since the name is needed
    // as program text.
    decode_field(ids[i].name.empty() ? ids[i].locale : ids[i].name, ImportCode::Utf8, f);
    return f.text;
  };
  file.foreignName = name(foreign);
  file.germanName = name(german);

  file.lines.resize(entries.size());
  for (std::size_t e = 0; e < entries.size(); ++e) {
    ImportLine& line = file.lines[e];
    // Entries have no line numbers of their own, so their place in the document, from 1, is used.
    line.number = static_cast<ULONG>(e + 1);
    // The translations of each side in the order of the file. Where a side
    // has several, the KDE trainers keep the last one as the entry's word,
    // and so does the import: the last one is the first column of its side,
    // the ones before it fill the columns behind it in turn.
    std::vector<const KvTranslation*> side_of[2];
    for (const KvTranslation& tr : entries[e]) {
      // Translations into a third language get -1 and are left out.
      const int side = tr.id == foreignId ? 0 : tr.id == germanId ? 1 : -1;
      if (side >= 0) side_of[side].push_back(&tr);
    }
    line.count = 0;
    for (int side = 0; side < 2; ++side) {
      const std::vector<const KvTranslation*>& all = side_of[side];
      if (all.empty()) continue;
      const KvTranslation& main = *all.back();
      if (!main.grades.empty()) {
        // The grade wanted is the one for questions asked in the other language; if there is none,
        // the first grade of the translation is used.
        const std::string& other = side == 0 ? germanId : foreignId;
        const auto g =
            std::find_if(main.grades.begin(), main.grades.end(), [&](const KvGrade& k) { return k.from == other; });
        line.states[side] = state_of(g == main.grades.end() ? main.grades.front() : *g);
      }
      const std::size_t taken = std::min(all.size(), IMPORT_SIDE);
      decode_field(main.text, ImportCode::Utf8, line.fields[side * IMPORT_SIDE]);
      // With translations a, b, c the columns become c, a, b. When there are more than
      // IMPORT_SIDE, the last one is still taken and those just before it fall out.
      for (std::size_t k = 1; k < taken; ++k)
        decode_field(all[k - 1]->text, ImportCode::Utf8, line.fields[side * IMPORT_SIDE + k]);
      line.count += static_cast<ULONG>(taken);
    }
  }
  return true;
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
      // The number of verdicts, not a verdict a line can get.
      break;
  }
  return "";
}

// Tries KVTML first, then fixes the character code, collects the lines and chooses a format from
// all of them; only then are fields split, since that depends on the format and the headers. It
// does not fail: problems are left as flags in the result.
ImportFile Parse_Import(std::string_view bytes) {
  ImportFile file;
  // Left in place, the mark would hide a leading "#" or "<" and end up in the first field.
  const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  if (bom) bytes.remove_prefix(3);

  // A document whose root is "kvtml".
  const std::size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && bytes[first] == '<' && bytes.find("<kvtml") != std::string_view::npos) {
    // A separate result, so that an attempt that turns out not to be KVTML leaves no traces in
    // file.
    ImportFile kvtml;
    kvtml.code = bom ? ImportCode::Utf8Bom : ImportCode::Utf8;  // XML says its own
    kvtml.format = ImportFormat::Kvtml;
    // Blanks before the XML declaration are forgiven.
    if (parse_kvtml(bytes.substr(first), kvtml)) return kvtml;
  }
  // Pure ASCII counts as UTF-8, which gives the same text. A code page 850 "ä" is the byte 0x84,
  // which cannot begin a UTF-8 character, so such a file fails the test.
  file.code = bom ? ImportCode::Utf8Bom : valid_utf8(bytes) ? ImportCode::Utf8 : ImportCode::Cp850;

  // The non-empty lines with their numbers; what decides the format.
  struct Span {
    // A view into bytes, used until the fields have been decoded below.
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
    // Counted before blank and header lines are passed over, so the numbers are those of the file
    // itself.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines do not end the header block, as leading is still true after them.
    if (line.empty()) continue;
    if (leading && line.front() == '#') {
      file.headers = true;
      header_line(line, headers);
      continue;
    }
    leading = false;
    // Tested before storing, so a file with exactly IMPORT_MAX_LINES lines is still accepted.
    if (spans.size() == IMPORT_MAX_LINES) {
      file.tooManyLines = true;
      break;
    }
    spans.push_back({line, number});
    if (export_shaped(line)) ++exportLines;
    if (line.find('\t') != std::string_view::npos) ++tabLines;
    if (line.find(';') != std::string_view::npos) ++semicolonLines;
  }
  file.html = headers.html;
  if (headers.separator != 0) {
    // A separator named in the headers overrides whatever the lines look like.
    file.separator = headers.separator;
    file.format = file.separator == '\t'  ? ImportFormat::Tabs
                  : file.separator == ';' ? ImportFormat::Semicolons
                                          : ImportFormat::Separated;
  } else if (exportLines * 2 > spans.size()) {
    // More than half of the lines must have the shape: two of three give 4 > 3, one of two gives 2
    // > 2 and is not enough.
    file.format = ImportFormat::Export;
  } else if (tabLines > 0 && tabLines >= semicolonLines) {
    // A tie goes to tabs, because a semicolon may well be part of a text.
    file.format = ImportFormat::Tabs;
    file.separator = '\t';
  } else {
    // The separator is not set here; split_list gets the one a new ImportFile starts with.
    file.format = ImportFormat::Semicolons;
  }

  file.lines.resize(spans.size());
  std::string raw;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    ImportLine& line = file.lines[i];
    line.number = spans[i].number;
    if (file.format == ImportFormat::Export)
      split_export(spans[i].text, file.code, line);
    else
      split_list(spans[i].text, headers, file.separator, file.code, line, raw);
  }
  return file;
}

ImportRead Read_Import_File(PCSZ name, ImportFile& file) {
  if (name == nullptr) return ImportRead::CannotRead;
  std::string bytes;
  switch (DosReadWholeFile(name, IMPORT_MAX_BYTES, bytes)) {
    case NO_ERROR:
      break;
    // Told apart from other failures so that the user learns that the size is the reason.
    case ERROR_BUFFER_OVERFLOW:
      return ImportRead::TooBig;
    default:
      return ImportRead::CannotRead;
  }
  // bytes ends with this function; the fields and names in file are strings of their own.
  return Read_Import_Bytes(bytes, file);
}

ImportRead Read_Import_Bytes(std::string_view bytes, ImportFile& file) {
  // Checked before parsing, so file keeps its old contents in this case. UTF-16 text with ASCII
  // characters in it contains NULs and is turned away here too.
  if (bytes.find('\0') != std::string_view::npos) return ImportRead::NotText;
  file = Parse_Import(bytes);
  // The order matters: a broken document has no lines and would otherwise be reported as Empty.
  if (file.broken) return ImportRead::BadKvtml;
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
      // The message gives the limit in whole megabytes, so the division must leave no remainder.
      static_assert(IMPORT_MAX_BYTES % (1024 * 1024) == 0);
      // Static because the caller gets a pointer into the string, which has to stay valid after
      // the return.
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

// Can be called again after cut, swap or the list has changed: texts, states, verdicts and counts
// are all worked out anew from the untouched fields. Its verdicts hold for the list as it is now,
// and earlier accepted lines count as part of it.
void Judge_Import(ImportFile& file, bool cut, bool swap) {
  // The first foreign forms of the list and of the lines taken so far, as
  // strcmpi sees them.
  std::unordered_set<std::string> taken;
  taken.reserve(static_cast<std::size_t>(voc_index) + file.lines.size());
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next)
    taken.insert(lower({r->fremd_vok_1, strnlen(r->fremd_vok_1, kText)}));
  // Entries the list can still take; each line judged new uses up one.
  LONG room = VOC_MAX - voc_index;
  file.counts.fill(0);

  // Where each text comes from: the export's order, or the list's columns.
  static constexpr std::array<std::size_t, 6> kExport = {4, 5, 0, 1, 2, 3};
  // Entry t of a table is the field that text t comes from. The second foreign form is the sixth
  // column, where Exchange_Table_Text puts it.
  static constexpr std::array<std::size_t, 6> kList = {0, 5, 1, 2, 3, 4};
  // Swapping a list exchanges its first two columns and leaves the others where they are.
  static constexpr std::array<std::size_t, 6> kSwapped = {1, 5, 0, 2, 3, 4};
  static constexpr std::size_t S = IMPORT_SIDE;  // KVTML: the foreign side, then the German one
  // An entry has room for two foreign forms and four meanings, so further columns of the foreign
  // side are not used. This needs IMPORT_SIDE to be at least 4.
  static constexpr std::array<std::size_t, 6> kKvtml = {0, 1, S, S + 1, S + 2, S + 3};
  static constexpr std::array<std::size_t, 6> kKvtmlSwapped = {S, S + 1, 0, 1, 2, 3};
  const bool kvtml = file.format == ImportFormat::Kvtml;
  // swap has no effect on the export format, whose order is fixed.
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
      // length is compared, not the size of the text, which may have been clipped at IMPORT_KEPT.
      // The cut below relies on IMPORT_KEPT being no smaller than kText, or resize would lengthen
      // the text.
      if (f.length > kText) {
        tooLong = true;
        if (cut) line.texts[t].resize(kText);
      }
      line.more[t] = line.texts[t].size() < f.length;
    }
    // The learning state belongs to the side that becomes the foreign one, where the KVTML export
    // also writes its grade.
    line.state = kvtml ? line.states[swap ? 1 : 0] : std::nullopt;
    // The first reason that applies becomes the verdict. An export line needs six texts; for the
    // other formats a first foreign form and a first meaning are enough, and columns that are
    // absent count as empty.
    const bool incomplete = (file.format == ImportFormat::Export && line.count != 6) ||
                            line.texts[IMPORT_FOREIGN1].empty() || line.texts[IMPORT_TRANS1].empty();
    if (incomplete) {
      line.verdict = IMPORT_INCOMPLETE;
    } else if (unshowable) {
      line.verdict = IMPORT_NOT_SHOWABLE;
    } else if (tooLong && !cut) {
      line.verdict = IMPORT_TOO_LONG;
    } else {
      // Built after the cut: two long forms that agree in their first 39 characters would be
      // stored as the same text, so the second one is a duplicate.
      std::string key = lower(line.texts[IMPORT_FOREIGN1]);
      if (taken.count(key)) {
        line.verdict = IMPORT_DUPLICATE;
      } else if (room <= 0) {
        // Reached after the duplicate test, so a known word is reported as such even when the list
        // is full.
        line.verdict = IMPORT_NO_ROOM;
      } else {
        line.verdict = IMPORT_NEW;
        taken.insert(std::move(key));
        // With 2999 entries in the list, one line is accepted and the next new one finds no room.
        --room;
      }
    }
    ++file.counts[line.verdict];
  }
}

// Expects the verdicts of Judge_Import for the present list and does not look for duplicates
// again. Entries appended before a failure stay in the list, and the result counts them.
LONG Append_Import(const ImportFile& file, voc_date date, bool* full) {
  if (full) *full = false;
  LONG appended = 0;
  for (const ImportLine& line : file.lines) {
    if (line.verdict != IMPORT_NEW) continue;
    const auto& t = line.texts;
    vocrecord* r = Append_Entry({t[0], t[1], t[2], t[3], t[4], t[5]}, date, line.state ? line.state->stage : LS_FIRST);
    // Can happen although room was counted, for instance when the list has grown since the
    // judgement.
    if (r == nullptr) {
      if (full) *full = true;
      break;
    }
    if (line.state) {
      r->repeat_true = line.state->right;
      r->repeat_false = line.state->wrong;
      // The sum is used, not the count of the document, so that repeat_true cannot exceed repeat
      // and knowledge stays within 100 percent.
      r->repeat = line.state->right + line.state->wrong;
      r->last_repeat = line.state->last;
    }
    ++appended;
  }
  return appended;
}

// Builds the text of one line for display: number, verdict, foreign forms, meanings. It shows
// texts as Judge_Import left them, swapped or cut.
std::string Import_Row(const ImportLine& line) {
  char number[40];
  std::snprintf(number, sizeof number, "%5lu  ", static_cast<unsigned long>(line.number));
  std::string row = number;
  std::size_t texts = 0;
  // An upper estimate for the reserve: three characters for a divider and three for the dots, per
  // text.
  for (const std::string& t : line.texts) texts += t.size() + 6;  // " / " or " - ", and "..."
  row.reserve(row.size() + 19 + texts);
  const std::string_view verdict = Import_Verdict_Text(line.verdict);
  row += verdict;
  // Pads the verdict to 19 columns so that the texts line up; "nicht darstellbar" has 17
  // characters and gets two blanks. A longer verdict would still be followed by one.
  row.append(verdict.size() < 19 ? 19 - verdict.size() : 1, ' ');
  // A text longer than what is kept of it ends in "...".
  auto text = [&line, &row](ImportText t) {
    row += line.texts[t];
    // A text that was cut has exactly kText characters and gets no dots, so it appears as it will
    // be stored.
    if (line.more[t] && line.texts[t].size() > kText) row += "...";
  };
  text(IMPORT_FOREIGN1);
  if (!line.texts[IMPORT_FOREIGN2].empty()) {
    row += " / ";
    text(IMPORT_FOREIGN2);
  }
  row += " - ";
  // Tracked instead of assuming that the first meaning is there, since an incomplete line is shown
  // too and must not begin its meanings with a divider.
  bool first = true;
  for (ImportText t : {IMPORT_TRANS1, IMPORT_TRANS2, IMPORT_TRANS3, IMPORT_TRANS4}) {
    if (line.texts[t].empty()) continue;
    if (!first) row += " / ";
    text(t);
    first = false;
  }
  return row;
}
