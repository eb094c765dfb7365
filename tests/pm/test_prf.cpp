// Profile services: values, the file format, damaged files, safe writing.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/prf.h"
#include "tests/common/tempdir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Each test runs in a folder of its own, which is the current directory.
class Prf : public testing_common::InTempDir {
 protected:
  // The value of app/key as data, or nothing when the query fails.
  static std::optional<std::string> data(HINI hini, const char* app, const char* key) {
    // len goes in as the room in buf and comes back as the size of the value. A value of more than
    // 512 bytes would therefore read as nothing here, just like a missing key.
    char buf[512];
    ULONG len = sizeof buf;
    if (!PrfQueryProfileData(hini, app, key, buf, &len)) return std::nullopt;
    // Built from pointer and length, so NUL bytes inside the value and the closing NUL of a text
    // stay in the result. That is why texts are compared with literals such as "next\0"s.
    return std::string(buf, len);
  }
  // The value of app/key in the file text, read through a fresh profile.
  static std::optional<std::string> data_in(std::string_view file_text, const char* app, const char* key) {
    // Replaces whatever P.INI holds in the test's folder, and the new content stays there after
    // the call. Tests that still need the old content must read it first.
    write("P.INI", file_text);
    const HINI hini = PrfOpenProfile("P.INI");
    // EXPECT and not ASSERT, because ASSERT macros return without a value and so don't compile in
    // a function that returns one.
    EXPECT_NE(hini, 0u);
    std::optional<std::string> v = data(hini, app, key);
    EXPECT_TRUE(PrfCloseProfile(hini));
    return v;
  }
};

TEST_F(Prf, ValuesSurviveCloseAndOpen) {
  HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  const unsigned char two[] = {0x28, 0x00};
  const unsigned char four[] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_TRUE(PrfWriteProfileData(hini, "Zahlen", "Zwei", two, 2));
  EXPECT_TRUE(PrfWriteProfileData(hini, "Zahlen", "Vier", four, 4));
  // A length of 0 with a pointer that is not null stores an empty value. A null pointer would
  // delete the key instead.
  EXPECT_TRUE(PrfWriteProfileData(hini, "Zahlen", "Nichts", two, 0));
  EXPECT_TRUE(PrfWriteProfileString(hini, "Texte", "Gruss", "Grüße"_cp));
  EXPECT_TRUE(PrfWriteProfileString(hini, "Texte", "Leer", ""));
  // Visible before the close, too.
  EXPECT_EQ(data(hini, "Zahlen", "Zwei"), "\x28\x00"s);
  ASSERT_TRUE(PrfCloseProfile(hini));

  // The second handle has to get everything from the file, so from here on the checks cover
  // writing and parsing, not the values held in memory.
  hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  EXPECT_EQ(data(hini, "Zahlen", "Zwei"), "\x28\x00"s);
  EXPECT_EQ(data(hini, "Zahlen", "Vier"), "\x78\x56\x34\x12"s);
  EXPECT_EQ(data(hini, "Zahlen", "Nichts"), ""s);
  // PrfWriteProfileString stores the closing NUL as part of the value, so a text read as data is
  // one byte longer than its characters.
  EXPECT_EQ(data(hini, "Texte", "Gruss"), "Grüße"_cp + "\0"s);
  EXPECT_EQ(data(hini, "Texte", "Leer"), "\0"s);
  char buf[20];
  // The result counts the NUL: five characters, one byte each in code page 850, make 6. In UTF-8
  // the same word would take 7 bytes before the NUL.
  EXPECT_EQ(PrfQueryProfileString(hini, "Texte", "Gruss", "x", buf, sizeof buf), 6u);
  EXPECT_STREQ(buf, "Grüße"_cp);
  // An empty text is still a stored value, so the result is its lone NUL and not the default "x".
  EXPECT_EQ(PrfQueryProfileString(hini, "Texte", "Leer", "x", buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, "");
  EXPECT_TRUE(PrfCloseProfile(hini));
}

TEST_F(Prf, FileIsReadableText) {
  const HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  const unsigned char bytes[] = {0xFF, 0x00, 0x10, 0xA0};
  // Beta goes in before Alpha, and Alpha's keys go in as Text, Zahl, Leer. The expected file has
  // both levels sorted by name, so the output does not depend on the order of the calls.
  PrfWriteProfileData(hini, "Beta", "Wert", bytes, 4);
  PrfWriteProfileString(hini, "Alpha", "Text", "Grüße ↑↓ \"q\" \\ \x01\t\x7F"_cp);
  PrfWriteProfileData(hini, "Alpha", "Zahl", "\x28\x00", 2);
  PrfWriteProfileData(hini, "Alpha", "Leer", bytes, 0);
  PrfWriteProfileString(hini, "Größe"_cp, "Schlüssel"_cp, "");
  ASSERT_TRUE(PrfCloseProfile(hini));
  // A value ending in NUL is written in quotes without that NUL, other values as hex pairs, and an
  // empty one with nothing after the '='. The arrows are bytes 0x18 and 0x19 in code page 850 but
  // appear as characters, while 0x01, tab and 0x7F become \x escapes.
  EXPECT_EQ(read("P.INI"),
            "; Profile: [application], then key = \"text\" or bytes in hex\n"
            "\n[Alpha]\n"
            "Leer =\n"
            "Text = \"Grüße ↑↓ \\\"q\\\" \\\\ \\x01\\x09\\x7F\"\n"
            "Zahl = 28 00\n"
            "\n[Beta]\n"
            "Wert = FF 00 10 A0\n"
            "\n[Größe]\n"
            "Schlüssel = \"\"\n");
}

TEST_F(Prf, EveryByteOfATextSurvives) {
  std::string all;
  // Starts at 1 because a NUL would end the C string. The 255 bytes and the closing NUL make 256,
  // which fits the buffer in data().
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileString(hini, "A", "K", all.c_str());
  // A second key behind the long text shows that no byte of the text ends its line early or
  // swallows the next one.
  PrfWriteProfileString(hini, "A", "L", "next");
  ASSERT_TRUE(PrfCloseProfile(hini));

  // Valid UTF-8, with the whole text on one line.
  const std::string text = read("P.INI");
  std::string back;
  EXPECT_TRUE(cp850::from_utf8(text, back));
  // The five line ends are the header comment, the blank line, [A], K and L. A raw newline from
  // the text would make it six.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);

  hini = PrfOpenProfile("P.INI");
  EXPECT_EQ(data(hini, "A", "K"), all + '\0');
  EXPECT_EQ(data(hini, "A", "L"), "next\0"s);
  PrfCloseProfile(hini);
}

TEST_F(Prf, QueryDataChecksKeyAndBufferSize) {
  const HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  PrfWriteProfileData(hini, "A", "K", "\x01\x02\x03", 3);
  struct Case {
    const char* what;
    // Hides the outer hini inside the struct, so that each row can name its own handle, including
    // 0 and one that was never handed out.
    HINI hini;
    const char* app;
    const char* key;
    ULONG size;
    bool ok;
  };
  const Case cases[] = {
      {"exact size", hini, "A", "K", 3, true},
      {"larger buffer", hini, "A", "K", 8, true},
      {"buffer too small", hini, "A", "K", 2, false},
      {"missing key", hini, "A", "X", 8, false},
      {"missing application", hini, "X", "K", 8, false},
      {"null key", hini, "A", nullptr, 8, false},
      {"null application", hini, nullptr, "K", 8, false},
      {"unknown handle", hini + 1, "A", "K", 8, false},
      {"no handle", 0, "A", "K", 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seven letters and the NUL fill the buffer exactly, so a failed query that wrote any other
    // byte at the start would show up in the comparison below.
    char buf[8] = "untouch";
    ULONG len = c.size;
    EXPECT_EQ(PrfQueryProfileData(c.hini, c.app, c.key, buf, &len), c.ok ? TRUE : FALSE);
    if (c.ok) {
      EXPECT_EQ(len, 3u);
      EXPECT_EQ(std::string(buf, 3), "\x01\x02\x03");
    } else {
      // A failed query sets the length to 0, also when the buffer was merely too small, so the
      // caller does not learn the size needed.
      EXPECT_EQ(len, 0u);
      EXPECT_STREQ(buf, "untouch");
    }
  }
  ULONG len = 8;
  EXPECT_FALSE(PrfQueryProfileData(hini, "A", "K", nullptr, &len));
  // &len only serves as some pointer that is not null, so that the missing length is the one thing
  // wrong with the call.
  EXPECT_FALSE(PrfQueryProfileData(hini, "A", "K", &len, nullptr));
  PrfCloseProfile(hini);
}

TEST_F(Prf, QueryStringTakesDefaultAndCuts) {
  const HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  PrfWriteProfileString(hini, "A", "T", "Courier");
  // The length is given as 5, so the bytes after the inner NUL are stored too. The string query
  // below still stops at that NUL and returns "ab" with 3.
  PrfWriteProfileData(hini, "A", "D", "ab\0cd", 5);
  PrfWriteProfileData(hini, "A", "N", "xyz", 3);  // no NUL at all
  struct Case {
    const char* what;
    const char* key;
    const char* def;
    ULONG size;
    // Bytes put into the buffer with the NUL included. "Courier" needs 8; with room for 4 it
    // becomes "Cou" and the result is 4. Text without a NUL gets one, so "xyz" gives 4.
    ULONG result;
    const char* text;
  };
  const Case cases[] = {
      {"stored text", "T", "A4", 20, 8, "Courier"},
      {"cut to the buffer", "T", "A4", 4, 4, "Cou"},
      {"only the NUL fits", "T", "A4", 1, 1, ""},
      {"missing key gives the default", "X", "A4", 20, 3, "A4"},
      {"default cut too", "X", "LPT1", 3, 3, "LP"},
      {"missing key without default", "X", nullptr, 20, 0, "untouched"},
      {"data up to its first NUL", "D", nullptr, 20, 3, "ab"},
      {"data without NUL", "N", nullptr, 20, 4, "xyz"},
      {"no room at all", "T", "A4", 0, 0, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows that expect this text check that a result of 0 leaves the buffer alone, be it for lack
    // of a default or for lack of room.
    char buf[20] = "untouched";
    EXPECT_EQ(PrfQueryProfileString(hini, "A", c.key, c.def, buf, c.size), c.result);
    EXPECT_STREQ(buf, c.text);
  }
  char buf[20] = "untouched";
  EXPECT_EQ(PrfQueryProfileString(hini, "A", "T", "A4", nullptr, 20), 0u);
  // A bad handle or a null name gives 0 and not the default "A4". The default stands in for a
  // missing key, not for a faulty call.
  EXPECT_EQ(PrfQueryProfileString(0, "A", "T", "A4", buf, sizeof buf), 0u);
  EXPECT_EQ(PrfQueryProfileString(hini, nullptr, "T", "A4", buf, sizeof buf), 0u);
  EXPECT_EQ(PrfQueryProfileString(hini, "A", nullptr, "A4", buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "untouched");
  PrfCloseProfile(hini);
}

TEST_F(Prf, NullValueDeletesKeyAndNullKeyTheApplication) {
  HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileString(hini, "A", "K", "k");
  PrfWriteProfileString(hini, "A", "L", "l");
  PrfWriteProfileData(hini, "A", "M", "m", 1);
  PrfWriteProfileString(hini, "B", "K", "b");
  ASSERT_TRUE(PrfCloseProfile(hini));

  hini = PrfOpenProfile("P.INI");
  EXPECT_TRUE(PrfWriteProfileString(hini, "A", "K", nullptr));
  // The null pointer alone decides that the key is deleted; the length of 1 beside it does not
  // count.
  EXPECT_TRUE(PrfWriteProfileData(hini, "A", "M", nullptr, 1));
  EXPECT_EQ(data(hini, "A", "K"), std::nullopt);
  // A null key removes the application with everything in it.
  EXPECT_TRUE(PrfWriteProfileData(hini, "B", nullptr, nullptr, 0));
  EXPECT_EQ(data(hini, "B", "K"), std::nullopt);
  ASSERT_TRUE(PrfCloseProfile(hini));

  // Opened again to see that the deletions reached the file, and that L, which shared an
  // application with the deleted keys, is still there.
  hini = PrfOpenProfile("P.INI");
  EXPECT_EQ(data(hini, "A", "K"), std::nullopt);
  EXPECT_EQ(data(hini, "A", "M"), std::nullopt);
  EXPECT_EQ(data(hini, "A", "L"), "l\0"s);
  EXPECT_EQ(data(hini, "B", "K"), std::nullopt);
  PrfCloseProfile(hini);
  // An application without keys must not leave its section line behind.
  EXPECT_EQ(read("P.INI").find("[B]"), std::string::npos);
}

TEST_F(Prf, NamesThatTheFileCannotHoldAreRefused) {
  // Written into a line, such names would not read back as they were: outer blanks are trimmed,
  // "A=B" would become key A, and ";A" a comment. Byte 0x18 is refused in a name although a text
  // may hold it as an arrow.
  const char* const bad[] = {"", " A", "A ", "A=B", "[A", "A]", ";A", "A\tB", "A\nB", "A\x7F", "Pfeil\x18"};
  const HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  for (const char* name : bad) {
    SCOPED_TRACE(testing::Message() << "name \"" << name << '"');
    EXPECT_FALSE(PrfWriteProfileString(hini, name, "K", "v"));
    EXPECT_FALSE(PrfWriteProfileString(hini, "A", name, "v"));
    EXPECT_FALSE(PrfWriteProfileData(hini, name, "K", "v", 1));
    // A null value asks for a deletion, and the name is checked for that as well.
    EXPECT_FALSE(PrfWriteProfileData(hini, "A", name, nullptr, 0));
  }
  EXPECT_FALSE(PrfWriteProfileString(hini, nullptr, "K", "v"));
  // Nothing changed, so nothing is written.
  EXPECT_TRUE(PrfCloseProfile(hini));
  EXPECT_FALSE(fs::exists("P.INI"));
}

TEST_F(Prf, UnknownHandlesAreRefused) {
  const HINI hini = PrfOpenProfile("P.INI");
  ASSERT_NE(hini, 0u);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // The second handle was valid until the line above, so a closed profile must be forgotten and
  // not just emptied.
  for (const HINI h : {HINI{0}, hini}) {
    SCOPED_TRACE(h == 0 ? "no handle" : "a closed profile");
    EXPECT_FALSE(PrfCloseProfile(h));
    EXPECT_FALSE(PrfWriteProfileString(h, "A", "K", "v"));
    EXPECT_FALSE(PrfWriteProfileData(h, "A", "K", "v", 1));
    EXPECT_EQ(data(h, "A", "K"), std::nullopt);
  }
  EXPECT_EQ(PrfOpenProfile(nullptr), 0u);
  EXPECT_EQ(PrfOpenProfile(""), 0u);
  EXPECT_FALSE(fs::exists("P.INI"));
}

TEST_F(Prf, ProfilesAreIndependent) {
  const HINI one = PrfOpenProfile("EINS.INI");
  const HINI two = PrfOpenProfile("ZWEI.INI");
  ASSERT_NE(one, 0u);
  ASSERT_NE(two, 0u);
  ASSERT_NE(one, two);
  PrfWriteProfileString(one, "A", "K", "eins");
  PrfWriteProfileString(two, "A", "K", "zwei");
  // Read after the other profile wrote the same key of the same application, so a shared store
  // would give "zwei" here.
  EXPECT_EQ(data(one, "A", "K"), "eins\0"s);
  EXPECT_TRUE(PrfCloseProfile(two));
  EXPECT_TRUE(PrfCloseProfile(one));
  EXPECT_NE(read("EINS.INI").find("\"eins\""), std::string::npos);
  EXPECT_NE(read("ZWEI.INI").find("\"zwei\""), std::string::npos);
}

TEST_F(Prf, ReadingAloneLeavesTheFileAsItIs) {
  const std::string junk = "nonsense\n\x01\x02\n[A]\nK = 01\n";
  write("P.INI", junk);
  const HINI hini = PrfOpenProfile("P.INI");
  EXPECT_EQ(data(hini, "A", "K"), "\x01"s);
  EXPECT_TRUE(PrfCloseProfile(hini));
  // The close writes only when something changed. Otherwise the damaged lines would be gone, since
  // a rewrite puts out just what could be parsed.
  EXPECT_EQ(read("P.INI"), junk);
  // Opening a missing file gives a valid, empty profile, and closing it unchanged does not create
  // the file.
  EXPECT_TRUE(PrfCloseProfile(PrfOpenProfile("NEU.INI")));
  EXPECT_FALSE(fs::exists("NEU.INI"));
}

TEST_F(Prf, OtherKeysAndApplicationsAreKept) {
  write("P.INI", "; by hand\n[Fremd]\nx = 01 02\ny = \"text\"\n[A]\nalt = 07\n");
  // The write below touches one key, but the close puts out the whole file, so the values read at
  // opening must go back into it.
  HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileString(hini, "A", "K", "neu");
  ASSERT_TRUE(PrfCloseProfile(hini));
  hini = PrfOpenProfile("P.INI");
  EXPECT_EQ(data(hini, "Fremd", "x"), "\x01\x02"s);
  EXPECT_EQ(data(hini, "Fremd", "y"), "text\0"s);
  EXPECT_EQ(data(hini, "A", "alt"), "\x07"s);
  EXPECT_EQ(data(hini, "A", "K"), "neu\0"s);
  PrfCloseProfile(hini);
}

// Damaged lines are skipped; their keys read as missing. K of A is looked up.
TEST_F(Prf, DamagedLinesReadAsMissingKeys) {
  struct Case {
    const char* what;
    // A std::string, since some rows hold NUL bytes. Those rows need the s suffix, or the file
    // would end at the first NUL.
    std::string file;
    // Nothing means the key reads as missing; an empty string means it is there with no bytes, as
    // in the row "no bytes".
    std::optional<std::string> k;
  };
  const std::optional<std::string> missing;
  const Case cases[] = {
      {"a sound key", "[A]\nK = 01 02\n", "\x01\x02"s},
      {"CR LF line ends", "[A]\r\nK = 01 02\r\n", "\x01\x02"s},
      {"blanks and tabs around", "  [A]  \n\tK\t=\t01   02 \n", "\x01\x02"s},
      {"lower-case hex", "[A]\nK = ab\n", "\xAB"s},
      {"no bytes", "[A]\nK =\n", ""s},
      {"later line counts", "[A]\nK = 01\nK = 02\n", "\x02"s},
      {"damaged later line is skipped", "[A]\nK = 01\nK = 0G\n", "\x01"s},
      {"escapes", "[A]\nK = \"a\\\\b\\\"c\\x41\"\n", "a\\b\"cA\0"s},
      {"junk around a sound key", "\x00\xFF\xFE junk\n]]\n[A]\n=\n= 01\nK = 01\n\x00\x01 = 05\n"s, "\x01"s},
      {"no '='", "[A]\nK 01 02\n", missing},
      {"bad hex digit", "[A]\nK = 0G\n", missing},
      {"odd digit", "[A]\nK = 012\n", missing},
      {"single digit", "[A]\nK = 01 2\n", missing},
      {"no blank between bytes", "[A]\nK = 01,02\n", missing},
      {"0x prefix", "[A]\nK = 0x01\n", missing},
      {"key before any section", "K = 01\n[A]\n", missing},
      {"damaged section line", "[A\nK = 01\n", missing},
      {"section line with junk after", "[A] x\nK = 01\n", missing},
      {"commented out", "[A]\n; K = 01\n", missing},
      {"text not closed", "[A]\nK = \"abc\n", missing},
      {"junk after the text", "[A]\nK = \"abc\" x\n", missing},
      {"quote inside the text", "[A]\nK = \"a\"b\"\n", missing},
      {"unknown escape", "[A]\nK = \"a\\q\"\n", missing},
      {"short \\x escape", "[A]\nK = \"a\\x4\"\n", missing},
      {"escaped NUL", "[A]\nK = \"a\\x00b\"\n", missing},
      {"NUL byte in the text", "[A]\nK = \"a\0b\"\n"s, missing},
      {"bad UTF-8", "[A]\nK = \"\xC3(\"\n", missing},
      {"character outside code page 850", "[A]\nK = \"€\"\n", missing},
      {"raw control character 0x18", "[A]\nK = \"\x18\"\n", missing},
      {"bad UTF-8 in the key", "[A]\nK\xFF = 01\n", missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(data_in(c.file, "A", "K"), c.k);
  }

  // Keys under a damaged section line do not fall into the section before it.
  EXPECT_EQ(data_in("[B]\nX = 01\n[A\nK = 02\n", "B", "K"), std::nullopt);
}

TEST_F(Prf, FileTooLargeCountsAsEmpty) {
  const std::string head = "[A]\nK = 01\n";
  // Appended piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) about
  // a literal concatenated in front of a temporary string.
  std::string file = head;
  file += ';';
  // The 2 stands for the ';' and the newline around the filler. With the 11 bytes of head the file
  // comes to exactly PRF_MAX_FILE, the largest size still read.
  file.append(PRF_MAX_FILE - head.size() - 2, 'x');
  file += '\n';
  ASSERT_EQ(file.size(), PRF_MAX_FILE);
  EXPECT_EQ(data_in(file, "A", "K"), "\x01"s);
  // One blank line takes the file a single byte over the limit. The content stays sound, so only
  // the size can make K disappear.
  file.insert(head.size(), 1, '\n');
  EXPECT_EQ(data_in(file, "A", "K"), std::nullopt);

  // A write replaces it with a profile of the right size.
  const HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileData(hini, "A", "L", "\x02", 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // P.INI still held the oversized text from data_in. The new file has just the header comment,
  // [A] and L, about 70 bytes.
  EXPECT_LT(fs::file_size("P.INI"), 200u);
}

// Files of random lines, sound ones and ones with a bit of junk put in:
// opening never fails, and what was read is read the same after the profile
// rewrote the file.
TEST_F(Prf, RandomFilesReadTheSameAfterRewriting) {
  // Used for applications and keys alike, which gives 16 pairs to look up in each round.
  const std::vector<std::string> names = {"A", "B", "K", "L"};
  const std::vector<std::string> text_bits = {"a", " ", "ü", "↑", "\\\\", "\\\"", "\\x41"};
  const std::vector<std::string> junk = {"01", "f", " ", "\"", "\\", "\\x", "x4", "€", "\xC3", "\xFF", "\0"s,
                                         "\x18", "=", "[", "]", ";", "\t", "\r", "\n"};
  // A fixed seed gives the same files on each run, so a round number from a failure can be
  // repeated.
  std::mt19937 rng(4711);
  const auto pick = [&rng](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
  int rounds_with_keys = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string file;
    for (int lines = static_cast<int>(rng() % 12); lines > 0; --lines) {
      std::string line;
      // The first line is a section, since keys before any section would be dropped. Later lines
      // start a new one in a quarter of the cases.
      if (file.empty() || rng() % 4 == 0) {
        line = '[';
        line += pick(names);
        line += ']';
      } else if (rng() % 2) {
        line = pick(names) + " = \"";
        for (int n = static_cast<int>(rng() % 5); n > 0; --n) line += pick(text_bits);
        line += "\"";
      } else {
        line = pick(names) + " =";
        for (int n = static_cast<int>(rng() % 5); n > 0; --n) line += rng() % 2 ? " 01" : " fF";
      }
      // About a third of the lines get one piece of junk. The + 1 lets it land behind the last
      // character too.
      if (rng() % 3 == 0) line.insert(rng() % (line.size() + 1), pick(junk));
      file += line + "\n";
    }
    write("P.INI", file);

    HINI hini = PrfOpenProfile("P.INI");
    EXPECT_NE(hini, 0u);
    if (hini == 0) continue;
    std::vector<std::optional<std::string>> before;
    for (const std::string& a : names)
      for (const std::string& k : names) before.push_back(data(hini, a.c_str(), k.c_str()));
    // Adds 1 when at least one of the 16 lookups found a value.
    rounds_with_keys += std::any_of(before.begin(), before.end(), [](const auto& v) { return v.has_value(); });
    // Z is not among the names looked up, so this write cannot change any of the compared values.
    PrfWriteProfileData(hini, "Z", "Z", "z", 1);  // makes the close write the file
    EXPECT_TRUE(PrfCloseProfile(hini));

    hini = PrfOpenProfile("P.INI");
    std::size_t i = 0;
    // Must run in the same order as the loops that filled before, because i is the only link
    // between a value and its pair of names.
    for (const std::string& a : names)
      for (const std::string& k : names)
        EXPECT_EQ(data(hini, a.c_str(), k.c_str()), before[i++]) << a << "/" << k;
    PrfCloseProfile(hini);
  }
  // The generator must give files with keys in them for the test to mean anything.
  EXPECT_GT(rounds_with_keys, 100);
}

TEST_F(Prf, FileThatCannotBeReadIsNotOpened) {
  fs::create_directory("ORDNER.INI");
  EXPECT_EQ(PrfOpenProfile("ORDNER.INI"), 0u);
  // A pipe is refused rather than waited for.
  ASSERT_EQ(mkfifo("ROHR.INI", 0600), 0);
  // Opening a pipe for reading normally blocks until a writer comes. None comes here, so a plain
  // open would hang the test.
  EXPECT_EQ(PrfOpenProfile("ROHR.INI"), 0u);
}

TEST_F(Prf, WriteLeavesNoTemporaryFile) {
  write("P.INI", "[A]\nK = 01\n");
  const HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileData(hini, "A", "K", "\x02", 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // The whole folder is compared, so a leftover file is noticed whatever its name.
  EXPECT_EQ(listing(), std::set<std::string>{"P.INI"});
  EXPECT_EQ(data_in(read("P.INI"), "A", "K"), "\x02"s);
}

TEST_F(Prf, FailedWriteKeepsTheOldFile) {
  const std::string old = "[A]\nK = 01\n";
  write("P.INI", old);
  // A file size limit makes the write fail, for any user, root included.
  const auto write_over_the_limit = [] {
    // By default this signal ends the process. Ignored, it lets the write return an error, which
    // the close then has to report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The header comment alone is longer than 16 bytes, so writing the new file has to fail. The
    // old one has 11 bytes and is read without trouble.
    const rlimit fsize{16, 16};
    setrlimit(RLIMIT_FSIZE, &fsize);
    const HINI hini = PrfOpenProfile("P.INI");
    PrfWriteProfileString(hini, "A", "L", "a text longer than the limit");
    // Exit code 0 means that the open worked and the close reported the failure. _Exit runs no
    // destructors, so the child leaves the test's folder to the parent.
    std::_Exit(hini != 0 && PrfCloseProfile(hini) == FALSE ? 0 : 1);
  };
  // Runs the lambda in a child process, so the size limit and the ignored signal do not reach the
  // other tests. The file is then checked from the parent.
  EXPECT_EXIT(write_over_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read("P.INI"), old);
  EXPECT_EQ(listing(), std::set<std::string>{"P.INI"});
}

TEST_F(Prf, WriteIntoMissingFolderFails) {
  const HINI hini = PrfOpenProfile("fehlt/P.INI");
  ASSERT_NE(hini, 0u);  // a missing file is an empty profile
  PrfWriteProfileData(hini, "A", "K", "\x01", 1);
  // The write call changes only the profile in memory; the missing folder is noticed when the
  // close tries to write the file.
  EXPECT_FALSE(PrfCloseProfile(hini));
  // Neither the folder nor a temporary file may be left behind by the failed close.
  EXPECT_TRUE(listing().empty());
}

TEST_F(Prf, WriteKeepsPermissionsAndLinks) {
  fs::create_directory("echt");
  write("echt/P.INI", "[A]\nK = 01\n");
  // Read access for the group but not for others differs from what a new file gets under the usual
  // umask, so permissions that were not carried over would show.
  fs::permissions("echt/P.INI", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("echt/P.INI", "P.INI");
  const HINI hini = PrfOpenProfile("P.INI");
  PrfWriteProfileData(hini, "A", "K", "\x02", 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  EXPECT_TRUE(fs::is_symlink("P.INI"));
  EXPECT_EQ(fs::status("echt/P.INI").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // read runs before data_in, so the target's content is taken before data_in writes to P.INI.
  EXPECT_EQ(data_in(read("echt/P.INI"), "A", "K"), "\x02"s);
}

TEST_F(Prf, FileNameIsCodePage850) {
  const HINI hini = PrfOpenProfile("Übung.INI"_cp);
  PrfWriteProfileData(hini, "A", "K", "\x01", 1);
  ASSERT_TRUE(PrfCloseProfile(hini));
  // The call gets the name in code page 850, but the folder must show it in UTF-8. Bytes passed on
  // unchanged would give a different name.
  EXPECT_EQ(listing(), std::set<std::string>{"Übung.INI"});
}

}  // namespace
