/*
 * Converts whole strings between code page 850 and UTF-8, character by character, with a Unicode
 * code point as the step between.
 */
#include "pm/base/cp850.h"

namespace cp850 {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4, 6 and 6 bits: the arrow up, U+2191, becomes E2 86 91.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {
// Reverse table, built once: Latin-1 directly, the rest by search.
struct Reverse {
  // Signed and wider than a byte, to hold -1 beside 0 to 255: U+0018, U+0019 and U+0080 to U+009F
  // have no byte.
  short latin[256];
  constexpr Reverse() : latin{} {
    for (int c = 0; c < 256; ++c) latin[c] = static_cast<short>(from_unicode(static_cast<char32_t>(c)));
  }
};
constexpr Reverse kReverse;
}  // namespace

std::string to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char ch : text) append_utf8(out, to_unicode(static_cast<unsigned char>(ch)));
  return out;
}

bool from_utf8(std::string_view utf8, std::string& out, char32_t* bad) {
  // Emptied before the first read, so utf8 must not be a view into out.
  out.clear();
  out.reserve(utf8.size());
  std::size_t i = 0;
  // decode_utf8 moves i on by at least one byte even on bad input, so the loop ends.
  while (i < utf8.size()) {
    // Bad UTF-8 decodes as U+FFFD, which code page 850 does not hold either.
    const char32_t c = decode_utf8(utf8, i);
    const int b = c < 256 ? kReverse.latin[c] : from_unicode(c);
    if (b < 0) {
      if (bad) *bad = c;
      out.clear();
      return false;
    }
    out += static_cast<char>(b);
  }
  return true;
}

}  // namespace cp850
