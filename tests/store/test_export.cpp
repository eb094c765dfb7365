// The text of the export: one line per entry, the four German meanings and
// the two foreign forms each followed by "~", CR LF, code page 850.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pm/base/cp850.h"
#include "store/dbank.h"
#include "store/export.h"
#include "tests/store/fixture.h"

namespace {

class ExportText : public StoreTest {
 protected:
  // Takes the foreign forms first and the meanings after them, while the export writes the
  // meanings first. The strcpy calls check no length, so a caller must keep each text within what
  // a field holds.
  static vocrecord* entry(const char* f1, const char* f2, const char* t1, const char* t2 = "", const char* t3 = "",
                          const char* t4 = "") {
    vocrecord* r = add(f1);
    std::strcpy(r->fremd_vok_2, f2);
    std::strcpy(r->trans_1, t1);
    std::strcpy(r->trans_2, t2);
    std::strcpy(r->trans_3, t3);
    std::strcpy(r->trans_4, t4);
    return r;
  }
};

TEST_F(ExportText, OneLinePerEntryInListOrder) {
  EXPECT_EQ(Export_Text(), "") << "an empty list exports nothing";
  entry("house", "", "Haus");
  entry("la casa", "las casas", "das Haus", "das Gebäude"_cp, "die Wohnung", "das Heim");
  entry("Straße"_cp, "", "street");
  // The literal is split after \xe1 because a hex escape runs on over hex digits, and the e that
  // follows would be read as part of it.
  const std::string expected = std::string("Haus~~~~house~~\r\n") +
                               "das Haus~das Geb\x84ude~die Wohnung~das Heim~la casa~las casas~\r\n" +
                               "street~~~~Stra\xe1" "e~~\r\n";
  EXPECT_EQ(Export_Text(), expected);
}

TEST_F(ExportText, UmlautsAreTheirCodePage850Bytes) {
  entry("äöüß"_cp, "", "x");
  const std::string text = Export_Text();
  ASSERT_GE(text.size(), 7u);
  // The meaning x and four ~ take bytes 0 to 4, so the foreign word starts at byte 5. The cast is
  // needed where char is signed and 132 would read as -124.
  EXPECT_EQ(static_cast<unsigned char>(text[5]), 132);
  EXPECT_EQ(static_cast<unsigned char>(text[6]), 148);
  EXPECT_EQ(static_cast<unsigned char>(text[7]), 129);
  EXPECT_EQ(static_cast<unsigned char>(text[8]), 225);
}

TEST_F(ExportText, FullTextsOf39CharactersStandWhole) {
  const std::string w(39, 'w');
  entry(w.c_str(), w.c_str(), w.c_str(), w.c_str(), w.c_str(), w.c_str());
  const std::string text = Export_Text();
  // Six fields of 39 characters and a ~ make 240 bytes, and CR LF brings the line to 242.
  EXPECT_EQ(text.size(), 6u * 40 + 2);
  std::string line;
  for (int i = 0; i < 6; ++i) line += w + "~";
  EXPECT_EQ(text, line + "\r\n");
}

}  // namespace
