/*
 * Splits an XML document held in memory into a stream of tokens: the start of an element, text,
 * the end of an element, then done or failed. Before the first token the constructor brings the
 * document to UTF-8 and checks its characters, so the token code can work on bytes without
 * decoding. The readers share pos_ as their cursor into doc_. That is only a view, of the caller's
 * bytes or of converted_, so those must stay put while the parser is in use. The first fault goes
 * through stop(), which ends the parse for good.
 */
#include "pm/base/xmlpull.h"

#include "pm/base/cp850.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// What a byte may be in a name. Names are checked exactly for ASCII; any
// character beyond it (a valid UTF-8 sequence, as the whole document is) is
// taken as a name character, without looking up the ranges XML allows.
enum : unsigned char { NAME_START = 1, NAME_CHAR = 2 };
// What ends a plain run of characters: in text, in an attribute value, and
// in text including the next tag.
enum : unsigned char { TEXT_SPECIAL = 1, VALUE_SPECIAL = 2, TEXT_STOP = 4 };

// Built at compile time and looked up byte by byte in the inner loops. '<' is TEXT_STOP but not
// TEXT_SPECIAL because text() cuts its runs at '<' before append_chars() sees them; in a value '<'
// is listed so that it can be refused, and tab and line feed so that they become blanks.
struct Tables {
  std::array<unsigned char, 256> name{}, special{};
  constexpr Tables() {
    for (int c = 0; c < 256; ++c) {
      const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
      const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
      name[c] = static_cast<unsigned char>((start ? NAME_START | NAME_CHAR : 0) | (other ? NAME_CHAR : 0));
    }
    for (unsigned char c : {'&', '\r', ']'}) special[c] |= TEXT_SPECIAL | TEXT_STOP;
    special['<'] |= TEXT_STOP;
    for (unsigned char c : {'&', '\r', '\n', '\t', '<'}) special[c] |= VALUE_SPECIAL;
  }
};
constexpr Tables kTables;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// XML's Char: what a document may hold, as text or by reference.
bool xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

bool same_ascii_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool any_of_names(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::any_of(names.begin(), names.end(),
                     [name](std::string_view n) { return same_ascii_ignoring_case(name, n); });
}

}  // namespace

// The result of start_document() can be dropped: a fault has already set over_ and error_, and the
// first Next() reports it. Room for the greatest depth is reserved up front and start_tag()
// refuses to go deeper, so open_ does not reallocate while parsing.
XmlPull::XmlPull(std::string_view document) : doc_(document) {
  open_.reserve(XML_MAX_DEPTH);
  start_document(document);
}

// The reason passed must not be empty, since Next() tells Done from Failed by error_ alone once
// over_ is set. The position is held to the document's end so that Line() can count up to it. The
// constant false lets a reader end with return stop(...).
bool XmlPull::stop(std::size_t at, std::string why) {
  pos_ = std::min(at, doc_.size());
  error_ = std::move(why);
  over_ = true;
  return false;
}

XmlPull::Token XmlPull::fail(std::size_t at, std::string why) {
  stop(at, std::move(why));
  return Failed;
}

unsigned long XmlPull::Line() const {
  if (pos_ < linePos_) {  // a fault before the token's end
    linePos_ = 0;
    line_ = 1;
  }
  for (std::size_t i = linePos_; i < pos_; ++i)  // CR LF, CR and LF each end a line
    if (doc_[i] == '\n' || (doc_[i] == '\r' && at(i + 1) != '\n')) ++line_;
  linePos_ = pos_;
  return line_;
}

// A missing attribute and one with an empty value give the same empty result. Only the first
// attrCount_ entries belong to the current tag; those after them are left from earlier tags.
std::string XmlPull::Attribute(std::string_view name) const {
  for (std::size_t i = 0; i < attrCount_; ++i)
    if (attrs_[i].name == name) return attrs_[i].value;
  return {};
}

// ---- The document's encoding ---------------------------------------------------------------

// Sets doc_ to the document in UTF-8 and pos_ behind its declaration.
bool XmlPull::start_document(std::string_view bytes) {
  enum { Plain, Utf8Bom, Utf16 } mark = Plain;
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    mark = Utf8Bom;
    doc_ = bytes.substr(3);
  } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    mark = Utf16;
    const bool little = bytes[0] == '\xFF';
    converted_.reserve(bytes.size());
    std::size_t i = 2;
    auto unit = [&](std::size_t k) {
      const auto a = static_cast<unsigned char>(bytes[k]), b = static_cast<unsigned char>(bytes[k + 1]);
      return static_cast<std::uint32_t>(little ? a | b << 8 : a << 8 | b);
    };
    for (; i + 1 < bytes.size(); i += 2) {
      std::uint32_t c = unit(i);
      // A high surrogate followed by a low one makes one character: D83D DE00 gives 0x10000 +
      // (0x3D << 10) + 0x200 = 0x1F600. A surrogate without its partner breaks off the loop.
      if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
        i += 2;
      } else if (c >= 0xD800 && c <= 0xDFFF) {
        break;
      }
      cp850::append_utf8(converted_, c);
    }
    doc_ = converted_;
    // A lone surrogate or an odd last byte leaves i short of the size. doc_ is already set to the
    // part converted, so the position reported is a place in it.
    if (i != bytes.size()) return stop(doc_.size(), "invalid UTF-16");
  }

  std::string encoding;
  if (!declaration(encoding)) return false;
  const std::size_t body = pos_;
  if (mark == Utf16) {
    if (!encoding.empty() && !any_of_names(encoding, {"UTF-16", "UTF-16LE", "UTF-16BE"}))
      return stop(0, "the declared encoding " + encoding + " is not the byte order mark's");
  } else if (encoding.empty() || same_ascii_ignoring_case(encoding, "UTF-8")) {
    // UTF-8, checked below.
  } else if (mark == Utf8Bom) {
    return stop(0, "the declared encoding " + encoding + " is not the byte order mark's");
  } else if (any_of_names(encoding, {"ISO-8859-1", "ISO8859-1", "ISO_8859-1", "Latin1", "Latin-1"})) {
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // Pure ASCII is the same in Latin-1 and UTF-8, so the document is copied only when a high byte
    // occurs. A Latin-1 byte is its own code point: 0xE9 becomes the two bytes C3 A9.
    if (std::any_of(doc_.begin(), doc_.end(), high)) {
      converted_.reserve(doc_.size() + doc_.size() / 8);
      for (char c : doc_) cp850::append_utf8(converted_, static_cast<unsigned char>(c));
      doc_ = converted_;
    }
  } else if (any_of_names(encoding, {"US-ASCII", "ASCII"})) {
    for (std::size_t i = 0; i < doc_.size(); ++i)
      if (static_cast<unsigned char>(doc_[i]) >= 0x80) return stop(i, "a byte that is not US-ASCII");
  } else {
    return stop(0, "an encoding that is not read: " + encoding);
  }
  if (!characters_allowed()) return false;
  // body was taken before a Latin-1 conversion and still holds: an accepted declaration is pure
  // ASCII, so its length does not change.
  pos_ = body;
  return true;
}

// Reads the XML declaration if the document begins with one.
bool XmlPull::declaration(std::string& encoding) {
  pos_ = 0;
  // The byte after <?xml decides: <?xml-stylesheet ...?> is an ordinary processing instruction,
  // left at position 0 for Next().
  if (!ahead("<?xml") || !(is_space(at(5)) || at(5) == '?')) return true;
  pos_ = 5;
  // Its pseudo-attributes, each after a blank: version, then optionally
  // encoding and standalone, in this order.
  auto pseudo = [this](std::string_view key, std::string_view& value) {
    // When the key is absent the blank before it is given back too, because the key tried next
    // wants a blank of its own.
    const std::size_t back = pos_;
    if (!space() || !ahead(key)) {
      pos_ = back;
      return false;
    }
    pos_ += key.size();
    space();
    if (at(pos_) != '=') return false;
    ++pos_;
    space();
    return literal(value);
  };
  std::string_view version, name, standalone;
  if (!pseudo("version", version) || version.size() < 3 || !version.starts_with("1.") ||
      version.find_first_not_of("0123456789", 2) != std::string_view::npos)
    return stop(pos_, "an XML declaration without version 1.x");
  if (pseudo("encoding", name)) {
    const bool good = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
             c == '-';
    });
    if (!good) return stop(pos_, "a malformed encoding name");
    encoding = name;
  }
  if (pseudo("standalone", standalone) && standalone != "yes" && standalone != "no")
    return stop(pos_, "standalone is neither yes nor no");
  space();
  if (!ahead("?>")) return stop(pos_, "a malformed XML declaration");
  pos_ += 2;
  return true;
}

// Whether doc_ is valid UTF-8 of characters that XML allows.
bool XmlPull::characters_allowed() {
  const auto* s = reinterpret_cast<const unsigned char*>(doc_.data());
  const std::size_t n = doc_.size();
  std::size_t i = 0;
  while (i < n) {
    // Eight bytes at a time while they are ASCII; of those, the ones below
    // 0x20 (whose high bit adding 0x60 leaves clear) looked at one by one.
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
      if ((w & kHigh) == 0) {
        // The sums stay within their bytes, as these are below 0x80: at most 0x7F + 0x60 = 0xDF,
        // so nothing carries into a neighbour. A tab, 0x09, gives 0x69 and is flagged; 'A', 0x41,
        // gives 0xA1 and is not.
        for (std::uint64_t low = ~(w + 0x6060606060606060ULL) & kHigh; low != 0; low &= low - 1) {
          const int bit = std::endian::native == std::endian::little ? std::countr_zero(low) : std::countl_zero(low);
          const std::size_t k = i + static_cast<std::size_t>(bit / 8);
          if (s[k] != '\t' && s[k] != '\n' && s[k] != '\r') return stop(k, "a control character");
        }
        i += 8;
        continue;
      }
    }
    const unsigned char c = s[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return stop(i, "a control character");
      ++i;
      continue;
    }
    std::uint32_t code;
    std::size_t len;
    // 0xC0 and 0xC1 could only begin overlong forms and 0xF5 upward only codes above 0x10FFFF, so
    // these bytes are no valid start, nor is a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
      code = c & 0x1F, len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      code = c & 0x0F, len = 3;
    } else if (c >= 0xF0 && c <= 0xF4) {
      code = c & 0x07, len = 4;
    } else {
      return stop(i, "invalid UTF-8");
    }
    if (i + len > n) return stop(i, "invalid UTF-8");
    for (std::size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return stop(i, "invalid UTF-8");
      code = code << 6 | (s[i + k] & 0x3F);
    }
    // The least code for the length refuses overlong forms: E0 9F BF decodes to 0x7FF, below
    // 0x800. ED A0 80 gives 0xD800, a surrogate, which UTF-8 may not hold.
    const std::uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return stop(i, "invalid UTF-8");
    if (!xml_char(code)) return stop(i, "a character XML does not allow");
    i += len;
  }
  return true;
}

// ---- Pieces of markup ----------------------------------------------------------------------

// A name at pos_ (as a view into doc_), pos_ behind it.
bool XmlPull::name(std::string_view& out) {
  const std::size_t begin = pos_;
  if (!(kTables.name[static_cast<unsigned char>(at(pos_))] & NAME_START)) return false;
  ++pos_;
  while (pos_ < doc_.size() && (kTables.name[static_cast<unsigned char>(doc_[pos_])] & NAME_CHAR)) ++pos_;
  out = doc_.substr(begin, pos_ - begin);
  return true;
}

// Passes over blanks; whether there were any.
bool XmlPull::space() {
  const std::size_t begin = pos_;
  while (pos_ < doc_.size() && is_space(doc_[pos_])) ++pos_;
  return pos_ != begin;
}

// A quoted literal of the declarations, its quotes left out.
bool XmlPull::literal(std::string_view& out) {
  const char quote = at(pos_);
  if (quote != '"' && quote != '\'') return false;
  const std::size_t close = doc_.find(quote, pos_ + 1);
  if (close == std::string_view::npos) return false;
  out = doc_.substr(pos_ + 1, close - pos_ - 1);
  pos_ = close + 1;
  return true;
}

// The reference at doc_[i] ('&') up to end, appended to out; i at its ';'.
bool XmlPull::reference(std::size_t& i, std::size_t end, std::string& out) {
  const std::size_t semicolon = doc_.find(';', i + 1);
  if (semicolon == std::string_view::npos || semicolon >= end) return stop(i, "'&' without its ';'");
  const std::string_view ref = doc_.substr(i + 1, semicolon - i - 1);
  if (ref.starts_with('#')) {
    const bool hex = ref.starts_with("#x");
    const std::string_view digits = ref.substr(hex ? 2 : 1);
    std::uint32_t c = 0;
    for (char d : digits) {
      const int v = d >= '0' && d <= '9'          ? d - '0'
                    : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                    : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                  : -1;
      if (v < 0) return stop(i, "a malformed character reference");
      // Held at 0x110000, one past the last code point, so a long run of digits cannot wrap round
      // to a valid character; xml_char() then refuses it. With that limit c * 16 + 15 is at most
      // 0x110000F and fits in 32 bits.
      c = std::min<std::uint32_t>(c * (hex ? 16 : 10) + static_cast<std::uint32_t>(v), 0x110000);
    }
    if (digits.empty()) return stop(i, "a malformed character reference");
    if (!xml_char(c)) return stop(i, "a reference to a character XML does not allow");
    cp850::append_utf8(out, c);
  } else if (ref == "amp") {
    out += '&';
  } else if (ref == "lt") {
    out += '<';
  } else if (ref == "gt") {
    out += '>';
  } else if (ref == "quot") {
    out += '"';
  } else if (ref == "apos") {
    out += '\'';
  } else {
    // No entity can have been declared, as doctype() refuses such declarations, so both ways end
    // in a fault and only the message differs: &a b; is malformed, &foo; undeclared. name() reads
    // at pos_, which is lent to it and put back.
    const std::size_t back = pos_;
    pos_ = i + 1;
    std::string_view entity;
    const bool named = name(entity) && pos_ == semicolon;
    pos_ = back;
    if (!named) return stop(i, "a malformed reference");
    return stop(i, "an undeclared entity: " + std::string(entity));
  }
  i = semicolon;
  return true;
}

// Appends doc_[begin, end) to out as text or as an attribute value, with
// references replaced and line ends (and in a value, blanks) as XML says.
bool XmlPull::append_chars(std::size_t begin, std::size_t end, std::string& out, bool attribute) {
  const unsigned char mask = attribute ? VALUE_SPECIAL : TEXT_SPECIAL;
  const char* s = doc_.data();
  std::size_t run = begin;
  for (std::size_t i = begin; i < end; ++i) {
    const char c = s[i];
    if (!(kTables.special[static_cast<unsigned char>(c)] & mask)) continue;
    out.append(s + run, i - run);
    switch (c) {
      case '\r':
        // CR LF counts as one line end: "a\r\nb" becomes "a b" in a value, and a, line feed, b in
        // text. Characters that come from references are not changed this way, so &#10; puts a
        // real line feed into a value.
        out += attribute ? ' ' : '\n';
        if (i + 1 < end && s[i + 1] == '\n') ++i;
        break;
      case '\n':
      case '\t':
        out += ' ';
        break;
      case '<':
        return stop(i, "'<' in an attribute value");
      case ']':
        // The comparison may look beyond end, but in text end is a '<' or the document's end, so a
        // match lies wholly within the text.
        if (doc_.compare(i, 3, "]]>") == 0) return stop(i, "']]>' in text");
        out += ']';
        break;
      default:  // '&'
        if (!reference(i, end, out)) return false;
        break;
    }
    run = i + 1;
  }
  out.append(s + run, end - run);
  return true;
}

bool XmlPull::comment() {
  // The search starts behind <!--, so those dashes do not count towards the end. The first --
  // found must be the one that closes: <!-- a ---> is refused because a third dash follows it.
  const std::size_t dashes = doc_.find("--", pos_ + 4);
  if (dashes == std::string_view::npos) return stop(pos_, "a comment without its end");
  if (at(dashes + 2) != '>') return stop(dashes, "'--' in a comment");
  pos_ = dashes + 3;
  return true;
}

bool XmlPull::instruction() {
  const std::size_t begin = pos_;
  pos_ += 2;
  std::string_view target;
  if (!name(target)) return stop(begin, "a processing instruction without a target");
  // A genuine declaration was passed over by declaration() before any token was read, so one met
  // here stands too late, in whatever case its name is written.
  if (same_ascii_ignoring_case(target, "xml")) return stop(begin, "an XML declaration that is not at the start");
  if (!ahead("?>") && !space()) return stop(pos_, "a malformed processing instruction");
  const std::size_t close = doc_.find("?>", pos_);
  if (close == std::string_view::npos) return stop(begin, "a processing instruction without its end");
  pos_ = close + 2;
  return true;
}

// The document type declaration: its external ID is never fetched, and its
// internal subset passed over unless it declares or refers to entities.
bool XmlPull::doctype() {
  const std::size_t begin = pos_;
  pos_ += 9;  // <!DOCTYPE
  std::string_view root, id;
  if (!space() || !name(root)) return stop(pos_, "a malformed DOCTYPE");
  const bool spaced = space();
  if (spaced && (ahead("SYSTEM") || ahead("PUBLIC"))) {
    const bool pub = ahead("PUBLIC");
    pos_ += 6;
    if (!space() || !literal(id) || (pub && (!space() || !literal(id)))) return stop(pos_, "a malformed DOCTYPE");
    space();
  }
  if (at(pos_) == '[') {
    ++pos_;
    for (;;) {
      space();
      if (at(pos_) == ']') break;
      if (at(pos_) == '\0') return stop(pos_, "a DTD without its end");
      if (at(pos_) == '%') return stop(pos_, "a parameter entity reference in the DTD");
      if (ahead("<!--")) {
        if (!comment()) return false;
      } else if (ahead("<?")) {
        if (!instruction()) return false;
      } else if (ahead("<!ENTITY")) {
        // With no entity declared, a reference stands for one character and cannot expand into
        // further markup.
        return stop(pos_, "an entity declaration in the DTD");
      } else if (ahead("<!ELEMENT") || ahead("<!ATTLIST") || ahead("<!NOTATION")) {
        // Up to its '>', with quoted literals passed whole.
        for (++pos_;; ++pos_) {
          const char c = at(pos_);
          if (c == '>') break;
          if (c == '"' || c == '\'') {
            std::string_view value;
            if (!literal(value)) return stop(pos_, "a declaration without its end");
            // literal() leaves pos_ behind the closing quote and the loop adds one, so this step
            // back keeps the next character from being missed, such as the '>' in "x">.
            --pos_;
          } else if (c == '%') {
            return stop(pos_, "a parameter entity reference in the DTD");
          } else if (c == '<' || c == '\0') {
            return stop(pos_, "a declaration without its end");
          }
        }
        ++pos_;
      } else {
        return stop(pos_, "markup the DTD may not hold");
      }
    }
    ++pos_;
    space();
  }
  if (at(pos_) != '>') return stop(at(pos_) == '\0' ? begin : pos_, "a malformed DOCTYPE");
  ++pos_;
  return true;
}

// ---- Tokens --------------------------------------------------------------------------------

// The text from pos_ up to the next tag into chars_: character data,
// references and CDATA sections, across comments and processing
// instructions.
bool XmlPull::text() {
  // a<!--x-->b yields ab in one token. When chars_ is still empty at the next tag, as after a
  // comment alone, Next() gives no Text.
  chars_.clear();
  const char* s = doc_.data();
  const std::size_t n = doc_.size();
  for (;;) {
    // Most text is a plain run up to the next tag.
    std::size_t i = pos_;
    while (i < n && !(kTables.special[static_cast<unsigned char>(s[i])] & TEXT_STOP)) ++i;
    chars_.append(s + pos_, i - pos_);
    if (i < n && s[i] != '<') {
      const void* lt = std::memchr(s + i, '<', n - i);
      const std::size_t end = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - s) : n;
      if (!append_chars(i, end, chars_, false)) return false;
      i = end;
    }
    pos_ = i;
    if (at(pos_ + 1) == '?') {
      if (!instruction()) return false;
    } else if (at(pos_ + 1) != '!') {
      return true;  // a tag, or the end
    } else if (ahead("<!--")) {
      if (!comment()) return false;
    } else if (ahead("<![CDATA[")) {
      const std::size_t close = doc_.find("]]>", pos_ + 9);
      if (close == std::string_view::npos) return stop(pos_, "a CDATA section without its end");
      for (std::size_t k = pos_ + 9; k < close; ++k) {  // only its line ends change
        if (s[k] != '\r') {
          chars_ += s[k];
        } else {
          chars_ += '\n';
          if (s[k + 1] == '\n') ++k;
        }
      }
      pos_ = close + 3;
    } else {
      return stop(pos_, "markup that is not read inside an element");
    }
  }
}

XmlPull::Token XmlPull::start_tag() {
  const std::size_t begin = pos_;
  ++pos_;
  std::string_view element;
  if (!name(element)) return fail(begin, "'<' not followed by a name");
  if (open_.empty() && rootSeen_) return fail(begin, "a second root element");
  if (open_.size() == static_cast<std::size_t>(XML_MAX_DEPTH))
    return fail(begin, "elements nested deeper than " + std::to_string(XML_MAX_DEPTH));
  attrCount_ = 0;
  for (;;) {
    const bool spaced = space();
    const char c = at(pos_);
    if (c == '>') {
      ++pos_;
      break;
    }
    if (c == '/' && at(pos_ + 1) == '>') {
      pos_ += 2;
      // Start is returned now and the matching End is made up by the next call of Next(); until
      // then the element stays in open_ like any other.
      emptyElement_ = true;
      break;
    }
    std::string_view attr;
    if (c == '\0') return fail(begin, "a start tag without its end");
    if (!spaced || !name(attr)) return fail(pos_, "a malformed start tag");
    space();
    if (at(pos_) != '=') return fail(pos_, "an attribute without '='");
    ++pos_;
    space();
    const char quote = at(pos_);
    if (quote != '"' && quote != '\'') return fail(pos_, "an attribute value without quotes");
    // The closing quote is looked for in the raw document, before references are replaced, so
    // &quot; cannot end the value.
    const std::size_t close = doc_.find(quote, pos_ + 1);
    if (close == std::string_view::npos) return fail(pos_, "an attribute value without its end");
    if (attrCount_ == attrs_.size()) attrs_.emplace_back();
    Attr& a = attrs_[attrCount_++];
    a.name = attr;
    a.value.clear();
    if (!append_chars(pos_ + 1, close, a.value, true)) return Failed;
    pos_ = close + 1;
  }
  // No name twice; many attributes are sorted to find one.
  if (attrCount_ <= 8) {
    // At most 28 comparisons for eight names; beyond that, sorting keeps a tag with thousands of
    // attributes from costing time by the square of their number.
    for (std::size_t i = 1; i < attrCount_; ++i)
      for (std::size_t k = 0; k < i; ++k)
        if (attrs_[i].name == attrs_[k].name) return fail(begin, "an attribute given twice");
  } else {
    sorted_.clear();
    for (std::size_t i = 0; i < attrCount_; ++i) sorted_.push_back(attrs_[i].name);
    std::sort(sorted_.begin(), sorted_.end());
    if (std::adjacent_find(sorted_.begin(), sorted_.end()) != sorted_.end())
      return fail(begin, "an attribute given twice");
  }
  rootSeen_ = true;
  open_.push_back(element);
  name_.assign(element);
  return Start;
}

XmlPull::Token XmlPull::end_tag() {
  const std::size_t begin = pos_;
  pos_ += 2;
  // Mostly the name of the element open, followed by '>'.
  std::string_view element = open_.back();
  // The byte after the name is looked at too: with a open, </ab> must not pass as </a>. It falls
  // to name(), which reads ab, and the comparison below refuses it.
  if (doc_.compare(pos_, element.size(), element) == 0 &&
      !(kTables.name[static_cast<unsigned char>(at(pos_ + element.size()))] & NAME_CHAR)) {
    pos_ += element.size();
  } else if (!name(element)) {
    return fail(begin, "'</' not followed by a name");
  }
  space();
  if (at(pos_) != '>') return fail(pos_, "a malformed end tag");
  ++pos_;
  if (element != open_.back())
    return fail(begin, "the end tag of " + std::string(element) + " where " + std::string(open_.back()) + " ends");
  open_.pop_back();
  // element still holds after the pop, being a view of the document and not of the stack.
  name_.assign(element);
  return End;
}

XmlPull::Token XmlPull::Next() {
  // Done and Failed are final: further calls give the same answer without reading on.
  if (over_) return error_.empty() ? Done : Failed;
  attrCount_ = 0;
  if (emptyElement_) {  // the end of <name/>
    emptyElement_ = false;
    // name_ still holds the name that start_tag() stored, so it needs no new value.
    open_.pop_back();
    return End;
  }
  for (;;) {
    if (pos_ == doc_.size()) {
      if (!rootSeen_) return fail(pos_, "no root element");
      if (!open_.empty()) return fail(pos_, "the document ends before the end tag of " + std::string(open_.back()));
      over_ = true;
      return Done;
    }
    const char c = doc_[pos_], next = at(pos_ + 1);
    if (!open_.empty()) {  // inside the root element
      if (c == '<' && next == '/') return end_tag();
      if (c == '<' && next != '!' && next != '?') return start_tag();
      if (!text()) return Failed;
      if (!chars_.empty()) return Text;
      continue;
    }
    // Before and after the root element.
    if (c != '<') {
      if (space()) continue;
      return fail(pos_, rootSeen_ ? "text after the root element" : "text before the root element");
    }
    if (next == '/') return fail(pos_, "an end tag without its start");
    if (next == '?') {
      if (!instruction()) return Failed;
    } else if (next != '!') {
      return start_tag();
    } else if (ahead("<!--")) {
      if (!comment()) return Failed;
    } else if (ahead("<!DOCTYPE") && !rootSeen_ && !doctypeSeen_) {
      // Set so that a second DOCTYPE falls through to the fault below, as one after the root's
      // start does.
      doctypeSeen_ = true;
      if (!doctype()) return Failed;
    } else {
      return fail(pos_, "markup that is not read outside the root element");
    }
  }
}
