/*
 * Converts text between code page 850 and Unicode, by single characters and by whole UTF-8
 * strings, and compares both directions. The round trip over the 256 bytes would not notice two
 * swapped entries, so a table pins single characters to known values. Failing input and literals
 * converted at compile time have tests of their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "pm/base/cp850.h"

TEST(Cp850, EveryByteRoundTrips) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE("byte " + std::to_string(b));
    const char32_t c = cp850::to_unicode(static_cast<unsigned char>(b));
    EXPECT_EQ(cp850::from_unicode(c), b);
    const std::string one(1, static_cast<char>(b));
    std::string back;
    EXPECT_TRUE(cp850::from_utf8(cp850::to_utf8(one), back));
    EXPECT_EQ(back, one);
  }
}

TEST(Cp850, KnownCharacters) {
  struct {
    unsigned char byte;
    char32_t unicode;
  } cases[] = {{0x84, U'ä'}, {0x94, U'ö'}, {0x81, U'ü'}, {0x8E, U'Ä'}, {0x99, U'Ö'}, {0x9A, U'Ü'},
               {0xE1, U'ß'}, {0x82, U'é'}, {0x9F, U'ƒ'}, {0xD5, U'ı'}, {0xFF, 0xA0}, {0x18, U'↑'},
               {0x19, U'↓'}, {0x0A, U'\n'}, {'A', U'A'}, {0xC4, U'─'}};
  for (const auto& c : cases) {
    SCOPED_TRACE("byte " + std::to_string(c.byte));
    EXPECT_EQ(cp850::to_unicode(c.byte), c.unicode);
    EXPECT_EQ(cp850::from_unicode(c.unicode), c.byte);
  }
}

TEST(Cp850, UnmappableCharactersAreReportedNeverReplaced) {
  struct {
    const char* utf8;
    char32_t bad;
  } cases[] = {{"Euro €", U'€'}, {"日本", U'日'}, {"\x18", 0x18}, {"ok \xff", 0xFFFD}, {"\xc3", 0xFFFD}};
  // U+0018 is refused because byte 0x18 stands for the arrow ↑; malformed UTF-8 is reported as
  // U+FFFD.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "text \"" << c.utf8 << '"');
    std::string out = "stale";
    char32_t bad = 0;
    EXPECT_FALSE(cp850::from_utf8(c.utf8, out, &bad));
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(out, "");
  }
}

TEST(Cp850, LiteralsAreConvertedWhileCompiling) {
  // The literal is split because the e of "en" is a hex digit and would be read as part of the
  // escape \xe1.
  static_assert(std::string_view("Schließen"_cp) == "Schlie\xe1" "en");
  static_assert(std::string_view("Lernstatus ↑"_cp) == "Lernstatus \x18");
  EXPECT_STREQ("Ungenügender Hauptspeicher!"_cp, "Ungen\x81gender Hauptspeicher!");
  EXPECT_EQ(cp850::to_utf8("Datei konnte nicht geöffnet werden!"_cp), "Datei konnte nicht geöffnet werden!");
}
