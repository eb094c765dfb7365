// Code page 850, the single-byte code of every text inside the program:
// records, files, the profile and the export. Text is converted to and from
// Unicode only where it leaves the program (the toolkit, file names).
//
// Bytes 0x00-0x7F are ASCII, with two exceptions: 0x18 and 0x19 are the
// arrows up and down, as the system font draws them; the sort-order names
// use them. The other control bytes stay control characters, so line breaks
// in messages keep working.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace cp850 {

inline constexpr char32_t kArrowUp = 0x2191;
inline constexpr char32_t kArrowDown = 0x2193;

namespace detail {
inline constexpr std::array<char16_t, 128> kHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};
}  // namespace detail

// The Unicode character of a byte.
constexpr char32_t to_unicode(unsigned char b) {
  if (b == 0x18) return kArrowUp;
  if (b == 0x19) return kArrowDown;
  if (b < 0x80) return b;
  return detail::kHigh[b - 0x80];
}

// The byte of a Unicode character, or -1 when code page 850 has none.
constexpr int from_unicode(char32_t c) {
  if (c == kArrowUp) return 0x18;
  if (c == kArrowDown) return 0x19;
  if (c < 0x80) return (c == 0x18 || c == 0x19) ? -1 : static_cast<int>(c);
  for (std::size_t i = 0; i < detail::kHigh.size(); ++i)
    if (detail::kHigh[i] == c) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence at s[i]; advances i. Invalid input gives
// U+FFFD and consumes one byte.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t c = len == 1 ? b0 : b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (b & 0x3F);
  }
  const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : len == 4 ? 0x10000 : 0;
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += len;
  return c;
}

// Appends a Unicode character (up to U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t c);

// Program text to UTF-8. Every byte has a character, so this cannot fail.
std::string to_utf8(std::string_view text);

// UTF-8 to program text. Returns false when a character has no byte in code
// page 850 (or the input is not UTF-8); *bad then names the first such
// character and out is left empty. Nothing is ever replaced by '?'.
bool from_utf8(std::string_view utf8, std::string& out, char32_t* bad = nullptr);

// A string literal converted to code page 850 while compiling: "Schließen"_cp
// is a const char* to the code page 850 bytes. A character that code page 850
// cannot hold is a compile error.
namespace detail {
template <char... Utf8>
struct Literal {
  static constexpr auto bytes = [] {
    constexpr char in[] = {Utf8..., '\0'};
    std::array<char, sizeof in> out{};
    std::string_view s(in, sizeof in - 1);
    std::size_t i = 0, o = 0;
    while (i < s.size()) {
      const int b = from_unicode(decode_utf8(s, i));
      if (b < 0) throw "character not in code page 850";
      out[o++] = static_cast<char>(b);
    }
    return out;
  }();
};
}  // namespace detail

}  // namespace cp850

// The characters come as a pack through a string literal operator template,
// an extension that GCC and clang share. A class-type template parameter
// would be standard, but clang 14 crashes when it prints a pointer into one
// (a text in the initializer list of a vector is enough).
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wgnu-string-literal-operator-template"
#endif
template <typename C, C... Utf8>
constexpr const char* operator""_cp() {
  return cp850::detail::Literal<Utf8...>::bytes.data();
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
