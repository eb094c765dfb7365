// The query selection: dialog 1800 driven as a user would, and the selection
// of the entries into Queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/base/dosres.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/programhelp.h"
#include "ui/message.h"
#include "ui/shared.h"

using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

namespace {

// Day, month, year. SetUp() copies it into Current_Date, so "Heute" must yield 7.3.2025, and two
// entries of fixture_list() carry it as their last query date.
constexpr voc_date kToday = {7, 3, 2025};
// The last query date of an entry that was never asked. It is an ordinary value in comparisons:
// 1.1.1 lies after an empty first date 0.0.0 but before 25.10.1970, so the first date decides
// whether such entries are taken.
constexpr voc_date kNever = {1, 1, 1};

// Compared in full with the text of the recorded message box, so a change of wording in the
// program has to be repeated here.
const char* const kBadCount = "Die Zahl der Abfragen muß zwischen 1 und 99 liegen!"_cp;
const char* const kNoMatch = "Kein Datensatz erfüllt die Abfragebedingungen!"_cp;

// The controls that follow the two upper radio buttons.
constexpr USHORT kDateControls[] = {QUERY_ENTRYDATE,   QUERY_LASTDATE, QUERY_FROM_DAY, QUERY_FROM_MONTH,
                                    QUERY_FROM_YEAR,   QUERY_TO_DAY,   QUERY_TO_MONTH, QUERY_TO_YEAR,
                                    QUERY_DATES_GROUP, QUERY_BEGIN,    QUERY_TODAY,    QUERY_FROM_LABEL,
                                    QUERY_TO_LABEL};

// Argument-dependent lookup does not reach into an unnamed namespace, so EXPECT_EQ, which compares
// inside gtest, would not find this operator. The tests therefore write the comparison out inside
// EXPECT_TRUE.
bool operator==(const voc_date& a, const voc_date& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}
// Compares the raw bytes of the whole structure, so a difference in a member that a test does not
// name also counts.
bool same(const Query_Options& a, const Query_Options& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Builds options with the listed stages switched on and the rest zero. Stages must lie in 1 to 10,
// because stage s selects flags[s - 1]: stage 3 sets LS3 through flags[2].
Query_Options options(std::vector<int> stages, USHORT mode, voc_date from, voc_date to, USHORT count) {
  Query_Options q{};
  USHORT* flags[] = {&q.LS1, &q.LS2, &q.LS3, &q.LS4, &q.LS5, &q.LS6, &q.LS7, &q.LS8, &q.LS9, &q.LS10};
  for (int s : stages) *flags[s - 1] = 1;
  q.status = mode;
  q.datum_von = from;
  q.datum_bis = to;
  q.anz_abfragen = count;
  return q;
}
const std::vector<int> kAll = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The positions in Queries up to the first empty slot; every later slot must
// be empty.
std::vector<LONG> chosen() {
  std::vector<LONG> out;
  std::size_t i = 0;
  while (i < std::size(Queries) && Queries[i] != 0) out.push_back(Queries[i++]);
  // Goes on from the slot where the first loop stopped. With {1, 3, 6} that is slot 3, and the
  // rest of the array must be zero. ADD_FAILURE does not return, so each stray slot is reported
  // and the positions found are still handed back.
  for (; i < std::size(Queries); ++i)
    if (Queries[i] != 0) ADD_FAILURE() << "slot " << i << " holds " << Queries[i] << " after an empty slot";
  return out;
}

// The fields as text, first date before last date, each as day, month, year. Since strings are
// compared, "3" and "03" would differ.
std::vector<std::string> date_fields(const Dialog& d) {
  return {d.text(QUERY_FROM_DAY), d.text(QUERY_FROM_MONTH), d.text(QUERY_FROM_YEAR),
          d.text(QUERY_TO_DAY),   d.text(QUERY_TO_MONTH),   d.text(QUERY_TO_YEAR)};
}

// Replaces a date field by field. Each field is cleared first so that no old digits mix with the
// typed ones; an empty text just leaves it cleared. The fields must be enabled, so callers check
// QUERY_LIMIT beforehand.
void type_date(Dialog& d, USHORT day, USHORT month, USHORT year, const char* dd, const char* mm, const char* yyyy) {
  for (auto [id, text] : {std::pair{day, dd}, std::pair{month, mm}, std::pair{year, yyyy}}) {
    d.clear(id);
    if (*text) d.type(id, text);
  }
}

}  // namespace

// An open file with a list in memory, a frame that logs status texts and
// stored options to start from.
class Query : public testing_common::WithFrame {
 protected:
  // The base set-up comes first because hwndFrame is read right after it. The globals set here are
  // shared by the tests, so each is put back to a known value before a test starts.
  void SetUp() override {
    WithFrame::SetUp();
    hwndClient = hwndFrame;
    is_file_active = 1;
    hHelp = 0;
    // Clears the time of day and the other members before the date is filled in, so that nothing
    // of the real clock remains.
    Current_Date = DATETIME{};
    Current_Date.day = static_cast<UCHAR>(kToday.day);
    Current_Date.month = static_cast<UCHAR>(kToday.month);
    Current_Date.year = kToday.year;
    // These are the stored options with which the dialog opens; query_options below is the set the
    // selection works with. Tests that do not touch the stages rely on 1 and 2 being checked here,
    // with mode 0 and count 5.
    lexitorium_options.qo = options({1, 2}, 0, {0, 0, 0}, {0, 0, 0}, 5);
    query_options = Query_Options{};
    std::fill(std::begin(Queries), std::end(Queries), 0);
    // The direction of the drill: 0 asks with the German word, 1 with the foreign one.
    status = 0;
  }
  // Undoes the globals in reverse, before the base class takes down its part.
  void TearDown() override {
    is_file_active = 0;
    hwndClient = 0;
    WithFrame::TearDown();
  }

  static void add(const char* foreign, const char* german, SHORT ls, voc_date input = {1, 1, 2000},
                  voc_date last = kNever) {
    // A failing ASSERT_NE leaves only add(), not the calling test, which would then go on with a
    // shorter list. The macro also requires that add() returns void.
    ASSERT_NE(testing_common::AppendEntry(
                  {.foreign1 = foreign, .trans1 = german, .ls = ls, .input = input, .last = last, .status = 22}),
              nullptr);
  }

  // The list of the selection tests, positions 1 to 6.
  static void fixture_list() {
    // The expected positions in the tests depend on this order, so new entries belong at the end.
    // Stages 0 and 11 lie just outside the selectable range and 10 on its edge; entries 1 and 6
    // were entered on either side of a year's end, and 3, 4 and 5 share one entry date.
    add("one", "eins", 3, {1, 1, 2000}, kNever);
    add("zero", "null", 0, {5, 5, 2005}, {2, 2, 2020});
    add("three", "drei", 3, {6, 6, 2006}, kToday);
    add("eleven", "elf", 11, {6, 6, 2006}, kToday);
    add("ten", "zehn", 10, {6, 6, 2006}, kNever);
    add("six", "sechs", 3, {31, 12, 1999}, {2, 2, 2020});
  }

  // Filled in by the drill script through a reference. If no drill comes, the defaults remain, and
  // that is how a test sees that none was started.
  struct Run {
    bool drilled = false;        // "~Beginnen" ended the dialog and the drill came
    std::string first_question;  // what the drill showed first
  };

  // Opens dialog 1800 as the drill commands do and runs the script in it.
  static void open(Driver& driver, pmtest::Script script) {
    // The script has to be registered before DlgInit(), since the dialog is run within that call:
    // callers look at the results as soon as open() returns.
    driver.onDialog(DLG_QUERY, std::move(script));
    DlgInit(hwndClient);
  }
  // The drill that "~Beginnen" starts next notes its first question and is
  // cancelled at once.
  static void expect_drill(Driver& driver, Run& run) {
    // The script holds references to the driver and the run, so both must live until the drill has
    // ended. Call this before open(), because the drill follows the dialog directly.
    driver.onDialog(DLG_DRILL, [&driver, &run](Dialog& d) {
      run.drilled = true;
      run.first_question = d.text(DRILL_SHOWN1);
      // The answer is laid ready before Esc is pressed, because Esc brings up the question
      // "Verlassen des Abfragemodus", which needs a Yes.
      driver.answer(MBID_YES);
      d.press(Key::Esc);
    });
  }
};

// ---- The selection -----------------------------------------------------------------

TEST_F(Query, TheSelectionTakesStagesOneToTenAndTheDateRangeWithBothEnds) {
  fixture_list();
  // The ranges are picked for their edges. From 31.12.1999 to 1.1.2000 takes entries 6 and 1; a
  // comparison starting with the day would put 31 after 1 and find nothing. For the last query on
  // kToday, entry 4 matches the date too but drops out for its stage 11.
  const struct {
    const char* what;
    Query_Options q;
    std::vector<LONG> positions;
  } rows[] = {
      {"only stage 3", options({3}, 0, {}, {}, 5), {1, 3, 6}},
      {"every stage, never 0 or 11", options(kAll, 0, {}, {}, 5), {1, 3, 5, 6}},
      {"no stage", options({}, 0, {}, {}, 5), {}},
      {"entry date, both ends on the day", options(kAll, 1, {6, 6, 2006}, {6, 6, 2006}, 5), {3, 5}},
      {"entry date across the year's end", options(kAll, 1, {31, 12, 1999}, {1, 1, 2000}, 5), {1, 6}},
      {"first date after the last", options(kAll, 1, {7, 6, 2006}, {1, 1, 2006}, 5), {}},
      {"last query, empty first date takes the never asked",
       options(kAll, 2, {0, 0, 0}, {31, 12, 9999}, 5),
       {1, 3, 5, 6}},
      {"last query from 25.10.1970 leaves out the never asked",
       options(kAll, 2, {25, 10, 1970}, {31, 12, 9999}, 5),
       {3, 6}},
      {"last query on the start day", options(kAll, 2, kToday, kToday, 5), {3}},
      {"an unknown mode", options(kAll, 3, {0, 0, 0}, {31, 12, 9999}, 5), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // 77 is no position in a list of six. If the selection failed to clear the slots behind its
    // result, chosen() would report them.
    std::fill(std::begin(Queries), std::end(Queries), 77);
    query_options = row.q;
    // The return value is 1 when nothing qualifies and 0 otherwise; an empty selection must also
    // leave the first slot at zero.
    EXPECT_EQ(Init_Random_Array(), row.positions.empty() ? 1 : 0);
    EXPECT_EQ(chosen(), row.positions);
  }
}

TEST_F(Query, ThreeThousandEntriesFillEverySlotInListOrder) {
  // The stages run from 1 to 10 and start over (i = 9 gives 10, i = 10 gives 1), so with all
  // stages selected no entry is left out.
  for (int i = 0; i < 3000; ++i) add("w", "W", static_cast<SHORT>(1 + i % 10));
  query_options = options(kAll, 0, {}, {}, 5);
  ASSERT_EQ(Init_Random_Array(), 0);
  // The assertion is fatal so that one shifted slot does not produce thousands of messages.
  for (LONG k = 0; k < 3000; ++k) ASSERT_EQ(Queries[k], k + 1);
}

// ---- The template -------------------------------------------------------------------

TEST_F(Query, TheTemplateHasItsControlsInTabOrderWithTheDesignedOnesDisabled) {
  const void* data = nullptr;
  ASSERT_EQ(DosGetResource(0, RT_DIALOG, DLG_QUERY, &data), NO_ERROR);
  const auto* t = static_cast<const DlgTemplate*>(data);
  EXPECT_STREQ(t->title, "Abfrage bestimmen");
  EXPECT_EQ(t->cx, 326);
  EXPECT_EQ(t->cy, 142);
  std::vector<USHORT> ids, disabled;
  for (std::size_t i = 0; i < t->count; ++i) {
    ids.push_back(t->controls[i].id);
    if (t->controls[i].style & WS_DISABLED) disabled.push_back(t->controls[i].id);
  }
  // The order in the template is the tab order, so this comparison fails for a moved control as
  // well as for a missing or added one.
  EXPECT_EQ(ids, (std::vector<USHORT>{1801, 1802, 1803, 1804, 1805, 1806, 1807, 1808, 1809, 1810, 1811, 1812, 1813,
                                      1814, 1835, 1836, 1837, 1838, 1815, 1818, 1817, 1826, 1816, 1822, 1829, 1832,
                                      1834, 1828, 1827, 1819, 1820, 1821, 1823, 1824, 1825, 1833, 1830, 1831, 1839}));
  // Only the set of disabled controls matters here, so their order in the template is sorted away.
  std::sort(disabled.begin(), disabled.end());
  EXPECT_EQ(disabled, (std::vector<USHORT>{1827, 1828, 1829, 1832, 1834}));
}

// ---- Opening and showing the stored options ---------------------------------------------

TEST_F(Query, OpensWithTheStoredOptionsAndTheDateControlsAsTheRadioButtonsSay) {
  // Mode 0 is the whole file, 1 limits by entry date, 2 by the date of the last query. The limit
  // button is checked for both 1 and 2.
  const struct {
    USHORT mode;
    bool whole, limit, entry, last;
  } rows[] = {
      {0, true, false, false, false},
      {1, false, true, true, false},
      {2, false, true, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("mode " + std::to_string(row.mode));
    lexitorium_options.qo = options({2, 7, 10}, row.mode, {3, 4, 1999}, {28, 2, 2025}, 42);
    Driver driver;
    open(driver, [&](Dialog& d) {
      for (int s = 1; s <= 10; ++s) EXPECT_EQ(d.checked(QUERY_LS(s)), s == 2 || s == 7 || s == 10) << s;
      EXPECT_EQ(d.text(QUERY_COUNT), "42");
      EXPECT_EQ(d.slider(QUERY_SLIDER), 42);
      EXPECT_EQ(d.checked(QUERY_WHOLE), row.whole);
      EXPECT_EQ(d.checked(QUERY_LIMIT), row.limit);
      EXPECT_EQ(d.checked(QUERY_ENTRYDATE), row.entry);
      EXPECT_EQ(d.checked(QUERY_LASTDATE), row.last);
      EXPECT_FALSE(d.checked(QUERY_SAVE_OPTIONS));
      // The whole file leaves the fields as the template has them.
      const std::vector<std::string> shown = {"3", "4", "1999", "28", "2", "2025"};
      // In mode 0 six empty strings are expected although dates are stored.
      EXPECT_EQ(date_fields(d), row.mode == 0 ? std::vector<std::string>(6) : shown);
      for (USHORT id : kDateControls) EXPECT_EQ(d.enabled(id), row.mode != 0) << id;
      d.press(Key::Esc);
    });
  }
}

TEST_F(Query, StandardShowsTheStoredOptionsAgain) {
  lexitorium_options.qo = options({4}, 1, {1, 2, 2003}, {4, 5, 2006}, 12);
  Driver driver;
  open(driver, [](Dialog& d) {
    // Moves the stages, the count and the upper radio group away from the stored values first;
    // otherwise the checks after "Standard" would pass even if the button did nothing.
    d.click(QUERY_ALL_STAGES);
    d.clear(QUERY_COUNT);
    d.type(QUERY_COUNT, "3");
    d.check(QUERY_WHOLE);
    d.click(QUERY_STANDARD);
    for (int s = 1; s <= 10; ++s) EXPECT_EQ(d.checked(QUERY_LS(s)), s == 4) << s;
    EXPECT_EQ(d.text(QUERY_COUNT), "12");
    EXPECT_TRUE(d.checked(QUERY_LIMIT));
    EXPECT_TRUE(d.checked(QUERY_ENTRYDATE));
    EXPECT_FALSE(d.checked(QUERY_WHOLE));
    EXPECT_EQ(date_fields(d), (std::vector<std::string>{"1", "2", "2003", "4", "5", "2006"}));
    for (USHORT id : kDateControls) EXPECT_TRUE(d.enabled(id)) << id;
    d.click(QUERY_CANCEL);
  });
}

// ---- What the controls do to each other ----------------------------------------------------

TEST_F(Query, TheControlsOfTheDialogWorkTogether) {
  Driver driver;
  open(driver, [](Dialog& d) {
    // The two radio groups are independent of each other.
    d.check(QUERY_LIMIT);
    // The dialog opened in mode 0 with these controls disabled, so it is the click on the limit
    // that enabled them.
    for (USHORT id : kDateControls) EXPECT_TRUE(d.enabled(id)) << id;
    d.check(QUERY_LASTDATE);
    EXPECT_TRUE(d.checked(QUERY_LIMIT));
    d.check(QUERY_ENTRYDATE);
    EXPECT_TRUE(d.checked(QUERY_LIMIT));
    EXPECT_FALSE(d.checked(QUERY_LASTDATE));
    d.check(QUERY_WHOLE);
    // The choice of date survives the switch to the whole file; its controls are only disabled.
    EXPECT_TRUE(d.checked(QUERY_ENTRYDATE));
    for (USHORT id : kDateControls) EXPECT_FALSE(d.enabled(id)) << id;
    d.check(QUERY_LIMIT);

    // "Beginn" and "Heute" fill in their dates; typing over one of them
    // takes its check mark away.
    d.click(QUERY_BEGIN);
    d.click(QUERY_TODAY);
    EXPECT_EQ(date_fields(d), (std::vector<std::string>{"25", "10", "1970", "7", "3", "2025"}));
    EXPECT_TRUE(d.checked(QUERY_BEGIN));
    EXPECT_TRUE(d.checked(QUERY_TODAY));
    // A change in the last date affects only the mark of "Heute"; "Beginn" keeps its own until a
    // field of the first date is changed.
    d.type(QUERY_TO_YEAR, "6");
    EXPECT_FALSE(d.checked(QUERY_TODAY));
    EXPECT_TRUE(d.checked(QUERY_BEGIN));
    d.type(QUERY_FROM_DAY, "1");
    EXPECT_FALSE(d.checked(QUERY_BEGIN));

    // The slider and the count field follow each other.
    d.dragSlider(QUERY_SLIDER, 17);
    EXPECT_EQ(d.text(QUERY_COUNT), "17");
    d.clear(QUERY_COUNT);
    d.type(QUERY_COUNT, "63");
    // The focus is moved out of the count field before the slider is checked, as a user would
    // leave the field after typing.
    d.focus(QUERY_STANDARD);
    EXPECT_EQ(d.slider(QUERY_SLIDER), 63);

    d.click(QUERY_ALL_STAGES);
    for (int s = 1; s <= 10; ++s) EXPECT_TRUE(d.checked(QUERY_LS(s))) << s;
    d.click(QUERY_CANCEL);
    EXPECT_TRUE(d.dismissed());
  });
}

// ---- "~Beginnen" ------------------------------------------------------------------------

TEST_F(Query, TheCountIsReadFromItsFirstTwoCharacters) {
  // Stage 1 is among the stages stored by SetUp(), so an accepted count always finds an entry and
  // reaches the drill.
  add("house", "Haus", 1);
  // "100" is cut to "10" and gives 10, and "7a" gives 7. "0", the empty field and "-5" yield
  // nothing between 1 and 99 and are refused.
  const struct {
    const char* typed;
    USHORT count;  // 0: refused
  } rows[] = {{"0", 0}, {"", 0}, {"-5", 0}, {"1", 1}, {"99", 99}, {"100", 10}, {"7a", 7}};
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string("count \"") + row.typed + "\"");
    // Taken anew in each round, because an accepted count is saved and becomes the starting point
    // of the next row.
    const Query_Options stored = lexitorium_options.qo;
    Driver driver;
    Run run;
    if (row.count != 0) expect_drill(driver, run);
    open(driver, [&](Dialog& d) {
      // Saving is switched on so that a refused count can be shown to leave the stored options
      // untouched.
      d.check(QUERY_SAVE_OPTIONS);
      d.clear(QUERY_COUNT);
      if (*row.typed) d.type(QUERY_COUNT, row.typed);
      d.click(QUERY_START);
      if (row.count == 0) {
        EXPECT_FALSE(d.dismissed());
        EXPECT_EQ(d.text(QUERY_COUNT), std::string(row.typed).substr(0, 3));
        d.click(QUERY_CANCEL);
      }
    });
    if (row.count == 0) {
      ASSERT_EQ(driver.boxes().size(), 1u);
      EXPECT_EQ(driver.boxes()[0].text, kBadCount);
      EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
      EXPECT_TRUE(same(lexitorium_options.qo, stored));
      EXPECT_FALSE(run.drilled);
    } else {
      // An accepted count may still leave a box behind, the question on leaving the drill, so only
      // the text is ruled out. The test for empty() must come first, as it guards the access to
      // boxes()[0].
      EXPECT_TRUE(driver.boxes().empty() || driver.boxes()[0].text != kBadCount);
      EXPECT_TRUE(run.drilled);
      EXPECT_EQ(lexitorium_options.qo.anz_abfragen, row.count);
    }
  }
}

TEST_F(Query, BeginReadsTheModeAndTheDatesInEveryMode) {
  fixture_list();
  // The clicks are made in this order: QUERY_LIMIT comes first because the date buttons are
  // disabled without it. In the first row the entry date stays checked, yet QUERY_WHOLE decides
  // and the mode is 0.
  const struct {
    const char* what;
    std::vector<USHORT> clicks;
    USHORT mode;
  } rows[] = {
      {"whole file", {QUERY_LIMIT, QUERY_ENTRYDATE, QUERY_WHOLE}, 0},
      {"entry date", {QUERY_LIMIT, QUERY_ENTRYDATE}, 1},
      {"last query", {QUERY_LIMIT, QUERY_LASTDATE}, 2},
      {"a limit with neither date goes by the last query", {QUERY_LIMIT}, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Driver driver;
    Run run;
    expect_drill(driver, run);
    open(driver, [&](Dialog& d) {
      d.click(QUERY_ALL_STAGES);
      for (USHORT id : row.clicks) {
        d.check(id);
        // The date fields accept input only once the limit is checked. The first date stays empty
        // and the last one is far ahead, so the range holds entries in both limited modes and the
        // drill can start.
        if (id == QUERY_LIMIT) type_date(d, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR, "31", "12", "9999");
      }
      d.click(QUERY_START);
      EXPECT_TRUE(d.dismissed());
    });
    ASSERT_TRUE(run.drilled);
    EXPECT_EQ(query_options.status, row.mode);
  }

  // The dates typed under a limit stay in the options after "Gesamte
  // Datei", but do not limit the selection.
  Driver driver;
  Run run;
  expect_drill(driver, run);
  open(driver, [&](Dialog& d) {
    d.click(QUERY_ALL_STAGES);
    d.check(QUERY_LIMIT);
    type_date(d, QUERY_FROM_DAY, QUERY_FROM_MONTH, QUERY_FROM_YEAR, "6", "6", "2006");
    type_date(d, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR, "6", "6", "20061");
    d.check(QUERY_SAVE_OPTIONS);
    d.check(QUERY_WHOLE);
    d.click(QUERY_START);
  });
  ASSERT_TRUE(run.drilled);
  // "eins" was entered on 1.1.2000, outside the typed range of 6.6.2006. That it comes first shows
  // that the dates were not applied.
  EXPECT_EQ(run.first_question, "eins");
  EXPECT_EQ(lexitorium_options.qo.status, 0);
  EXPECT_TRUE(lexitorium_options.qo.datum_von == (voc_date{6, 6, 2006}));
  EXPECT_TRUE(lexitorium_options.qo.datum_bis == (voc_date{6, 6, 2006}));  // four characters of the year
}

TEST_F(Query, BeginStartsTheDrillOnTheChosenEntriesInListOrder) {
  fixture_list();
  for (USHORT direction : {0, 1}) {
    SCOPED_TRACE("direction " + std::to_string(direction));
    status = direction;
    Driver driver;
    Run run;
    expect_drill(driver, run);
    open(driver, [](Dialog& d) {
      // Removes the two stages that the stored options bring along. Of the stage 3 entries 1, 3
      // and 6, only the third was entered between 6.6.2006 and 31.12.2006, so it must be the first
      // question.
      d.check(QUERY_LS(1), false);
      d.check(QUERY_LS(2), false);
      d.check(QUERY_LS(3));
      d.check(QUERY_LIMIT);
      d.check(QUERY_ENTRYDATE);
      type_date(d, QUERY_FROM_DAY, QUERY_FROM_MONTH, QUERY_FROM_YEAR, "6", "6", "2006");
      type_date(d, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR, "31", "12", "2006");
      d.click(QUERY_START);
    });
    ASSERT_TRUE(run.drilled);
    EXPECT_EQ(run.first_question, direction == 0 ? "drei" : "three");
    EXPECT_TRUE(driver.boxes().size() == 1 && driver.boxes()[0].title == "Verlassen des Abfragemodus");
  }
}

TEST_F(Query, OptionsAreSavedBeforeTheSelectionEvenWhenNothingQualifies) {
  // The entry has stage 5 while the dialog asks for stage 9 alone, so the selection comes out
  // empty.
  add("house", "Haus", 5);
  for (bool save : {true, false}) {
    SCOPED_TRACE(save ? "saved" : "not saved");
    lexitorium_options.qo = options({1, 2}, 0, {}, {}, 5);
    const Query_Options stored = lexitorium_options.qo;
    {
      // The block ends this driver before a second one is created for the next opening.
      Driver driver;
      open(driver, [&](Dialog& d) {
        d.check(QUERY_LS(1), false);
        d.check(QUERY_LS(2), false);
        d.check(QUERY_LS(9));
        d.clear(QUERY_COUNT);
        d.type(QUERY_COUNT, "8");
        d.check(QUERY_SAVE_OPTIONS, save);
        d.click(QUERY_START);
        // Without a match the dialog stays open, so the script has to cancel it.
        EXPECT_FALSE(d.dismissed());
        d.click(QUERY_CANCEL);
      });
      ASSERT_EQ(driver.boxes().size(), 1u);
      EXPECT_EQ(driver.boxes()[0].text, kNoMatch);
      EXPECT_EQ(driver.boxes()[0].title, "Information");
      EXPECT_EQ(driver.boxes()[0].style, ULONG{MB_OK | MB_INFORMATION | MB_MOVEABLE});
    }
    if (!save) {
      EXPECT_TRUE(same(lexitorium_options.qo, stored));
      continue;
    }
    // The comparison covers the whole structure: the date fields were left empty and must have
    // been stored as 0.0.0, with mode 0.
    EXPECT_TRUE(same(lexitorium_options.qo, options({9}, 0, {}, {}, 8)));
    // The next opening shows what was saved.
    Driver again;
    open(again, [](Dialog& d) {
      EXPECT_TRUE(d.checked(QUERY_LS(9)));
      EXPECT_FALSE(d.checked(QUERY_LS(1)));
      EXPECT_EQ(d.text(QUERY_COUNT), "8");
      d.click(QUERY_CANCEL);
    });
  }
}

TEST_F(Query, CancelAndEscEndTheDialogWithoutSaving) {
  add("house", "Haus", 1);
  for (bool esc : {false, true}) {
    SCOPED_TRACE(esc ? "Esc" : "~Abbrechen");
    const Query_Options stored = lexitorium_options.qo;
    Driver driver;
    open(driver, [&](Dialog& d) {
      // Makes changes and asks for saving, so that the comparison afterwards would notice if
      // leaving the dialog stored them.
      d.click(QUERY_ALL_STAGES);
      d.check(QUERY_SAVE_OPTIONS);
      if (esc)
        d.press(Key::Esc);
      else
        d.press("Alt+A");
      EXPECT_TRUE(d.dismissed());
    });
    EXPECT_TRUE(same(lexitorium_options.qo, stored));
    EXPECT_TRUE(driver.boxes().empty());
  }
}

TEST_F(Query, EnterBeginsAndTheCommandsNeedAnOpenFile) {
  add("house", "Haus", 1);
  {
    Driver driver;
    Run run;
    expect_drill(driver, run);
    // Nothing is changed in the dialog; the stored stages 1 and 2 already cover the one entry.
    open(driver, [](Dialog& d) { d.press(Key::Enter); });
    EXPECT_TRUE(run.drilled);
  }
  const struct {
    USHORT direction;
    const char* text;
  } rows[] = {{0, "Abfrage Deutsch-Fremd"}, {1, "Abfrage Fremd-Deutsch"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    // 7 is neither direction, so the check below can tell whether Start_Query() set the value.
    status = 7;
    Driver driver;
    driver.onDialog(DLG_QUERY, [](Dialog& d) { d.click(QUERY_CANCEL); });
    EXPECT_EQ(Start_Query(row.direction), 0);
    driver.flush();
    EXPECT_EQ(status, row.direction);
    EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{row.text});
  }
  // Without an open file Start_Query() still returns 0, but shows one message, sets no status text
  // and leaves the direction as it was.
  is_file_active = 0;
  status = 7;
  Driver driver;
  EXPECT_EQ(Start_Query(1), 0);
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es ist keine Datei aktiv!");
  EXPECT_TRUE(driver.statusTexts().empty());
  EXPECT_EQ(status, 7);
}

TEST_F(Query, HelpShowsPanel50000AndKeepsTheDialog) {
  testing_common::ProgramHelp help;
  Driver driver;
  open(driver, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_EQ(help.shown(), 50000u);
    // Switches to another panel in between; otherwise the check after the Help button would pass
    // on the panel that F1 had left showing.
    help.show(50005);
    d.click(QUERY_HELP);
    EXPECT_EQ(help.shown(), 50000u);
    EXPECT_FALSE(d.dismissed());
    d.click(QUERY_CANCEL);
  });
}
