// The drill on the due entries: dialog 2400 "Fällige Vokabeln" driven as a
// user would, on a list in memory with dates around a fixed today, and the
// drill it starts, answered to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/base/dosres.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/frame.h"
#include "tests/common/programhelp.h"
#include "ui/message.h"
#include "ui/shared.h"

using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

// ---- The tones ---------------------------------------------------------------
// This test program brings its own DosBeep, which the linker takes instead of
// the sound library's: it notes the frequency of each tone and plays nothing.
namespace {
// Filled by DosBeep in the order of the answers. SetUp empties it, and the test of both directions
// empties it again before each round, so a sequence covers one drill.
std::vector<ULONG> tones;
}  // namespace

// Defined outside the unnamed namespaces because it needs external linkage for the linker to use
// it. The duration is dropped, and NO_ERROR tells the caller that the tone was played.
APIRET DosBeep(ULONG frequency, ULONG) {
  tones.push_back(frequency);
  return NO_ERROR;
}

namespace {

// The tones expected for a right and a wrong answer; comparing the noted sequence with them shows
// which question was judged how.
constexpr ULONG kRightTone = 1000;
constexpr ULONG kWrongTone = 300;

// SetUp copies this date into Current_Date. The dates in kList and the expected counts are worked
// out from it, so they have to move together: 1.3. is 6 days ago, 6.3. is 1 day ago.
constexpr voc_date kToday = {7, 3, 2025};
// Stands in last_repeat for an entry that was never asked. Whether such an entry is due depends on
// the check box DUE_NEVER.
constexpr voc_date kNever = {1, 1, 1};
constexpr ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;

// Texts with umlauts carry _cp so that they are compared in the code page of the program; plain
// ASCII texts like the next one need no conversion.
const char* const kNothingDue = "Heute ist nichts fällig."_cp;
const char* const kCountReached = "Das waren schon die angegebene Anzahl an Vokabeln.";

bool operator==(const voc_date& a, const voc_date& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}
// Compares the whole structure byte by byte, so a new field is covered without a change here.
// Padding would count too, which is why the expected values start as copies of DUE_DEFAULT_OPTIONS
// and then change single fields.
bool same(const Due_Options& a, const Due_Options& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// What a test record is made from: the two words, the stage `ls`, and the date that is written to
// last_repeat after the record is appended.
struct Entry {
  const char* foreign;
  const char* german;
  SHORT ls;
  voc_date last;
};

// The list of these tests, with when each entry is due by the default
// intervals. Asked in the order 5, 7, 2, then those due today: 1, 4.
const Entry kList[] = {
    {"one", "eins", 1, {6, 3, 2025}},      // 1: 1 day ago, stage 1: due today
    {"two", "zwei", 3, {1, 3, 2025}},      // 2: 6 days ago, stage 3 (4 days): due since 5.3.
    {"three", "drei", 2, kToday},          // 3: asked today: not due
    {"four", "vier", 5, kNever},           // 4: never asked: due with the box
    {"five", "fuenf", 10, {1, 1, 2020}},   // 5: stage 10 (512 days): due since 2021
    {"six", "sechs", 4, {2, 3, 2025}},     // 6: 5 days ago, stage 4 (8 days): not due
    {"seven", "sieben", 0, {1, 3, 2025}},  // 7: stage 0 counts as 1: due since 2.3.
};

// Positions count from 1 at `head`, in the order of kList. The walk does not look for the end of
// the list, so the position must be one that exists.
vocrecord* entry(LONG position) {
  vocrecord* r = head;
  for (LONG k = 1; k < position; ++k) r = r->next;
  return r;
}

// A snapshot of a record up to its link `next`. Two equal snapshots show that a drill changed none
// of the fields before the link, whatever happened to the chain.
std::string bytes(LONG position) {
  return std::string(reinterpret_cast<const char*>(entry(position)), offsetof(vocrecord, next));
}

// The due counts of stages 1 to 10 and the total, as the dialog shows them.
std::vector<std::string> counts(const Dialog& d) {
  std::vector<std::string> out;
  for (int stage = 1; stage <= 10; ++stage) out.push_back(d.text(DUE_COUNT(stage)));
  // The total goes last, so a list of expected counts has eleven strings: index 0 is stage 1,
  // index 9 is stage 10 and index 10 the total.
  out.push_back(d.text(DUE_TOTAL));
  return out;
}
std::vector<std::string> intervals(const Dialog& d) {
  std::vector<std::string> out;
  for (int stage = 1; stage <= 10; ++stage) out.push_back(d.text(DUE_INTERVAL(stage)));
  return out;
}
// Each stage doubles the days of the one before, 2 to the power of stage - 1: stage 4 gives 8,
// stage 10 gives 512.
const std::vector<std::string> kDefaultIntervals = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};

// Typing adds to what the field holds, so it is cleared first: with "7" in the field, typing "0"
// makes 70. An empty text just leaves the field cleared.
void retype(Dialog& d, USHORT id, const char* text) {
  d.clear(id);
  if (*text) d.type(id, text);
}

}  // namespace

// An open file with the list above, a frame that logs status texts, today's
// date and the default options of the dialog.
class Due : public testing_common::WithFrame {
 protected:
  void SetUp() override {
    // Comes first because the next line needs the frame window. The globals after it are set anew
    // for each test, since the tests and the drills change them.
    WithFrame::SetUp();
    hwndClient = hwndFrame;
    // Without this flag the command shows "Es ist keine Datei aktiv!" and opens no dialog.
    is_file_active = 1;
    hHelp = 0;
    Current_Date = DATETIME{};
    Current_Date.day = static_cast<UCHAR>(kToday.day);
    Current_Date.month = static_cast<UCHAR>(kToday.month);
    Current_Date.year = kToday.year;
    due_options = DUE_DEFAULT_OPTIONS;
    query_options = Query_Options{};
    // Emptied so that the test of refused intervals can tell from zero slots that no entry was
    // picked for a drill.
    std::fill(std::begin(Queries), std::end(Queries), 0);
    status = 7;
    tones.clear();
    for (const Entry& e : kList) {
      ASSERT_NE(Append_Entry({e.foreign, "", e.german, "", "", ""}, {1, 1, 2024}, e.ls), nullptr);
      // `z` is the record just appended, so the date has to be set before the next pass appends
      // another. Append_Entry is given 1.1.2024 as its date, not the date of the last question.
      z->last_repeat = e.last;
    }
  }
  void TearDown() override {
    // The globals are reset before the frame is torn down, so that hwndClient does not go on
    // naming its window.
    is_file_active = 0;
    hwndClient = 0;
    WithFrame::TearDown();
  }

  // Runs the command as the menu item does; the script is what the user
  // does in the dialog.
  static void open(Driver& driver, pmtest::Script script) {
    // The script has to be registered before the command, which returns only when the dialog is
    // over. A drill started from the dialog runs within the same call, so its script must be
    // registered before open() is called.
    driver.onDialog(DLG_DUE, std::move(script));
    EXPECT_EQ(Start_Due_Query(), 0);
  }

  // What the drill asked, and the answers it got.
  struct Drilled {
    // Stays false if the drill never opens. Expectations inside a script that is not run cannot
    // fail, so the tests check this flag afterwards.
    bool ran = false;
    std::string heading;             // the drill's heading
    std::vector<std::string> asked;  // the first shown line of each question
  };
  // The drill that "~Beginnen" starts next: each question answered rightly,
  // except those whose position is in `wrong`, which get a wrong answer and
  // then the button `after_wrong` in dialog 1900; until the drill ends.
  static void answer_all(Driver& driver, Drilled& run, std::set<LONG> wrong = {}, USHORT after_wrong = WRONG_LS1) {
    // This only registers the script; it runs later, inside open(). `driver` and `run` are held by
    // reference and must live until then, while `wrong` and `after_wrong` are copied because they
    // end with this call.
    driver.onDialog(DLG_DRILL, [&driver, &run, wrong, after_wrong](Dialog& d) {
      run.ran = true;
      run.heading = d.text(DRILL_HEADING);
      // At most 20 rounds, so a drill that does not end makes the test fail instead of hang. The
      // list has five due entries at most, which leaves ample room.
      for (int guard = 0; guard < 20 && !d.dismissed(); ++guard) {
        const std::string shown = d.text(DRILL_SHOWN1);
        run.asked.push_back(shown);
        LONG position = 0;
        // Finds the entry by the word shown, since the script does not know the order in advance.
        // `status` tells which side is the question: in GERMAN_TO_FOREIGN "zwei" matches trans_1
        // of position 2, and the answer is "two". This needs words that are unique in kList.
        for (LONG k = 1; k <= voc_index; ++k)
          if (shown == (status == GERMAN_TO_FOREIGN ? entry(k)->trans_1 : entry(k)->fremd_vok_1)) position = k;
        // Leaves the script when nothing matches; entry(0) would return the head of the list and a
        // wrong word would be typed.
        ASSERT_NE(position, 0) << "no entry shows \"" << shown << "\"";
        const vocrecord* r = entry(position);
        d.clear(DRILL_ANSWER);
        if (wrong.count(position)) {
          // Registered before the click on DRILL_OK, because that click is what opens dialog 1900
          // for a wrong answer.
          driver.onDialog(DLG_WRONG, [after_wrong](Dialog& w) { w.click(after_wrong); });
          d.type(DRILL_ANSWER, "falsch");
        } else {
          d.type(DRILL_ANSWER, status == GERMAN_TO_FOREIGN ? r->fremd_vok_1 : r->trans_1);
        }
        d.click(DRILL_OK);
      }
    });
  }
};

// ---- The template ---------------------------------------------------------------------

TEST_F(Due, TheTemplateHasTheTableOfStagesAndTakesTheKeyboardInOrder) {
  // The template is read straight from the resources, so its layout is checked without opening a
  // window.
  const void* data = nullptr;
  ASSERT_EQ(DosGetResource(0, RT_DIALOG, DLG_DUE, &data), NO_ERROR);
  const auto* t = static_cast<const DlgTemplate*>(data);
  EXPECT_STREQ(t->title, "Fällige Vokabeln"_cp);
  EXPECT_EQ(t->style, FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU);

  std::map<USHORT, const DlgControl*> by_id;
  std::vector<USHORT> tab_stops;
  std::vector<char> mnemonics;
  for (std::size_t i = 0; i < t->count; ++i) {
    const DlgControl& c = t->controls[i];
    // emplace() leaves the first control in place and returns false if the id is already there,
    // which uncovers a duplicate.
    EXPECT_TRUE(by_id.emplace(c.id, &c).second) << "id " << c.id << " twice";
    EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= t->cx && c.y + c.cy <= t->cy) << "control " << c.id;
    // Collected in the order of the template, which is the order in which Tab visits the controls;
    // hence a vector and not a set.
    if (c.style & WS_TABSTOP) tab_stops.push_back(c.id);
    if (c.text && std::strchr(c.text, '~'))
      mnemonics.push_back(static_cast<char>(std::tolower(std::strchr(c.text, '~')[1])));
  }
  std::vector<USHORT> expected_stops;
  for (int stage = 1; stage <= 10; ++stage) expected_stops.push_back(DUE_INTERVAL(stage));
  for (USHORT id :
       {DUE_NEVER, DUE_GERMAN_FOREIGN, DUE_FOREIGN_GERMAN, DUE_MAX, DUE_START, DUE_STANDARD, DUE_CANCEL, DUE_HELP})
    expected_stops.push_back(id);
  EXPECT_EQ(tab_stops, expected_stops);
  // A letter used twice disappears in the set and makes it smaller than the vector. The letters
  // were put in lower case before, so "~S" and "~s" would clash.
  EXPECT_EQ(std::set<char>(mnemonics.begin(), mnemonics.end()).size(), mnemonics.size()) << "a mnemonic twice";

  const std::pair<USHORT, const char*> texts[] = {
      {DUE_TOTAL_LABEL, "Heute fällig:"_cp},
      {DUE_NEVER, "Nie abgefragte einbeziehen"},
      {DUE_GERMAN_FOREIGN, "Deutsch-Fremdsprache"},
      {DUE_FOREIGN_GERMAN, "Fremdsprache-Deutsch"},
      {DUE_MAX_LABEL, "Höchstens:"_cp},
      {DUE_START, "~Beginnen"},
      {DUE_STANDARD, "~Standard"},
      {DUE_CANCEL, "~Abbrechen"},
      {DUE_HELP, "~Hilfe"},
  };
  // at() throws for an id that the template lacks, which fails the test as well.
  for (const auto& [id, text] : texts) EXPECT_STREQ(by_id.at(id)->text, text) << id;
  EXPECT_TRUE(by_id.at(DUE_START)->style & BS_DEFAULT);
  EXPECT_TRUE(by_id.at(DUE_HELP)->style & BS_HELP);

  // Each row of the table: its stage, the interval field, "Tage" and the
  // read-only count, side by side inside the group box.
  const DlgControl& group = *by_id.at(DUE_STAGES_GROUP);
  for (int stage = 1; stage <= 10; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    const DlgControl* row[] = {by_id.at(DUE_STAGE_LABEL(stage)), by_id.at(DUE_INTERVAL(stage)),
                               by_id.at(DUE_DAYS_LABEL(stage)), by_id.at(DUE_COUNT(stage))};
    EXPECT_EQ(std::string(row[0]->text), "Stufe " + std::to_string(stage));
    EXPECT_STREQ(row[2]->text, "Tage");
    EXPECT_TRUE(row[3]->style & ES_READONLY);
    EXPECT_FALSE(row[1]->style & ES_READONLY);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(row[i]->y, row[0]->y);
      if (i > 0) {
        // A control may begin where its left neighbour ends, but not before, so the row does not
        // overlap.
        EXPECT_GE(row[i]->x, row[i - 1]->x + row[i - 1]->cx);
      }
      EXPECT_TRUE(row[i]->x >= group.x && row[i]->x + row[i]->cx <= group.x + group.cx && row[i]->y >= group.y &&
                  row[i]->y + row[i]->cy <= group.y + group.cy);
    }
    if (stage > 1) {
      // Presentation Manager counts y from the bottom up. The top edge of this row, y + cy, must
      // not rise above the bottom of the previous stage, so stage 1 is the highest row.
      EXPECT_LE(row[0]->y + row[0]->cy, by_id.at(DUE_STAGE_LABEL(stage - 1))->y);
    }
  }
}

// ---- Opening and the counts ---------------------------------------------------------------

TEST_F(Due, OpensWithTheStoredOptionsAndTheDueEntriesOfEachStage) {
  // Index 2 is stage 3, as the array counts from 0. "five" was asked 1892 days ago and is not due
  // at 9999, "two" fails at 7 days, and "four" goes with the box. "one" and "seven" remain, both
  // counted in stage 1, hence a total of 2.
  Due_Options stored = DUE_DEFAULT_OPTIONS;
  stored.intervall[2] = 7;  // stage 3: "two", 6 days ago, is not due
  stored.intervall[9] = 9999;
  stored.nie_abgefragte = 0;
  stored.richtung = FOREIGN_TO_GERMAN;
  stored.anz_abfragen = 17;
  const struct {
    const char* what;
    Due_Options options;
    std::vector<std::string> intervals, counts;
    bool never, foreign_german;
    const char* max;
  } rows[] = {
      {"defaults",
       DUE_DEFAULT_OPTIONS,
       kDefaultIntervals,
       {"2", "0", "1", "0", "1", "0", "0", "0", "0", "1", "5"},
       true,
       false,
       "50"},
      {"stored",
       stored,
       {"1", "2", "7", "8", "16", "32", "64", "128", "256", "9999"},
       {"2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2"},
       false,
       true,
       "17"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    due_options = row.options;
    // A fresh driver for each row, so scripts and noted boxes do not carry over from the row
    // before.
    Driver driver;
    // Set inside the script; without it the test would pass even if the dialog never opened.
    bool shown = false;
    open(driver, [&](Dialog& d) {
      shown = true;
      EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndClient);
      EXPECT_EQ(intervals(d), row.intervals);
      EXPECT_EQ(counts(d), row.counts);
      EXPECT_EQ(d.checked(DUE_NEVER), row.never);
      EXPECT_EQ(d.checked(DUE_GERMAN_FOREIGN), !row.foreign_german);
      EXPECT_EQ(d.checked(DUE_FOREIGN_GERMAN), row.foreign_german);
      EXPECT_EQ(d.text(DUE_MAX), row.max);
      for (int stage = 1; stage <= 10; ++stage) EXPECT_TRUE(d.readOnly(DUE_COUNT(stage)));
      EXPECT_TRUE(d.readOnly(DUE_TOTAL));
      EXPECT_EQ(d.focused(), DUE_INTERVAL(1));
      d.press(Key::Esc);
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(driver.boxes().empty());
  }
}

TEST_F(Due, TheCountsFollowEveryChangeOfAnIntervalAndTheCheckBoxAtOnce) {
  Driver driver;
  open(driver, [](Dialog& d) {
    using Counts = std::vector<std::string>;
    // Stage 1 counts "one" and also "seven", whose stage 0 is taken as 1. With "two", the never
    // asked "four" and "five" the total is 5.
    EXPECT_EQ(counts(d), (Counts{"2", "0", "1", "0", "1", "0", "0", "0", "0", "1", "5"}));
    // Stage 3 typed to 7 one key at a time: "7" leaves "two" (6 days) out.
    retype(d, DUE_INTERVAL(3), "7");
    EXPECT_EQ(counts(d), (Counts{"2", "0", "0", "0", "1", "0", "0", "0", "0", "1", "4"}));
    d.type(DUE_INTERVAL(3), "0");  // 70
    EXPECT_EQ(d.text(DUE_COUNT(3)), "0");
    retype(d, DUE_INTERVAL(3), "6");
    // The limit belongs to the due side: asked 6 days ago with an interval of 6 days is due, with
    // 7 it is not.
    EXPECT_EQ(d.text(DUE_COUNT(3)), "1");
    // Stage 1 at two days leaves "one" (1 day) out, "seven" (6 days) stays.
    retype(d, DUE_INTERVAL(1), "2");
    EXPECT_EQ(counts(d), (Counts{"1", "0", "1", "0", "1", "0", "0", "0", "0", "1", "4"}));
    // A field that holds no interval counts nothing, nor does the total.
    for (const char* typed : {"", "0", "x", "10000"}) {
      SCOPED_TRACE(std::string("stage 10 \"") + typed + "\"");
      retype(d, DUE_INTERVAL(10), typed);
      // One unreadable interval turns its own count and the total into "-", while the other stages
      // keep their numbers.
      EXPECT_EQ(counts(d), (Counts{"1", "0", "1", "0", "1", "0", "0", "0", "0", "-", "-"}));
    }
    retype(d, DUE_INTERVAL(10), "9999");
    // "five" lies 1892 days back, less than 9999, so stage 10 drops to 0 and the total is 1 + 1 +
    // 1 = 3.
    EXPECT_EQ(counts(d), (Counts{"1", "0", "1", "0", "1", "0", "0", "0", "0", "0", "3"}));
    // The never asked entry of stage 5 goes and comes with the box.
    d.check(DUE_NEVER, false);
    EXPECT_EQ(counts(d), (Counts{"1", "0", "1", "0", "0", "0", "0", "0", "0", "0", "2"}));
    d.check(DUE_NEVER, true);
    EXPECT_EQ(d.text(DUE_COUNT(5)), "1");
    EXPECT_EQ(d.text(DUE_TOTAL), "3");
    d.click(DUE_CANCEL);
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_TRUE(same(due_options, DUE_DEFAULT_OPTIONS)) << "nothing stored by ~Abbrechen";
}

TEST_F(Due, StandardPutsTheDefaultIntervalsBackAndLeavesTheRest) {
  Due_Options stored = DUE_DEFAULT_OPTIONS;
  // At 9999 days no entry with a real date is due, so the counts after ~Standard can only come
  // from the restored intervals.
  for (USHORT& days : stored.intervall) days = 9999;
  stored.richtung = FOREIGN_TO_GERMAN;
  stored.anz_abfragen = 3;
  due_options = stored;
  Driver driver;
  open(driver, [](Dialog& d) {
    EXPECT_EQ(d.text(DUE_TOTAL), "1");  // only the never asked one
    // The box and a field without a valid number are changed first, to show that ~Standard
    // replaces the bad text but does not touch the box, the direction or the maximum.
    d.check(DUE_NEVER, false);
    retype(d, DUE_INTERVAL(4), "abc");
    d.click(DUE_STANDARD);
    EXPECT_EQ(intervals(d), kDefaultIntervals);
    // The defaults without the never asked entry: "one" and "seven", "two" and "five" make 4.
    EXPECT_EQ(counts(d), (std::vector<std::string>{"2", "0", "1", "0", "0", "0", "0", "0", "0", "1", "4"}));
    EXPECT_FALSE(d.checked(DUE_NEVER));
    EXPECT_TRUE(d.checked(DUE_FOREIGN_GERMAN));
    EXPECT_EQ(d.text(DUE_MAX), "3");
    // Alt+S is "~Standard" too.
    retype(d, DUE_INTERVAL(1), "5");
    d.press("Alt+S");
    EXPECT_EQ(d.text(DUE_INTERVAL(1)), "1");
    EXPECT_FALSE(d.dismissed());
    d.press(Key::Esc);
  });
  EXPECT_TRUE(same(due_options, stored));
}

// ---- "~Beginnen" -------------------------------------------------------------------------

TEST_F(Due, AnIntervalThatIsNoneIsRefusedWithABoxNamingItsStage) {
  const struct {
    int stage;
    const char* typed;
  } rows[] = {{1, ""}, {4, "0"}, {7, "abc"}, {10, "10000"}, {2, "12a"}, {3, " 5"}, {9, "-1"}};
  for (const auto& row : rows) {
    SCOPED_TRACE("stage " + std::to_string(row.stage) + " \"" + row.typed + "\"");
    Driver driver;  // a drill, if one started, would find no script and fail the test
    // Kept outside the script because the owner of the box is compared after the dialog has
    // closed.
    HWND dialog = 0;
    open(driver, [&](Dialog& d) {
      dialog = d.hwnd();
      retype(d, DUE_INTERVAL(row.stage), row.typed);
      d.click(DUE_START);
      EXPECT_FALSE(d.dismissed());
      EXPECT_EQ(d.focused(), DUE_INTERVAL(row.stage));
      d.click(DUE_CANCEL);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text,
              "Stufe " + std::to_string(row.stage) + ": Der Abstand muß eine ganze Zahl von 1 bis 9999 Tagen sein!"_cp);
    EXPECT_EQ(driver.boxes()[0].owner, dialog);
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_TRUE(same(due_options, DUE_DEFAULT_OPTIONS));
    // A refused start must not have begun to choose entries.
    EXPECT_TRUE(std::all_of(std::begin(Queries), std::end(Queries), [](LONG slot) { return slot == 0; }));
  }
  // The first refused stage is named, from the top.
  Driver driver;
  open(driver, [](Dialog& d) {
    // Stage 8 is spoilt before stage 5, yet stage 5 is to be named: the check goes by stage, not
    // by the order of typing, and stops at the first bad field, so there is one box.
    retype(d, DUE_INTERVAL(8), "");
    retype(d, DUE_INTERVAL(5), "0");
    d.press(Key::Enter);
    EXPECT_EQ(d.focused(), DUE_INTERVAL(5));
    d.press(Key::Esc);
  });
  ASSERT_EQ(driver.boxes().size(), 1u);
  // rfind with start 0 can match only at the beginning, so this asks whether the text starts with
  // "Stufe 5:".
  EXPECT_EQ(driver.boxes()[0].text.rfind("Stufe 5:", 0), 0u);
}

TEST_F(Due, ANumberOfQuestionsOutsideOneTo300IsRefused) {
  // Both neighbours of the range 1 to 300, an empty field and a letter. The upper limit 300 itself
  // is accepted in the test that stores the options.
  for (const char* typed : {"", "0", "301", "x"}) {
    SCOPED_TRACE(std::string("\"") + typed + "\"");
    Driver driver;
    open(driver, [&](Dialog& d) {
      retype(d, DUE_MAX, typed);
      d.click(DUE_START);
      EXPECT_FALSE(d.dismissed());
      EXPECT_EQ(d.focused(), DUE_MAX);
      d.click(DUE_CANCEL);
    });
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Höchstens: Die Zahl der Abfragen muß zwischen 1 und 300 liegen!"_cp);
  }
}

TEST_F(Due, WithNothingDueTheDialogSaysSoAndStays) {
  Driver driver;
  HWND dialog = 0;
  open(driver, [&](Dialog& d) {
    dialog = d.hwnd();
    // The largest interval accepted puts every dated entry out of reach; the never asked one needs
    // the box switched off as well.
    for (int stage = 1; stage <= 10; ++stage) retype(d, DUE_INTERVAL(stage), "9999");
    d.check(DUE_NEVER, false);
    EXPECT_EQ(d.text(DUE_TOTAL), "0");
    d.click(DUE_START);
    EXPECT_FALSE(d.dismissed());
    d.click(DUE_CANCEL);
  });
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, kNothingDue);
  EXPECT_EQ(driver.boxes()[0].title, "Information");
  EXPECT_EQ(driver.boxes()[0].style, kInformation);
  EXPECT_EQ(driver.boxes()[0].owner, dialog);
  EXPECT_TRUE(same(due_options, DUE_DEFAULT_OPTIONS)) << "nothing stored without a drill";
}

TEST_F(Due, BeginningStoresTheOptionsWhichTheNextOpeningShows) {
  // Stage 2 is index 1 and stage 7 is index 6. The list has no entries in these two stages, so the
  // new intervals do not alter which entries are due.
  Due_Options expected = DUE_DEFAULT_OPTIONS;
  expected.intervall[1] = 3;
  expected.intervall[6] = 100;
  expected.nie_abgefragte = 0;
  expected.richtung = FOREIGN_TO_GERMAN;
  expected.anz_abfragen = 300;
  {
    Driver driver;
    Drilled run;
    // Beginning starts a real drill, so it needs a script too; answering it to the end lets open()
    // return.
    answer_all(driver, run);
    open(driver, [](Dialog& d) {
      retype(d, DUE_INTERVAL(2), "3");
      retype(d, DUE_INTERVAL(7), "100");
      d.check(DUE_NEVER, false);
      d.check(DUE_FOREIGN_GERMAN);
      retype(d, DUE_MAX, "300");
      d.press(Key::Enter);
      EXPECT_TRUE(d.dismissed());
    });
    EXPECT_TRUE(run.ran);
  }
  EXPECT_TRUE(same(due_options, expected));
  Driver driver;
  // The second opening gets no drill script, since it ends with ~Abbrechen. The entries were
  // booked as asked today in the first part, so the counts are left out here.
  open(driver, [](Dialog& d) {
    EXPECT_EQ(d.text(DUE_INTERVAL(2)), "3");
    EXPECT_EQ(d.text(DUE_INTERVAL(7)), "100");
    EXPECT_FALSE(d.checked(DUE_NEVER));
    EXPECT_TRUE(d.checked(DUE_FOREIGN_GERMAN));
    EXPECT_EQ(d.text(DUE_MAX), "300");
    // Changes that end with Esc or "~Abbrechen" are not kept.
    retype(d, DUE_INTERVAL(2), "5");
    d.check(DUE_GERMAN_FOREIGN);
    d.press("Alt+A");
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_TRUE(same(due_options, expected));
}

// ---- The drill on the due entries ------------------------------------------------------------

TEST_F(Due, TheDrillAsksTheDueEntriesMostOverdueFirstInEitherDirectionAndBooksThem) {
  const struct {
    USHORT direction;
    USHORT radio;
    std::vector<std::string> asked;
    const char* heading;
  } rows[] = {
      {GERMAN_TO_FOREIGN,
       DUE_GERMAN_FOREIGN,
       {"fuenf", "sieben", "zwei", "eins", "vier"},
       "Lernen Deutsch/Fremdsprache"},
      {FOREIGN_TO_GERMAN, DUE_FOREIGN_GERMAN, {"five", "seven", "two", "one", "four"}, "Lernen Fremdsprache/Deutsch"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("direction " + std::to_string(row.direction));
    // The list is built anew for each direction. After the first round the drilled entries carry
    // today's date, and the second would not find the same five due.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    for (const Entry& e : kList) {
      Append_Entry({e.foreign, "", e.german, "", "", ""}, {1, 1, 2024}, e.ls);
      z->last_repeat = e.last;
    }
    // Taken before the drill from the two entries that are not due, "three" and "six", to be
    // compared with their state afterwards.
    const std::string untouched3 = bytes(3), untouched6 = bytes(6);
    tones.clear();

    Driver driver;
    Drilled run;
    // "zwei" answered wrongly and put back to stage 1; the others rightly.
    answer_all(driver, run, {2}, WRONG_LS1);
    open(driver, [&](Dialog& d) {
      d.check(row.radio);
      d.click(DUE_START);
    });
    ASSERT_TRUE(run.ran);
    EXPECT_EQ(run.heading, row.heading);
    // The order follows the days past the due date: "five" 1892 - 512 = 1380, "seven" 6 - 1 = 5,
    // "two" 6 - 4 = 2, "one" 1 - 1 = 0, and then the never asked "four".
    EXPECT_EQ(run.asked, row.asked);
    EXPECT_EQ(status, row.direction);

    // A right answer raises the stage (10 stays 10, stage 0 becomes 1).
    const struct {
      LONG position;
      SHORT ls;
      LONG right, wrong;
    } booked[] = {{1, 2, 1, 0}, {2, 1, 0, 1}, {4, 6, 1, 0}, {5, 10, 1, 0}, {7, 1, 1, 0}};
    for (const auto& b : booked) {
      SCOPED_TRACE("position " + std::to_string(b.position));
      const vocrecord* r = entry(b.position);
      // Position 4 goes from stage 5 to 6, while position 2 falls from 3 to 1 through the button
      // WRONG_LS1.
      EXPECT_EQ(r->ls, b.ls);
      EXPECT_EQ(r->repeat, 1);
      EXPECT_EQ(r->repeat_true, b.right);
      EXPECT_EQ(r->repeat_false, b.wrong);
      EXPECT_TRUE(r->last_repeat == kToday);
    }
    EXPECT_EQ(bytes(3), untouched3);
    EXPECT_EQ(bytes(6), untouched6);
    // Both rounds expect the same figures, so each drill has to start these counters again from
    // zero.
    EXPECT_EQ(korrekt, 4);
    EXPECT_EQ(falsch, 1);
    // The third tone is the wrong one, as "two" is the third question.
    EXPECT_EQ(tones, (std::vector<ULONG>{kRightTone, kRightTone, kWrongTone, kRightTone, kRightTone}));
    // The drill ends after the fifth question: as many as are due.
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, kCountReached);
  }
}

TEST_F(Due, AtMostTheGivenNumberOfQuestionsAreAskedTheMostOverdueFirst) {
  // The three due entries that a limit of 2 leaves out. Equal snapshots later show that being due
  // alone does not book an entry.
  const std::string untouched[] = {bytes(1), bytes(2), bytes(4)};
  Driver driver;
  Drilled run;
  answer_all(driver, run);
  open(driver, [](Dialog& d) {
    retype(d, DUE_MAX, "2");
    d.click(DUE_START);
  });
  EXPECT_EQ(run.asked, (std::vector<std::string>{"fuenf", "sieben"}));
  EXPECT_EQ(entry(5)->repeat, 1);
  EXPECT_EQ(entry(7)->ls, 1);  // a right answer from stage 0
  EXPECT_EQ(bytes(1), untouched[0]);
  EXPECT_EQ(bytes(2), untouched[1]);
  EXPECT_EQ(bytes(4), untouched[2]);
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, kCountReached);
  // The limit typed in the dialog was stored when the drill began.
  EXPECT_EQ(due_options.anz_abfragen, 2);
}

TEST_F(Due, CancellingTheDrillAsksAsDesignedAndKeepsWhatWasAnswered) {
  Driver driver;
  bool drilled = false;
  // A script of its own, because answer_all() goes on to the end and this drill is to be left
  // after one answer.
  driver.onDialog(DLG_DRILL, [&](Dialog& d) {
    drilled = true;
    EXPECT_EQ(d.text(DRILL_SHOWN1), "fuenf");
    d.type(DRILL_ANSWER, "five");
    d.click(DRILL_OK);
    // The reply is set before the key is pressed, because Esc opens the question and waits for it.
    // MBID_NO returns to the drill, MBID_YES further down ends it.
    driver.answer(MBID_NO);
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    driver.answer(MBID_YES);
    d.press(Key::Esc);
    EXPECT_TRUE(d.dismissed());
  });
  open(driver, [](Dialog& d) { d.press(Key::Enter); });
  EXPECT_TRUE(drilled);
  EXPECT_EQ(entry(5)->repeat_true, 1);
  // "seven" was next but got no answer, so leaving the drill must not count it as asked.
  EXPECT_EQ(entry(7)->repeat, 0);
  // Two boxes for the two presses of Esc; the message that the number is reached does not appear.
  ASSERT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(driver.boxes()[0].title, "Verlassen des Abfragemodus");
}

// ---- The command and its help -----------------------------------------------------------

TEST_F(Due, WithoutAnOpenFileTheCommandOnlySaysSo) {
  // Takes back what SetUp set. The command is called directly, without a script for the dialog,
  // because none is to open; it still returns 0.
  is_file_active = 0;
  Driver driver;
  EXPECT_EQ(Start_Due_Query(), 0);
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es ist keine Datei aktiv!");
}

TEST_F(Due, HelpShowsItsOwnPanelAndKeepsTheDialog) {
  testing_common::ProgramHelp help;
  Driver driver;
  open(driver, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_EQ(help.shown(), 50030u);
    // Another panel is shown in between, so that the second 50030 must come from the button and is
    // not left over from F1.
    help.show(50005);
    d.click(DUE_HELP);
    EXPECT_EQ(help.shown(), 50030u);
    EXPECT_FALSE(d.dismissed());
    d.click(DUE_CANCEL);
  });
}
