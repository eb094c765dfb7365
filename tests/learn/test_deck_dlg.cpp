// Flash cards and the choice of four driven as a user would: the choosing
// dialog (2500) with its count, refusals and kept options, the cards (2600)
// and the choices (2700) to the end, and what every answer books.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "learn/deck.h"
#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/frame.h"
#include "ui/shared.h"

using pmtest::Dialog;
using pmtest::Driver;

// This test program brings its own DosBeep: it notes each tone's frequency.
namespace {
// Runs Start_Cards and Start_Choice from the choosing dialog to the closing box. A test queues
// scripts and box answers on a Driver first; the start call then opens the dialogs, and each
// script plays the user in its dialog. After the call returns, the test checks the entries, the
// option globals, the recorded boxes and this list of tones. The fixture resets these shared
// globals before each test, since a round changes entries and options.
std::vector<ULONG> tones;
}  // namespace
// The duration is dropped: the tones of a right and a wrong answer are told apart here by their
// frequency.
APIRET DosBeep(ULONG frequency, ULONG) {
  tones.push_back(frequency);
  return NO_ERROR;
}

namespace {

constexpr ULONG kRightTone = 1000;
constexpr ULONG kWrongTone = 300;
constexpr voc_date kToday = {7, 3, 2025};
constexpr voc_date kNever = {1, 1, 1};

// The texts are UTF-8, but SetUp converts only the German one to code page 850, so foreign has to
// stay plain ASCII.
struct Entry {
  const char* foreign;
  const char* german;
  SHORT ls;
  voc_date last;
};
// Due by the default intervals: 2 (since 5.3.), 1 (today), 4 (never asked).
const Entry kList[] = {
    {"one", "eins", 1, {6, 3, 2025}},  // 1
    {"two", "zwei", 3, {1, 3, 2025}},  // 2
    {"three", "drei", 2, kToday},      // 3
    {"four", "vier", 5, kNever},       // 4
    {"five", "fünf", 8, kToday},       // 5
};

// Counts from 1, so entry(1) is head. There is no check of the upper end: the position must not
// exceed voc_index.
vocrecord* entry(LONG position) {
  vocrecord* r = head;
  for (LONG k = 1; k < position; ++k) r = r->next;
  return r;
}

// Clears first because typing adds to what the field holds. An empty text just leaves the field
// empty.
void retype(Dialog& d, USHORT id, const char* text) {
  d.clear(id);
  if (*text) d.type(id, text);
}

class Decks : public testing_common::WithFrame {
 protected:
  void SetUp() override {
    // The base runs first, because the next line copies the frame's handle.
    WithFrame::SetUp();
    hwndClient = hwndFrame;
    is_file_active = 1;
    hHelp = 0;
    // Fixes today at 7.3.2025, on which the due dates of kList depend.
    Current_Date = DATETIME{};
    Current_Date.day = static_cast<UCHAR>(kToday.day);
    Current_Date.month = static_cast<UCHAR>(kToday.month);
    Current_Date.year = kToday.year;
    due_options = DUE_DEFAULT_OPTIONS;
    // Starting a round stores its options in these globals, so without the reset one test's
    // choices would show up in the next.
    card_options = choice_options = DECK_DEFAULT_OPTIONS;
    // The shared generator gets a fixed seed, so the places of the answers are the same in each
    // run of a test.
    deck_random.seed(42);
    tones.clear();
    for (const Entry& e : kList) {
      std::string german;
      cp850::from_utf8(e.german, german);
      // The last query is not among the arguments of Append_Entry; it is set through z on the next
      // line, once the append is known to have worked.
      ASSERT_NE(Append_Entry({e.foreign, "", german.c_str(), "", "", ""}, {1, 1, 2024}, e.ls), nullptr);
      z->last_repeat = e.last;
    }
  }
  void TearDown() override {
    // Undone before the base class takes the frame down, so that hwndClient does not keep a handle
    // to a window that is gone.
    is_file_active = 0;
    hwndClient = 0;
    WithFrame::TearDown();
  }
  // Chooses in dialog 2500: the direction, which entries and at most how many.
  static pmtest::Script choose(USHORT direction, USHORT which, const char* most = "50") {
    // Captures by value, as the script runs after choose has returned. For most that copies just
    // the pointer, so the text itself has to outlive the round, as a literal does.
    return [=](Dialog& d) {
      d.check(direction);
      d.check(which);
      retype(d, CHOOSE_MAX, most);
      d.click(CHOOSE_START);
    };
  }
};

// ---- Choosing --------------------------------------------------------------------------------

TEST_F(Decks, TheCountFollowsEveryChoiceAndTheTitleSaysWhichDialog) {
  Driver driver;
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    char title[40];
    WinQueryWindowText(d.hwnd(), sizeof title, title);
    EXPECT_STREQ(title, "Karteikarten");
    EXPECT_EQ(d.text(CHOOSE_COUNT), "3");  // the due ones
    EXPECT_TRUE(d.checked(CHOOSE_DUE));
    EXPECT_TRUE(d.checked(CHOOSE_GERMAN_FOREIGN));
    EXPECT_FALSE(d.checked(CHOOSE_RANDOM));
    EXPECT_EQ(d.text(CHOOSE_MAX), "50");
    EXPECT_TRUE(d.readOnly(CHOOSE_COUNT));
    d.check(CHOOSE_ALL);
    EXPECT_EQ(d.text(CHOOSE_COUNT), "5");
    d.check(CHOOSE_STAGES);
    retype(d, CHOOSE_FROM, "2");
    retype(d, CHOOSE_TO, "5");
    EXPECT_EQ(d.text(CHOOSE_COUNT), "3");  // stages 3, 2 and 5
    // A bound that is no number gives no count at all but a dash, until the field can be read
    // again.
    retype(d, CHOOSE_TO, "x");
    EXPECT_EQ(d.text(CHOOSE_COUNT), "-");
    retype(d, CHOOSE_TO, "10");
    // Stages 2 to 10 fit four entries (2, 3, 4 and 5), so the 2 shown next comes from the limit
    // and not from the stages.
    retype(d, CHOOSE_MAX, "2");
    EXPECT_EQ(d.text(CHOOSE_COUNT), "2");
    d.press("Esc");
  });
  // Returns 0 after Esc just as after a finished round, so the result alone does not tell whether
  // anything was asked.
  EXPECT_EQ(Start_Cards(), 0);
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    char title[40];
    WinQueryWindowText(d.hwnd(), sizeof title, title);
    EXPECT_STREQ(title, "Auswahlabfrage");
    d.press("Esc");
  });
  EXPECT_EQ(Start_Choice(), 0);
  EXPECT_TRUE(std::memcmp(&card_options, &DECK_DEFAULT_OPTIONS, sizeof card_options) == 0) << "Esc stores nothing";
}

TEST_F(Decks, BadInputIsRefusedWithABoxNamingTheFieldAndNothingStarts) {
  // Each row breaks one rule and keeps the others: a stage below 1 or above 10, a range turned
  // round, a number of questions just outside 1 to 300.
  const struct {
    const char *from, *to, *most, *text;
  } cases[] = {
      {"0", "10", "50", "Lernstatus von: Der Lernstatus muß eine ganze Zahl von 1 bis 10 sein!"},
      {"1", "11", "50", "Lernstatus bis: Der Lernstatus muß eine ganze Zahl von 1 bis 10 sein!"},
      {"5", "4", "50", "Lernstatus von: Der erste Lernstatus darf nicht größer sein als der zweite!"},
      {"1", "10", "0", "Höchstens: Die Zahl der Fragen muß zwischen 1 und 300 liegen!"},
      {"1", "10", "301", "Höchstens: Die Zahl der Fragen muß zwischen 1 und 300 liegen!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new Driver for each row, so that its one recorded box belongs to this row.
    Driver driver;
    driver.onDialog(DLG_CHOOSE, [&](Dialog& d) {
      d.check(CHOOSE_STAGES);
      retype(d, CHOOSE_FROM, c.from);
      retype(d, CHOOSE_TO, c.to);
      retype(d, CHOOSE_MAX, c.most);
      d.click(CHOOSE_START);
      // A refusal leaves the dialog open, which is why the script has to end it with Esc.
      EXPECT_FALSE(d.dismissed());
      d.press("Esc");
    });
    EXPECT_EQ(Start_Cards(), 0);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(cp850::to_utf8(driver.boxes()[0].text), c.text);
  }
}

TEST_F(Decks, NothingChosenOrTooFewAnswersAndTheDialogStays) {
  Driver driver;
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    d.check(CHOOSE_STAGES);
    // The highest stage in kList is 8, so 9 to 10 is a valid range that fits no entry.
    retype(d, CHOOSE_FROM, "9");
    retype(d, CHOOSE_TO, "10");
    d.click(CHOOSE_START);
    EXPECT_FALSE(d.dismissed());
    d.press("Esc");
  });
  EXPECT_EQ(Start_Cards(), 0);
  // All German meanings the same: the choice of four from the German side
  // has only one answer.
  for (LONG k = 1; k <= voc_index; ++k) std::strcpy(entry(k)->trans_1, "gleich");
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    d.check(CHOOSE_FOREIGN_GERMAN);
    d.check(CHOOSE_ALL);
    d.click(CHOOSE_START);
    EXPECT_FALSE(d.dismissed());
    d.press("Esc");
  });
  EXPECT_EQ(Start_Choice(), 0);
  // One Driver served both rounds, so the boxes stand in the order of the two refusals.
  ASSERT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(driver.boxes()[0].text, "Keine Vokabeln ausgewählt."_cp);
  EXPECT_EQ(cp850::to_utf8(driver.boxes()[1].text),
            "Für eine Auswahlabfrage braucht die Datei mindestens zwei verschiedene Antworten.");
}

TEST_F(Decks, BeginningKeepsTheOptionsOfEachDialogApart) {
  Driver driver;
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    d.check(CHOOSE_FOREIGN_GERMAN);
    d.check(CHOOSE_STAGES);
    retype(d, CHOOSE_FROM, "2");
    retype(d, CHOOSE_TO, "3");
    d.check(CHOOSE_RANDOM);
    retype(d, CHOOSE_MAX, "7");
    d.click(CHOOSE_START);
  });
  driver.onDialog(DLG_CARDS, [](Dialog& d) { d.press("Esc"); });
  // Queued before the start, because the cancel question comes up while Start_Cards is still
  // running. The options are kept although the round is cancelled: they are stored when it begins.
  driver.answer(MBID_YES);
  EXPECT_EQ(Start_Cards(), 0);
  EXPECT_EQ(card_options.richtung, 1);
  EXPECT_EQ(card_options.welche, DECK_STAGES);
  EXPECT_EQ(card_options.von, 2);
  EXPECT_EQ(card_options.bis, 3);
  EXPECT_EQ(card_options.zufall, 1);
  EXPECT_EQ(card_options.hoechstens, 7);
  EXPECT_TRUE(std::memcmp(&choice_options, &DECK_DEFAULT_OPTIONS, sizeof choice_options) == 0);
  ASSERT_EQ(Write_Options(hwndFrame), 0);
  // Overwrites the value in memory, so the 7 found after reading can only have come from what was
  // written.
  card_options = DECK_DEFAULT_OPTIONS;
  ASSERT_EQ(Read_Options(hwndFrame), OPTIONS_READ);
  EXPECT_EQ(card_options.hoechstens, 7);
  driver.onDialog(DLG_CHOOSE, [](Dialog& d) {
    EXPECT_TRUE(d.checked(CHOOSE_FOREIGN_GERMAN));
    EXPECT_TRUE(d.checked(CHOOSE_STAGES));
    EXPECT_TRUE(d.checked(CHOOSE_RANDOM));
    EXPECT_EQ(d.text(CHOOSE_FROM), "2");
    EXPECT_EQ(d.text(CHOOSE_MAX), "7");
    d.press("Esc");
  });
  EXPECT_EQ(Start_Cards(), 0);
}

// ---- Booking ---------------------------------------------------------------------------------

// Both ways of asking, both directions, right and wrong with each choice of
// dialog 1900: the entry asked ("two", stage 3, 2 right 1 wrong) books as
// the drill books.
TEST_F(Decks, EveryAnswerIsBookedAsTheDrillBooksIt) {
  // All rows start at stage 3: a right answer gives 4, the three buttons give 1, 2 and 3. Rows
  // with a right answer have no button, as dialog 1900 does not open for them.
  const struct {
    bool cards;
    USHORT direction;
    bool right;
    USHORT after;  // the button of dialog 1900
    SHORT stage;
  } cases[] = {
      {true, CHOOSE_GERMAN_FOREIGN, true, 0, 4},
      {true, CHOOSE_FOREIGN_GERMAN, true, 0, 4},
      {true, CHOOSE_GERMAN_FOREIGN, false, WRONG_LS1, 1},
      {true, CHOOSE_FOREIGN_GERMAN, false, WRONG_LOWER, 2},
      {true, CHOOSE_GERMAN_FOREIGN, false, WRONG_KEEP, 3},
      {false, CHOOSE_GERMAN_FOREIGN, true, 0, 4},
      {false, CHOOSE_FOREIGN_GERMAN, true, 0, 4},
      {false, CHOOSE_GERMAN_FOREIGN, false, WRONG_LS1, 1},
      {false, CHOOSE_FOREIGN_GERMAN, false, WRONG_LOWER, 2},
      {false, CHOOSE_GERMAN_FOREIGN, false, WRONG_KEEP, 3},
  };
  for (const auto& c : cases) {
    std::string trace = c.cards ? "cards" : "choice";
    trace += c.direction == CHOOSE_GERMAN_FOREIGN ? ", D-F" : ", F-D";
    trace += c.right ? ", right" : ", wrong, button ";
    if (!c.right) trace += std::to_string(c.after);
    SCOPED_TRACE(trace);
    vocrecord& two = *entry(2);
    two.ls = 3;
    two.repeat = 3;
    two.repeat_true = 2;
    two.repeat_false = 1;
    // Has to be set back for each row. Booking the row before set the date to today, and "two"
    // would no longer be due and so not be the question.
    two.last_repeat = {1, 3, 2025};
    tones.clear();
    const bool german = c.direction == CHOOSE_GERMAN_FOREIGN;
    Driver driver;
    // Only "two" is due before the others: at most one question.
    driver.onDialog(DLG_CHOOSE, choose(c.direction, CHOOSE_DUE, "1"));
    if (c.cards) {
      driver.onDialog(DLG_CARDS, [&](Dialog& d) {
        EXPECT_EQ(d.text(CARD_PROGRESS), "Karte 1 von 1");
        EXPECT_EQ(d.text(CARD_QUESTION(0)), german ? "zwei" : "two");
        EXPECT_EQ(d.text(CARD_ANSWER(0)), "");
        EXPECT_FALSE(d.enabled(CARD_KNOWN));
        EXPECT_EQ(d.focused(), CARD_REVEAL);
        d.press("Enter");
        EXPECT_EQ(d.text(CARD_ANSWER(0)), german ? "two" : "zwei");
        EXPECT_EQ(d.focused(), CARD_KNOWN);
        // Queued before the key is pressed, since dialog 1900 opens while that key is being
        // handled.
        if (!c.right) driver.onDialog(DLG_WRONG, [&](Dialog& w) { w.click(c.after); });
        d.press(c.right ? "j" : "n");
      });
    } else {
      driver.onDialog(DLG_CHOICE, [&](Dialog& d) {
        EXPECT_EQ(d.text(CHOICE_PROGRESS), "Frage 1 von 1");
        EXPECT_EQ(d.text(CHOICE_QUESTION(0)), german ? "zwei" : "two");
        const std::string answer = german ? "two" : "zwei";
        // Both start outside the range of buttons. The loop sets right to the button whose text
        // after the three characters of its number, as in "~2 ", is the answer; wrong ends as the
        // last of the others.
        int right = -1, wrong = -1;
        for (int n = 0; n < 4; ++n) {
          const std::string label = d.text(CHOICE_BUTTON(n));
          char number[8];
          std::snprintf(number, sizeof number, "~%d ", n + 1);
          ASSERT_EQ(label.substr(0, 3), number);
          (label.substr(3) == answer ? right : wrong) = n;
        }
        ASSERT_GE(right, 0);
        if (c.right) {
          d.press(std::to_string(right + 1));
        } else {
          // The script reads the choice dialog through d while dialog 1900 stands over it, so the
          // verdict must be on screen before the stage is chosen.
          driver.onDialog(DLG_WRONG, [&, wrong, answer](Dialog& w) {
            // While dialog 1900 shows: the wrong one marked, the right one named.
            EXPECT_EQ(d.text(CHOICE_VERDICT), std::string("Richtig ist: ").append(answer));
            EXPECT_FALSE(d.enabled(CHOICE_BUTTON(wrong)));
            EXPECT_NE(d.text(CHOICE_BUTTON(wrong)).find(" (falsch)"), std::string::npos);
            w.click(c.after);
          });
          d.click(CHOICE_BUTTON(wrong));
        }
      });
    }
    EXPECT_EQ(c.cards ? Start_Cards() : Start_Choice(), 0);
    // The totals come in the last box, which is read with back(), so there has to be at least one.
    ASSERT_FALSE(driver.boxes().empty());
    EXPECT_EQ(driver.boxes().back().text,
              c.cards ? (c.right ? "1 Karten: 1 gewusst, 0 nicht gewusst." : "1 Karten: 0 gewusst, 1 nicht gewusst.")
                      : (c.right ? "1 Fragen: 1 richtig, 0 falsch." : "1 Fragen: 0 richtig, 1 falsch."));
    EXPECT_EQ(two.ls, c.stage);
    // From 3 queries, 2 right and 1 wrong, a right answer makes 4, 3 and 1, a wrong one 4, 2 and
    // 2.
    EXPECT_EQ(two.repeat, 4);
    EXPECT_EQ(two.repeat_true, c.right ? 3 : 2);
    EXPECT_EQ(two.repeat_false, c.right ? 1 : 2);
    EXPECT_TRUE(Same_Day(two.last_repeat, kToday));
    EXPECT_EQ(tones, std::vector<ULONG>{c.right ? kRightTone : kWrongTone});
  }
}

TEST_F(Decks, CancellingAsksAndLeavesTheCardOnScreenUnbooked) {
  Driver driver;
  driver.onDialog(DLG_CHOOSE, choose(CHOOSE_GERMAN_FOREIGN, CHOOSE_ALL));
  driver.onDialog(DLG_CARDS, [](Dialog& d) {
    d.press("Space");  // reveals the first card
    d.press("j");
    EXPECT_EQ(d.text(CARD_PROGRESS), "Karte 2 von 5");
    EXPECT_EQ(d.text(CARD_RIGHT), "Gewusst: 1");
    // Reveals the second card without judging it. Seeing the answer books nothing, so entry 2 must
    // still have no query at the end.
    d.press("Enter");
    d.click(CARD_END);  // answered "Nein": the card stays
    EXPECT_FALSE(d.dismissed());
    d.press("Esc");  // "Ja"
  });
  // The answers are used in the order queued: "Nein" for the click on the end button, "Ja" for
  // Esc.
  driver.answer(MBID_NO);
  driver.answer(MBID_YES);
  EXPECT_EQ(Start_Cards(), 0);
  EXPECT_EQ(entry(1)->repeat, 1);
  EXPECT_EQ(entry(2)->repeat, 0);
  // Both boxes are the cancel question, so a cancelled round closes without the box of totals.
  ASSERT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(driver.boxes()[0].text, "Wollen Sie die Abfrage wirklich abbrechen?");
}

}  // namespace
