#include "store/exchange.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "pm/base/cp850.h"
#include "store/dbank.h"

namespace {

std::string_view text_of(const char* field) { return {field, strnlen(field, VOC_TEXT - 1)}; }

// A text of the table: tab, CR and LF as blanks, quoted where the import
// would otherwise read it differently.
void table_field(std::string& out, std::string_view field) {
  std::string text = cp850::to_utf8(field);
  for (char& c : text)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  const bool quote =
      !text.empty() && (text.front() == '"' || text.front() == '#' || text.front() == ' ' || text.back() == ' ');
  if (!quote) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// A code page 850 byte as UTF-8 (one to three bytes), for every byte at once.
struct Utf8_Of {
  char bytes[256][4];  // [0] the length, then the bytes
  constexpr Utf8_Of() : bytes() {
    for (int b = 0; b < 256; ++b) {
      const char32_t c = cp850::to_unicode(static_cast<unsigned char>(b));
      char* out = bytes[b];
      if (c < 0x80) {
        out[0] = 1;
        out[1] = static_cast<char>(c);
      } else if (c < 0x800) {
        out[0] = 2;
        out[1] = static_cast<char>(0xC0 | (c >> 6));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out[0] = 3;
        out[1] = static_cast<char>(0xE0 | (c >> 12));
        out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
  }
};
constexpr Utf8_Of kUtf8;

// A text as XML character data, in UTF-8: the markup characters escaped,
// control characters as blanks. Written a byte at a time from a table, since
// the KVTML export passes every text of the list through here.
void xml_text(std::string& out, std::string_view field) {
  for (const char byte : field) {
    const auto b = static_cast<unsigned char>(byte);
    switch (b) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if (b < 0x20)
          out += ' ';
        else
          out.append(kUtf8.bytes[b] + 1, static_cast<std::size_t>(kUtf8.bytes[b][0]));
    }
  }
}

void append_number(std::string& out, long n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

// A number with leading zeros up to width digits, as the date of a grade
// writes it.
void append_padded(std::string& out, unsigned n, std::size_t width) {
  char digits[12];
  const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  if (length < width) out.append(width - length, '0');
  out.append(digits, length);
}

void translation(std::string& out, const char* id, std::string_view text, const vocrecord* graded) {
  out += "      <translation id=\"";
  out += id;
  out += "\">\n        <text>";
  xml_text(out, text);
  out += "</text>\n";
  if (graded) {
    const vocrecord& r = *graded;
    out += "        <grade fromid=\"1\">\n          <currentgrade>";
    append_number(out, r.ls - 1);
    out += "</currentgrade>\n          <count>";
    append_number(out, static_cast<long>(r.repeat_true) + r.repeat_false);
    out += "</count>\n          <errorcount>";
    append_number(out, r.repeat_false);
    out += "</errorcount>\n";
    if (!Never_Asked(r)) {
      out += "          <date>";
      append_padded(out, r.last_repeat.year, 4);
      out += '-';
      append_padded(out, r.last_repeat.month, 2);
      out += '-';
      append_padded(out, r.last_repeat.day, 2);
      out += "T00:00:00</date>\n";
    }
    out += "        </grade>\n";
  }
  out += "      </translation>\n";
}

}  // namespace

std::string Exchange_Table_Text() {
  std::string text = "#separator:tab\n#html:false\n#columns:";
  for (const char* name : EXCHANGE_COLUMNS) {
    text += name;
    text += name == EXCHANGE_COLUMNS[std::size(EXCHANGE_COLUMNS) - 1] ? '\n' : '\t';
  }
  text.reserve(text.size() + static_cast<std::size_t>(voc_index) * (6 * VOC_TEXT + 4));
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    for (const char* field : {r->fremd_vok_1, r->trans_1, r->trans_2, r->trans_3, r->trans_4, r->fremd_vok_2}) {
      table_field(text, text_of(field));
      text += '\t';
    }
    text += std::to_string(r->ls);
    text += '\n';
  }
  return text;
}

std::string Exchange_Kvtml_Text(const std::string& title) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
      "<kvtml version=\"2.0\">\n"
      "  <information>\n"
      "    <generator>Lexitorium</generator>\n"
      "    <title>";
  xml_text(text, title);
  text +=
      "</title>\n"
      "  </information>\n"
      "  <identifiers>\n"
      "    <identifier id=\"0\">\n"
      "      <name>Fremdsprache</name>\n"
      "    </identifier>\n"
      "    <identifier id=\"1\">\n"
      "      <name>Deutsch</name>\n"
      "      <locale>de</locale>\n"
      "    </identifier>\n"
      "  </identifiers>\n"
      "  <entries>\n";
  text.reserve(text.size() + static_cast<std::size_t>(voc_index) * 800);
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) {
    text += "    <entry id=\"";
    append_number(text, i);
    text += "\">\n";
    // Where a side has more than one translation, a KDE trainer keeps the
    // last one as the word: the second form and meanings 2 to 4 come first,
    // the foreign form and the first meaning last.
    if (r->fremd_vok_2[0] != '\0') translation(text, "0", text_of(r->fremd_vok_2), nullptr);
    // Only an entry as new as a new one (never asked, stage 1) has no grade.
    translation(text, "0", text_of(r->fremd_vok_1), Never_Asked(*r) && r->ls == LS_FIRST ? nullptr : r);
    const char* meanings[] = {r->trans_2, r->trans_3, r->trans_4};
    std::size_t more = 0;  // meanings 2 to 4 up to the last one that is not empty
    for (std::size_t m = 0; m < 3; ++m)
      if (meanings[m][0] != '\0') more = m + 1;
    for (std::size_t m = 0; m < more; ++m) translation(text, "1", text_of(meanings[m]), nullptr);
    translation(text, "1", text_of(r->trans_1), nullptr);
    text += "    </entry>\n";
  }
  text += "  </entries>\n</kvtml>\n";
  return text;
}
