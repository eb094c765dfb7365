#include <algorithm>
#include <array>
#include <memory>

#include "exchange/formats.h"
#include "pm/base/cp850.h"

namespace exchange {
namespace {

constexpr char kUnshowable = '\xFE';  // stands in the shown text for a character that cannot be stored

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
  const std::size_t start = i;
  while (i < raw.size() && raw[i] >= 0x20 && raw[i] < 0x7F) ++i;
  const std::size_t n = i - start;
  if (f.text.size() < IMPORT_KEPT) f.text.append(raw.substr(start, std::min(n, IMPORT_KEPT - f.text.size())));
  f.length += n;
}

}  // namespace

bool Valid_Utf8(std::string_view s) {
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

void Decode_Field(std::string_view raw, ImportCode code, ImportField& f) {
  f = ImportField{};
  if (code == ImportCode::Cp850) {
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
    add_byte(f, c < table.size() ? table[c] : -1);
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

long Reference_Number(std::string_view digits, bool hex) {
  if (digits.empty() || digits.size() > 8) return -1;
  long n = 0;
  for (char d : digits) {
    int v;
    if (d >= '0' && d <= '9')
      v = d - '0';
    else if (hex && d >= 'a' && d <= 'f')
      v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F')
      v = d - 'A' + 10;
    else
      return -1;
    n = n * (hex ? 16 : 10) + v;
  }
  return n;
}

}  // namespace exchange
