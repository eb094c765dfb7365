// Tables with header lines, as flash-card programs write and read them:
// the header lines and HTML fields of the import, and the table that
// "Für andere Programme exportieren" writes.
#include <cstring>
#include <string>
#include <utility>

#include "exchange/exchange.h"
#include "exchange/formats.h"
#include "pm/base/cp850.h"
#include "store/dbank.h"

namespace exchange {
namespace {

// The character of an entity's name ("amp", "#233", "#xE9"); 0 for none.
char32_t entity(std::string_view name) {
  if (name == "nbsp") return ' ';  // a blank to whoever types the answer
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  // name[1] is read next, so a lone "#" has to leave here.
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const long n = Reference_Number(name.substr(hex ? 2 : 1), hex);
  if (n < 0) return 0;
  // 0 already means "no entity", so "&#0;" must come out as U+FFFD for Html_Text to replace it
  // rather than keep it as typed.
  const auto c = static_cast<char32_t>(n);
  // Characters that cannot stand in text come out as one that is not shown.
  return c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? 0xFFFD : c;
}

// A text of the table: tab, CR and LF as blanks, quoted where the import
// would otherwise read it differently.
void table_field(std::string& out, std::string_view field) {
  std::string text = cp850::to_utf8(field);
  // Done before the test for quotes: a text that began with a tab now begins with a blank and gets
  // quoted.
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  // Split_List takes a quote as opening only at the front of a field and trims the ends of an
  // unquoted one, so a quote further in, as in 5" long, needs no quoting.
  const bool quote =
      !text.empty() && (text.front() == '"' || text.front() == '#' || text.front() == ' ' || text.back() == ' ');
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    // Split_List reads a doubled quote back as one: "a" b is written as """a"" b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

// Takes one header line into h; a line without a colon or with an unknown key changes nothing. The
// line must not be empty, as its first character is dropped unseen.
void Header_Line(std::string_view line, ListHeaders& h) {
  line.remove_prefix(1);  // "#"
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  auto trim = [](std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
  };
  const std::string key = Lower(trim(line.substr(0, colon)));
  // Kept untrimmed, since the separator may itself be a blank or a tab.
  const std::string_view raw = line.substr(colon + 1);
  const std::string value = Lower(trim(raw));
  if (key == "separator") {
    static constexpr std::pair<const char*, char> kNames[] = {
        {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"space", ' '}};
    for (const auto& [name, c] : kNames)
      if (value == name) h.separator = c;
    // 0 means that no separator is set yet. For "#separator: ;" the raw value has two characters,
    // so the trimmed one below supplies the semicolon.
    if (h.separator == 0 && raw.size() == 1) h.separator = raw[0];  // the character itself, a blank too
    if (h.separator == 0 && value.size() == 1) h.separator = value[0];
  } else if (key == "html") {
    h.html = value == "true";
  } else if (key == "guid column" || key == "notetype column" || key == "deck column" || key == "tags column") {
    std::size_t column = 0;
    for (char d : value) {
      // Testing column before the multiplication keeps it at 10009 at most, so a long row of
      // digits cannot overflow.
      if (d < '0' || d > '9' || column > 1000) return;
      column = column * 10 + static_cast<std::size_t>(d - '0');
    }
    if (column == 0 || column > 1000) return;
    // The header counts columns from 1, skipped from 0: "#tags column:3" sets skipped[2], which
    // Split_List asks about at its third field.
    if (h.skipped.size() < column) h.skipped.resize(column);
    h.skipped[column - 1] = true;
  }
}

// Goes through the text once and does not read its own output again, so "&amp;lt;" becomes "&lt;"
// and not "<". A tag or entity that is not closed stays as typed.
std::string Html_Text(std::string_view raw, ImportCode code) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    if (c == '<') {
      const std::size_t end = raw.find('>', i);
      if (end != std::string_view::npos) {
        // Three characters are enough to tell br from longer names. It leaves a blank, so
        // "Haus<br>Hof" gives "Haus Hof"; other tags vanish without one.
        const std::string tag = Lower(raw.substr(i + 1, std::min<std::size_t>(end - i - 1, 3)));
        if (tag.starts_with("br") && (tag.size() == 2 || tag[2] == ' ' || tag[2] == '/')) out += ' ';
        i = end + 1;
        continue;
      }
    } else if (c == '&') {
      const std::size_t end = raw.find(';', i);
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
  // Blanks left at the ends by tags and "&nbsp;" go too; a field of nothing else becomes empty.
  const std::size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace exchange

std::string Exchange_Table_Text() {
  std::string text = "#separator:tab\n#html:false\n#columns:";
  for (const char* name : EXCHANGE_COLUMNS) {
    text += name;
    text += name == EXCHANGE_COLUMNS[std::size(EXCHANGE_COLUMNS) - 1] ? '\n' : '\t';
  }
  // Only an estimate that saves reallocations; the string still grows if UTF-8 or quotes need
  // more.
  text.reserve(text.size() + static_cast<std::size_t>(voc_index) * (6 * VOC_TEXT + 4));
  const vocrecord* r = head;
  // voc_index ends the walk, not a null pointer, so it must not exceed the length of the list.
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    for (const char* field : {r->fremd_vok_1, r->trans_1, r->trans_2, r->trans_3, r->trans_4, r->fremd_vok_2}) {
      exchange::table_field(text, Entry_Text(field));
      text += '\t';
    }
    text += std::to_string(r->ls);
    text += '\n';
  }
  return text;
}
