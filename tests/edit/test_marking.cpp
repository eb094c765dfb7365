// The search dialog and the marking by conditions, driven as a user would, on
// a stand-in for the list editor: a dialog of the tests' own with the list
// box EDITVOC_LIST, one row per entry, set as hwndEditVoc.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/bound.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/programhelp.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using Rows = std::vector<int>;

namespace {

// Serves both as the id under which the fixture binds the template and as the id WinLoadDlg asks
// for, so the two uses have to stay the same.
constexpr USHORT kEditorId = 9400;
// LS_MULTIPLESEL lets several rows be selected at once. The marks under test are nothing but this
// selection, so a single-selection list could hold no result such as rows 0 and 4.
constexpr DlgControl kEditorControls[] = {
    {.kind = CtlKind::ListBox, .id = EDITVOC_LIST, .text = nullptr, .x = 4, .y = 4, .cx = 192, .cy = 152,
     .style = WS_VISIBLE | WS_TABSTOP | LS_MULTIPLESEL | LS_EXTENDEDSEL},
};
constexpr DlgTemplate kEditor = {kEditorId, "Liste", FS_DLGBORDER, 200, 160, kEditorControls,
                                 std::size(kEditorControls)};

// The tests compare the box style as a whole number, so a change to one flag shows. MB_OK adds 0,
// hence 16384 + 48 = 16432 here and 16384 + 64 = 16448 for errors.
constexpr ULONG kInfoStyle = MB_OK | MB_INFORMATION | MB_MOVEABLE;  // 16432
constexpr ULONG kErrorStyle = MB_OK | MB_ERROR | MB_MOVEABLE;       // 16448
// Day, month, year. This date in year 1 stands for "not asked yet" and is the default of
// last_repeat, so a row of kStaged counts as asked only if it names another date.
constexpr voc_date kNever = {1, 1, 1};

// An aggregate, so a table row gives only what its test needs. Texts left out become null
// pointers, which differ from the "" that kWords writes to skip a text in the middle.
struct Entry {
  const char* texts[6];  // fremd_vok_1, fremd_vok_2, trans_1 ... trans_4 (code page 850)
  SHORT ls = 1;
  // With ls and last_repeat, a neutral default for entries whose texts alone matter, as in kWords.
  // kStaged gives all of these values itself.
  voc_date input = {1, 1, 2024};
  voc_date last_repeat = kNever;
};

// The entries of the tests of marking by conditions, row by row.
const Entry kStaged[] = {
    {{"uno"}, 1, {1, 1, 2023}, kNever},             // 0
    {{"dos"}, 3, {15, 3, 2023}, {10, 4, 2023}},     // 1
    {{"tres"}, 4, {31, 12, 2023}, kNever},          // 2
    {{"cuatro"}, 5, {1, 1, 2024}, {31, 1, 2024}},   // 3
    {{"cinco"}, 6, {2, 1, 2024}, kNever},           // 4
    {{"seis"}, 2, {20, 6, 2024}, {21, 6, 2024}},    // 5
    {{"siete"}, 10, {5, 5, 2022}, {1, 1, 2024}},    // 6
};
// The rows of kStaged whose last_repeat is kNever. A row added or moved there changes this list
// and the hit lists of the cases below.
const Rows kNeverAsked = {0, 2, 4};

// What the user sets in the conditions dialog before "~OK"; a range is
// typed only while its condition is on.
struct Conditions {
  bool new_voc = false, stage = false, date = false;
  // With 0, set() touches neither radio button, so both stay as the dialog opened them. Under the
  // built-in default both are off.
  USHORT radio = 0;  // SPECIFY_ENTRYDATE, SPECIFY_LASTDATE, or 0 for none
  const char* ls_from = "";
  const char* ls_to = "";
  const char* from[3] = {"", "", ""};  // day, month, year
  const char* to[3] = {"", "", ""};
};

// The controls expected to be enabled exactly while SPECIFY_DATE is checked. The group box belongs
// to them, the labels do not.
constexpr USHORT kDateControls[] = {SPECIFY_ENTRYDATE, SPECIFY_LASTDATE, SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH,
                                    SPECIFY_FROM_YEAR, SPECIFY_TO_DAY,   SPECIFY_TO_MONTH, SPECIFY_TO_YEAR,
                                    SPECIFY_DATE_GROUP};
// The same for SPECIFY_LS. The two lists share no control, which lets the test switch one check
// box and see the other range unchanged.
constexpr USHORT kStageControls[] = {SPECIFY_LS_FROM, SPECIFY_LS_TO, SPECIFY_LS_GROUP};
// Expected to stay enabled whatever the check boxes say, including the texts beside a disabled
// range field.
constexpr USHORT kLabels[] = {SPECIFY_LS_FROM_LABEL,   SPECIFY_LS_TO_LABEL, SPECIFY_DATE_FROM_LABEL,
                              SPECIFY_DATE_TO_LABEL,   SPECIFY_FROM_DOT1,   SPECIFY_FROM_DOT2,
                              SPECIFY_TO_DOT1,         SPECIFY_TO_DOT2,     SPECIFY_OPTIONS_GROUP};
// The order matters: stage from and to, then day, month and year of both dates.
// SpecifyOpensWithTheSavedDefault compares these fields with a list of texts by index.
constexpr USHORT kRangeFields[] = {SPECIFY_LS_FROM,  SPECIFY_LS_TO,    SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH,
                                   SPECIFY_FROM_YEAR, SPECIFY_TO_DAY, SPECIFY_TO_MONTH, SPECIFY_TO_YEAR};

// Lookup from inside gtest's own templates does not reach operators in this unnamed namespace. The
// tests therefore write EXPECT_TRUE(a == b), where the comparison is resolved in this file, and
// not EXPECT_EQ(a, b).
bool operator==(const voc_date& a, const voc_date& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}
// Compares field by field, so padding bytes play no part. A field missing from this list could
// differ between saved and wanted options without any test failing.
bool operator==(const Tag_Options& a, const Tag_Options& b) {
  return a.tag_LS == b.tag_LS && a.tag_new_voc == b.tag_new_voc && a.tag_date == b.tag_date &&
         a.tag_entrydate == b.tag_entrydate && a.tag_lastdate == b.tag_lastdate && a.LS_from == b.LS_from &&
         a.LS_to == b.LS_to && a.date_from == b.date_from && a.date_to == b.date_to;
}

}  // namespace

// The helpers are static and work on globals: hwndEditVoc for the list, z for the entry last
// appended, tag_options for the conditions in use and lexitorium_options.to for the saved default.
// The usual order is fill(), perhaps mark(), a handler registered with the Driver, then search()
// or specify(), and marks() at the end.
class Marking : public testing_common::WithFrame {
 protected:
  // As a member it is bound before SetUp runs and released only after TearDown, so the template is
  // there when WinLoadDlg asks for it and as long as the window exists.
  testing_common::Bound editorTemplate_{RT_DIALOG, kEditorId, &kEditor};

  void SetUp() override {
    WithFrame::SetUp();
    // Several tests overwrite lexitorium_options.to. Loading the standard options again gives each
    // test the built-in default that the expected hits and check boxes are based on.
    Load_Std_Options();
    // Also a global that outlives a test. Cleared, it cannot pass on the conditions of the test
    // before.
    tag_options = Tag_Options{};
    hwndEditVoc = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kEditorId, nullptr);
    // A fatal failure in SetUp makes gtest skip the body of the test, which would otherwise work
    // on a null handle.
    ASSERT_NE(hwndEditVoc, 0u);
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the window goes first, then the frame set up before
    // it.
    WinDestroyWindow(hwndEditVoc);
    // The global would otherwise keep the handle of a destroyed window.
    hwndEditVoc = 0;
    WithFrame::TearDown();
  }

  // Appends the entries and shows one row per entry, as the list editor does.
  template <std::size_t N>
  static void fill(const Entry (&entries)[N]) {
    // Entries are appended and rows inserted at the end in the same order, so on an empty list row
    // i shows entries[i]. The expected row numbers of all tests rest on this.
    for (const Entry& e : entries) {
      const auto& t = e.texts;
      // ASSERT_NE returns from fill() only. The failure is recorded, but the calling test goes on
      // with the rows inserted so far.
      ASSERT_NE(testing_common::AppendEntry({.foreign1 = t[0], .foreign2 = t[1], .trans1 = t[2], .trans2 = t[3],
                                             .trans3 = t[4], .trans4 = t[5], .ls = e.ls, .input = e.input,
                                             .last = e.last_repeat, .status = 22}),
                nullptr);
      // Takes the row text from z and not from e, which relies on z pointing to the entry just
      // appended.
      WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(z->fremd_vok_1));
    }
  }

  static Dialog editor() { return Dialog(hwndEditVoc); }
  // The comparison of two Rows depends on their order, so expected rows are written in ascending
  // order, as the list is read from top to bottom.
  static Rows marks() { return editor().selection(EDITVOC_LIST); }
  // Marks these rows by hand, and no others.
  static void mark(std::initializer_list<int> rows) {
    // LIT_NONE takes the selection off every row. Without this, earlier marks would stay beside
    // the new ones.
    WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
    Dialog e = editor();
    e.selectRows(EDITVOC_LIST, rows);
  }

  // As the list editor opens them: the search in three steps, the marking by
  // conditions with WinDlgBox.
  static ULONG search() {
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndEditVoc, Search_Voc_DlgProc, 0, DLG_SEARCH, nullptr);
    EXPECT_NE(dlg, 0u);
    // Runs the modal loop and returns only when the dialog has been dismissed. The handler must
    // therefore be registered with the Driver beforehand, and it has to close the dialog before it
    // ends.
    const ULONG result = WinProcessDlg(dlg);
    // Dismissing a dialog ends its loop and hides it but does not destroy the window. After
    // WinLoadDlg and WinProcessDlg that is left to the caller.
    WinDestroyWindow(dlg);
    return result;
  }
  // WinDlgBox loads, runs and destroys the dialog in one call and returns the value it was
  // dismissed with. As in search(), the handler has to be registered first.
  static ULONG specify() { return WinDlgBox(HWND_DESKTOP, hwndEditVoc, Specify_Tag_DlgProc, 0, DLG_SPECIFY, nullptr); }

  // Sets the check boxes, radio button and fields as the user would, the
  // check box of each range before its fields.
  static void set(Dialog& d, const Conditions& c) {
    // Each check box is set to the wanted state, not merely switched on. The built-in default
    // opens with SPECIFY_NEW checked, so a case such as stages 3 to 5 has to take it off or it
    // would also demand entries not yet asked.
    d.check(SPECIFY_NEW, c.new_voc);
    d.check(SPECIFY_LS, c.stage);
    d.check(SPECIFY_DATE, c.date);
    // The fields are disabled while their condition is off, so a user could not type there. Texts
    // given for a condition that is off are ignored.
    if (c.stage) {
      for (auto [id, text] : {std::pair{SPECIFY_LS_FROM, c.ls_from}, {SPECIFY_LS_TO, c.ls_to}}) {
        // The field may show a number from the saved default, and typing would add to it. With an
        // empty text the field stays empty, which the dialog reads as 0.
        d.clear(id);
        d.type(id, text);
      }
    }
    if (c.date) {
      if (c.radio) d.check(c.radio);
      // ids and texts run in parallel, so item i of one belongs to item i of the other.
      const USHORT ids[] = {SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR,
                            SPECIFY_TO_DAY,   SPECIFY_TO_MONTH,   SPECIFY_TO_YEAR};
      const char* texts[] = {c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]};
      for (int i = 0; i < 6; ++i) {
        d.clear(ids[i]);
        d.type(ids[i], texts[i]);
      }
    }
  }
};

// ---- Search -----------------------------------------------------------------

const Entry kWords[] = {
    {{"casa", "", "Haus", "Gebäude"_cp}},                          // 0
    {{"autobús"_cp, "", "Bus"}},                                   // 1
    {{"autocar", "", "BUS"}},                                      // 2
    {{"buenos días"_cp, "", "guten Tag"}},                         // 3: blanks
    {{"gato", "", "Katze", "", "", "Tiger im Haus"}},              // 4: "Haus" and a blank in trans_4 only
    {{"coche", "auto", "Wagen", "Pkw", "Kraftfahrzeug", "Karre"}},  // 5: a word in each text
    {{"perro", "", "Hund"}},                                       // 6
};

TEST_F(Marking, SearchMarksEveryEntryHoldingTheTextCaseSensitively) {
  // The hits show that all six texts of an entry are searched for a part of a word and that upper
  // and lower case differ: "us" finds Haus and Bus but not BUS, nor autobús, whose ú is another
  // character. "ä" is typed as UTF-8 and has to find the code page 850 text Gebäude.
  fill(kWords);
  struct {
    const char* typed;  // UTF-8
    Rows hits;
  } cases[] = {
      {"us", {0, 1, 4}},      // Haus, Bus and Haus in trans_4; not BUS
      {"BUS", {2}},
      {"Haus", {0, 4}},
      {" ", {3, 4}},          // a single blank is a text like any other
      {"auto", {1, 2, 5}},    // inside the first foreign form, and the whole second one
      {"Pkw", {5}},           // trans_2
      {"Kraft", {5}},         // trans_3
      {"Karre", {5}},         // trans_4
      {"a", {0, 1, 2, 3, 4, 5}},  // found in several texts of an entry, counted once
      {"ä", {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Row 6 is a hit in none of the cases, so if the search merely added its hits, this mark would
    // survive and fail the comparison.
    mark({2, 6});  // marks by hand, replaced by the hits
    // A new Driver for each case starts with no recorded boxes, so exactly one box is expected
    // each time.
    Driver driver;
    // Kept outside the handler because the owner of the box is compared after search() has
    // destroyed the dialog. By then only the value of the handle is used.
    HWND dialog = 0;
    driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
      dialog = d.hwnd();
      d.type(SEARCH_TEXT, c.typed);
      d.click(SEARCH_START);
      EXPECT_TRUE(d.dismissed());
    });
    EXPECT_EQ(search(), 1u);
    EXPECT_EQ(marks(), c.hits);
    ASSERT_EQ(driver.boxes().size(), 1u);
    const auto& box = driver.boxes()[0];
    // Counts entries, not places where the text was found: "a" occurs in several texts of row 5
    // and still gives "Gefunden: 6" for rows 0 to 5.
    EXPECT_EQ(box.text, "Gefunden: " + std::to_string(c.hits.size()));
    EXPECT_EQ(box.title, "Suchergebnis");
    EXPECT_EQ(box.style, kInfoStyle);
    EXPECT_EQ(box.id, ID_MESSAGEBOX);
    EXPECT_EQ(box.owner, dialog);
  }
}

TEST_F(Marking, SearchOpensWithTheFocusInItsFieldAndWorksByKeyboard) {
  fill(kWords);
  Driver driver;
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    EXPECT_EQ(d.focused(), SEARCH_TEXT);
    // The limit is tested both as a setting and in effect: of 45 typed characters, 39 stay.
    EXPECT_EQ(d.textLimit(SEARCH_TEXT), 39);
    d.type(SEARCH_TEXT, std::string(45, 'x'));
    EXPECT_EQ(d.text(SEARCH_TEXT), std::string(39, 'x'));
    d.clear(SEARCH_TEXT);
    d.type(SEARCH_TEXT, "Hund");
    d.press(Key::Enter);
    EXPECT_TRUE(d.dismissed());
  });
  search();
  EXPECT_EQ(marks(), Rows{6});

  // Registered again for the second opening. The driver is the same, so its boxes add up to two by
  // the end of the test.
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    d.type(SEARCH_TEXT, "Wagen");
    d.press("Alt+S");
    EXPECT_TRUE(d.dismissed());
  });
  search();
  EXPECT_EQ(marks(), Rows{5});
  EXPECT_EQ(driver.boxes().size(), 2u);
}

TEST_F(Marking, SearchWithoutHitsRemovesTheMarksAndStaysOpen) {
  fill(kWords);
  mark({0, 1, 4});
  Driver driver;
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    d.type(SEARCH_TEXT, "haus");  // Haus is written with a capital
    d.click(SEARCH_START);
    EXPECT_FALSE(d.dismissed());
    // A search without hits still clears the marks, in contrast to an empty text, which leaves
    // them alone, and to the marking by conditions, which keeps them when nothing is found.
    EXPECT_TRUE(marks().empty());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Es konnte kein Datensatz gefunden werden!");
    EXPECT_EQ(driver.boxes()[0].title, "Information");
    EXPECT_EQ(driver.boxes()[0].style, kInfoStyle);
    EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());
    EXPECT_EQ(driver.boxes()[0].id, ID_MESSAGEBOX);

    // The text stays for a correction.
    EXPECT_EQ(d.text(SEARCH_TEXT), "haus");
    // The failed text has to be cleared first, or the field would hold both texts one after the
    // other.
    d.clear(SEARCH_TEXT);
    d.type(SEARCH_TEXT, "Haus");
    d.click(SEARCH_START);
    EXPECT_TRUE(d.dismissed());
  });
  search();
  EXPECT_EQ(marks(), (Rows{0, 4}));
  ASSERT_EQ(driver.boxes().size(), 2u);
  // The driver recorded both boxes in order: index 0 is the failed attempt, index 1 the successful
  // one.
  EXPECT_EQ(driver.boxes()[1].text, "Gefunden: 2");
}

TEST_F(Marking, SearchWithAnEmptyTextKeepsTheMarksAndOnlyAbbrechenCloses) {
  fill(kWords);
  mark({1, 3});
  Driver driver;
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    // An empty text is refused before any marks change. A single blank, by contrast, counts as a
    // text to search for.
    d.click(SEARCH_START);
    EXPECT_FALSE(d.dismissed());
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Kein gültiger Suchtext!"_cp);
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_EQ(driver.boxes()[0].style, kErrorStyle);
    EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());
    EXPECT_EQ(driver.boxes()[0].id, ID_MESSAGEBOX);
    EXPECT_EQ(marks(), (Rows{1, 3}));

    // With a valid text in the field, a search set off by Esc or by the cancel button would change
    // the marks to rows 0, 1 and 4 and show a second box. Rows 1 and 3 and a single box prove that
    // neither does.
    d.type(SEARCH_TEXT, "us");
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    d.click(SEARCH_CANCEL);
    EXPECT_TRUE(d.dismissed());
    // Cancelling yields 1, the same value as a successful search. The result alone does not tell
    // them apart, so the tests look at marks and boxes.
    EXPECT_EQ(d.result(), 1u);
  });
  search();
  EXPECT_EQ(marks(), (Rows{1, 3}));
  EXPECT_EQ(driver.boxes().size(), 1u);

  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    d.press("Alt+A");
    EXPECT_TRUE(d.dismissed());
  });
  search();
  EXPECT_EQ(marks(), (Rows{1, 3}));
}

TEST_F(Marking, SearchOnAnEmptyListFindsNothing) {
  // fill() is not called, so there are neither entries nor rows. A search without hits leaves the
  // dialog open, and the handler has to cancel it for search() to return.
  Driver driver;
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    d.type(SEARCH_TEXT, "a");
    d.click(SEARCH_START);
    EXPECT_FALSE(d.dismissed());
    d.click(SEARCH_CANCEL);
  });
  search();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es konnte kein Datensatz gefunden werden!");
}

// ---- Marking by conditions ------------------------------------------------------

TEST_F(Marking, SpecifyMarksTheEntriesMeetingEveryCheckedCondition) {
  // Checked conditions are joined by "and", and both bounds of a range belong to it. Entry dates
  // from 31.12.2023 to 2.1.2024 take rows 2, 3 and 4, the first and last lying exactly on the
  // bounds. From 16.3.2023 to 20.6.2024, row 1 is a day too early, while row 3 (1.1.2024) counts
  // although its day and month are below 16 and 3: the year decides first. " 2x" and "+3" read as
  // 2 and 3, which takes stages 3 and 2 in rows 1 and 5.
  fill(kStaged);
  struct {
    const char* what;
    Conditions set;
    Rows hits;
  } cases[] = {
      {"nothing checked: every entry", {}, {0, 1, 2, 3, 4, 5, 6}},
      {"the default: never asked", {.new_voc = true}, kNeverAsked},
      {"stages 3 to 5", {.stage = true, .ls_from = "3", .ls_to = "5"}, {1, 2, 3}},
      {"stages 10 to 10", {.stage = true, .ls_from = "10", .ls_to = "10"}, {6}},
      {"entry dates on both bounds",
       {.date = true, .radio = SPECIFY_ENTRYDATE, .from = {"31", "12", "2023"}, .to = {"2", "1", "2024"}},
       {2, 3, 4}},
      {"entry dates across years, months and days",
       {.date = true, .radio = SPECIFY_ENTRYDATE, .from = {"16", "3", "2023"}, .to = {"20", "6", "2024"}},
       {2, 3, 4, 5}},
      {"last query: never-asked entries stay out",
       {.date = true, .radio = SPECIFY_LASTDATE, .from = {"1", "1", "2000"}, .to = {"31", "12", "2099"}},
       {1, 3, 5, 6}},
      {"last query on both bounds",
       {.date = true, .radio = SPECIFY_LASTDATE, .from = {"1", "1", "2024"}, .to = {"31", "1", "2024"}},
       {3, 6}},
      {"a date without a radio button: no date condition",
       {.date = true, .from = {"1", "1", "2030"}, .to = {"1", "1", "2030"}},
       {0, 1, 2, 3, 4, 5, 6}},
      {"never asked, stages 1 to 4 and entered in 2023",
       {.new_voc = true,
        .stage = true,
        .date = true,
        .radio = SPECIFY_ENTRYDATE,
        .ls_from = "1",
        .ls_to = "4",
        .from = {"1", "1", "2023"},
        .to = {"31", "12", "2023"}},
       {0, 2}},
      {"numbers read as atoi reads them", {.stage = true, .ls_from = " 2x", .ls_to = "+3"}, {1, 5}},
      {"an upper bound typed as -1 is 65535", {.stage = true, .ls_from = "5", .ls_to = "-1"}, {3, 4, 6}},
      {"only the first four characters count",
       {.date = true, .radio = SPECIFY_ENTRYDATE, .from = {"0001", "01", "2023"}, .to = {"1", "1", "20245"}},
       {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Marking by conditions adds to the selection, so the hits of the previous case would
    // otherwise be counted among those of this one.
    WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
    Driver driver;
    HWND dialog = 0;
    driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
      dialog = d.hwnd();
      set(d, c.set);
      d.click(SPECIFY_OK);
      EXPECT_TRUE(d.dismissed());
      // Read inside the handler, before the dialog is gone. specify() must then hand the same
      // value to its caller.
      EXPECT_EQ(d.result(), 1u);
    });
    EXPECT_EQ(specify(), 1u);
    EXPECT_EQ(marks(), c.hits);
    ASSERT_EQ(driver.boxes().size(), 1u);
    const auto& box = driver.boxes()[0];
    EXPECT_EQ(box.text, "Gefunden: " + std::to_string(c.hits.size()));
    // The same title as when nothing is found, unlike the search, which heads its hits with
    // "Suchergebnis".
    EXPECT_EQ(box.title, "Information");
    EXPECT_EQ(box.style, kInfoStyle);
    EXPECT_EQ(box.id, ID_MESSAGEBOX);
    EXPECT_EQ(box.owner, dialog);
  }
}

TEST_F(Marking, SpecifyFindingNothingSaysSoAndStaysOpen) {
  // Each case leaves an empty set for its own reason. Empty fields mean 0 to 0, and the lowest
  // stage in kStaged is 1. A lower bound of -1 becomes 65535, far above the upper bound 10. An
  // entry not yet asked carries a date in year 1, so it cannot lie in a range within 2024.
  // Reversed bounds are neither swapped nor refused.
  fill(kStaged);
  struct {
    const char* what;
    Conditions set;
  } cases[] = {
      {"stages 5 to 3", {.stage = true, .ls_from = "5", .ls_to = "3"}},
      {"stage fields left empty: 0 to 0", {.stage = true}},
      {"a lower bound typed as -1 is 65535", {.stage = true, .ls_from = "-1", .ls_to = "10"}},
      {"dates the wrong way round",
       {.date = true, .radio = SPECIFY_ENTRYDATE, .from = {"1", "1", "2025"}, .to = {"1", "1", "2020"}}},
      {"never asked and asked in 2024",
       {.new_voc = true,
        .date = true,
        .radio = SPECIFY_LASTDATE,
        .from = {"1", "1", "2024"},
        .to = {"31", "12", "2024"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // These marks must still be there at the end: marking that finds nothing leaves the selection
    // as it was.
    mark({1, 4});
    Driver driver;
    driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
      set(d, c.set);
      d.click(SPECIFY_OK);
      EXPECT_FALSE(d.dismissed());
      ASSERT_EQ(driver.boxes().size(), 1u);
      EXPECT_EQ(driver.boxes()[0].text, "Es konnte kein Datensatz gefunden werden!");
      EXPECT_EQ(driver.boxes()[0].title, "Information");
      EXPECT_EQ(driver.boxes()[0].style, kInfoStyle);
      EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());
      // Finding nothing keeps the dialog open, so it has to be cancelled or specify() would not
      // return.
      d.click(SPECIFY_CANCEL);
    });
    specify();
    EXPECT_EQ(marks(), (Rows{1, 4}));
  }
}

TEST_F(Marking, SpecifyAddsToTheMarksAndCountsMarkedEntriesAgain) {
  fill(kStaged);
  mark({0, 6});  // a never-asked entry and one asked before
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) { d.press(Key::Enter); });  // the default conditions
  specify();
  EXPECT_EQ(marks(), (Rows{0, 2, 4, 6}));
  ASSERT_EQ(driver.boxes().size(), 1u);
  // The default conditions meet rows 0, 2 and 4. Row 0 was marked already and is counted again,
  // giving 3 where only two marks are new. Row 6 does not meet them, but its mark stays and is not
  // counted.
  EXPECT_EQ(driver.boxes()[0].text, "Gefunden: 3");
}

TEST_F(Marking, SpecifyIgnoresEscAndAbbrechenChangesNothing) {
  fill(kStaged);
  mark({1});
  // A copy taken before the dialog opens, to compare with the saved default afterwards.
  const Tag_Options saved = lexitorium_options.to;
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    set(d, {.stage = true, .ls_from = "1", .ls_to = "10"});
    // Conditions and the request to save them are both set, so cancelling has something to
    // discard: neither the marks nor lexitorium_options.to may change.
    d.check(SPECIFY_SAVE_OPTIONS);
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    d.press("Alt+A");
    EXPECT_TRUE(d.dismissed());
    EXPECT_EQ(d.result(), 1u);
  });
  EXPECT_EQ(specify(), 1u);
  EXPECT_EQ(marks(), Rows{1});
  EXPECT_TRUE(lexitorium_options.to == saved);
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(Marking, SpecifyOpensWithTheSavedDefault) {
  fill(kStaged);
  Driver driver;
  // The built-in default: only "Neue Vokabeln", every range field empty and
  // disabled.
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    EXPECT_TRUE(d.checked(SPECIFY_NEW));
    for (USHORT id : {SPECIFY_LS, SPECIFY_DATE, SPECIFY_ENTRYDATE, SPECIFY_LASTDATE, SPECIFY_SAVE_OPTIONS}) {
      SCOPED_TRACE(id);
      EXPECT_FALSE(d.checked(id));
    }
    // The fields are empty because their conditions are off. A saved 0 in a range that is on
    // appears as "0", as the second opening shows.
    for (USHORT id : kRangeFields) {
      SCOPED_TRACE(id);
      EXPECT_EQ(d.text(id), "");
    }
    // Checked after the opening, the stage range starts empty and reads as
    // 0 to 0.
    d.check(SPECIFY_NEW, false);
    d.check(SPECIFY_LS);
    EXPECT_EQ(d.text(SPECIFY_LS_FROM), "");
    EXPECT_EQ(d.text(SPECIFY_LS_TO), "");
    d.click(SPECIFY_OK);
    EXPECT_FALSE(d.dismissed());
    // OK copies the controls to tag_options even when no entry matches. The values can thus be
    // read here while the dialog is still open.
    EXPECT_EQ(tag_options.tag_LS, 1);
    EXPECT_EQ(tag_options.LS_from, 0);
    EXPECT_EQ(tag_options.LS_to, 0);
    d.click(SPECIFY_CANCEL);
  });
  specify();

  // A saved default with every condition on shows its numbers.
  lexitorium_options.to = {.tag_LS = 1,
                           .tag_new_voc = 0,
                           .tag_date = 1,
                           .tag_entrydate = 0,
                           .tag_lastdate = 1,
                           .LS_from = 2,
                           .LS_to = 9999,
                           .date_from = {7, 8, 1999},
                           .date_to = {0, 12, 2024}};
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    EXPECT_FALSE(d.checked(SPECIFY_NEW));
    EXPECT_TRUE(d.checked(SPECIFY_LS));
    EXPECT_TRUE(d.checked(SPECIFY_DATE));
    EXPECT_FALSE(d.checked(SPECIFY_ENTRYDATE));
    EXPECT_TRUE(d.checked(SPECIFY_LASTDATE));
    EXPECT_FALSE(d.checked(SPECIFY_SAVE_OPTIONS));
    // In the order of kRangeFields. The day 0 of date_to has to appear as "0", not as an empty
    // field.
    const char* shown[] = {"2", "9999", "7", "8", "1999", "0", "12", "2024"};
    for (int i = 0; i < 8; ++i) {
      SCOPED_TRACE(kRangeFields[i]);
      EXPECT_EQ(d.text(kRangeFields[i]), shown[i]);
    }
    // Opening the dialog copies the saved default to tag_options before the user changes anything.
    EXPECT_TRUE(tag_options == lexitorium_options.to);
    d.click(SPECIFY_CANCEL);
  });
  specify();
}

TEST_F(Marking, WithoutOptionenSichernTheNextOpeningShowsTheSavedDefaultAgain) {
  fill(kStaged);
  const Tag_Options saved = lexitorium_options.to;
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    set(d, {.stage = true, .ls_from = "3", .ls_to = "5"});
    d.click(SPECIFY_OK);
    EXPECT_TRUE(d.dismissed());
  });
  specify();
  // After OK, tag_options keeps the conditions just used while the saved default stays unchanged.
  // Only the next opening brings the two together again.
  EXPECT_EQ(tag_options.tag_LS, 1);
  EXPECT_EQ(tag_options.LS_from, 3);
  EXPECT_TRUE(lexitorium_options.to == saved);

  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    EXPECT_TRUE(d.checked(SPECIFY_NEW));
    EXPECT_FALSE(d.checked(SPECIFY_LS));
    EXPECT_EQ(d.text(SPECIFY_LS_FROM), "");
    EXPECT_FALSE(d.enabled(SPECIFY_LS_FROM));
    // The stage range 3 to 5 of the first run has been overwritten by the default. The conditions
    // used last do not carry over unless they are saved.
    EXPECT_TRUE(tag_options == saved);
    d.click(SPECIFY_CANCEL);
  });
  specify();
}

TEST_F(Marking, OptionenSichernMakesTheConditionsTheSavedDefaultAndReachesTheProfile) {
  fill(kStaged);
  // The same conditions as those typed below, as the numbers they should be stored as. One
  // comparison covers both the check boxes as 0 or 1 and the texts as numbers.
  const Tag_Options wanted = {.tag_LS = 1,
                              .tag_new_voc = 0,
                              .tag_date = 1,
                              .tag_entrydate = 1,
                              .tag_lastdate = 0,
                              .LS_from = 3,
                              .LS_to = 5,
                              .date_from = {31, 12, 2023},
                              .date_to = {2, 1, 2024}};
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    set(d, {.stage = true,
            .date = true,
            .radio = SPECIFY_ENTRYDATE,
            .ls_from = "3",
            .ls_to = "5",
            .from = {"31", "12", "2023"},
            .to = {"2", "1", "2024"}});
    d.check(SPECIFY_SAVE_OPTIONS);
    d.click(SPECIFY_OK);
    EXPECT_TRUE(d.dismissed());
  });
  specify();
  // The date range alone meets rows 2, 3 and 4, the stages alone rows 1, 2 and 3. Both together
  // leave 2 and 3.
  EXPECT_EQ(marks(), (Rows{2, 3}));
  EXPECT_TRUE(lexitorium_options.to == wanted);

  // The next opening shows them, with "Optionen sichern" unchecked again.
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    EXPECT_FALSE(d.checked(SPECIFY_NEW));
    EXPECT_TRUE(d.checked(SPECIFY_LS));
    EXPECT_TRUE(d.checked(SPECIFY_DATE));
    EXPECT_TRUE(d.checked(SPECIFY_ENTRYDATE));
    EXPECT_FALSE(d.checked(SPECIFY_LASTDATE));
    EXPECT_FALSE(d.checked(SPECIFY_SAVE_OPTIONS));
    EXPECT_EQ(d.text(SPECIFY_LS_TO), "5");
    EXPECT_EQ(d.text(SPECIFY_FROM_YEAR), "2023");
    EXPECT_EQ(d.text(SPECIFY_TO_DAY), "2");
    d.click(SPECIFY_CANCEL);
  });
  specify();

  // The profile gets them at the next Write_Options.
  ASSERT_EQ(Write_Options(0), 0);
  // Wipes the options in memory, so equality after Read_Options can only come from what
  // Write_Options stored.
  lexitorium_options = LEXITORIUM_OPTIONS{};
  ASSERT_EQ(Read_Options(0), OPTIONS_READ);
  EXPECT_TRUE(lexitorium_options.to == wanted);
  // A relative path: the profile is expected in the current directory.
  EXPECT_TRUE(fs::exists("LEXITO.INI"));
}

TEST_F(Marking, OptionenSichernSavesEvenWhenNothingIsFound) {
  fill(kStaged);
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    set(d, {.stage = true, .ls_from = "5", .ls_to = "3"});
    // Saving does not depend on hits. The range 5 to 3 meets no entry and is stored as typed, and
    // the cancelling that follows does not take it back.
    d.check(SPECIFY_SAVE_OPTIONS);
    d.click(SPECIFY_OK);
    EXPECT_FALSE(d.dismissed());
    d.click(SPECIFY_CANCEL);
  });
  specify();
  EXPECT_EQ(lexitorium_options.to.tag_LS, 1);
  EXPECT_EQ(lexitorium_options.to.tag_new_voc, 0);
  EXPECT_EQ(lexitorium_options.to.LS_from, 5);
  EXPECT_EQ(lexitorium_options.to.LS_to, 3);
  EXPECT_TRUE(marks().empty());
}

TEST_F(Marking, TheRangeControlsFollowTheirCheckBoxes) {
  fill(kStaged);
  // Checks all three groups after each step, so a check box that also switches the other range or
  // a label is noticed. The traces name the control, since the loops share one line for many ids.
  auto expectEnabled = [](const Dialog& d, bool date, bool stage) {
    for (USHORT id : kDateControls) {
      SCOPED_TRACE(testing::Message() << "date control " << id);
      EXPECT_EQ(d.enabled(id), date);
    }
    for (USHORT id : kStageControls) {
      SCOPED_TRACE(testing::Message() << "stage control " << id);
      EXPECT_EQ(d.enabled(id), stage);
    }
    for (USHORT id : kLabels) {
      SCOPED_TRACE(testing::Message() << "label " << id);
      EXPECT_TRUE(d.enabled(id));
    }
  };
  Driver driver;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    expectEnabled(d, false, false);
    d.check(SPECIFY_DATE);
    expectEnabled(d, true, false);
    d.check(SPECIFY_LS);
    expectEnabled(d, true, true);
    d.check(SPECIFY_DATE, false);
    expectEnabled(d, false, true);
    // By keyboard: Space on the focused check box.
    d.focus(SPECIFY_LS);
    // Switching by keyboard must update the fields just as a click does.
    d.press(Key::Space);
    EXPECT_FALSE(d.checked(SPECIFY_LS));
    expectEnabled(d, false, false);
    d.click(SPECIFY_CANCEL);
  });
  specify();

  // Both conditions come from the saved default here, so the ranges must be enabled on opening,
  // without a click on a check box.
  lexitorium_options.to.tag_date = 1;
  lexitorium_options.to.tag_LS = 1;
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    expectEnabled(d, true, true);
    d.check(SPECIFY_LS, false);
    expectEnabled(d, true, false);
    d.click(SPECIFY_CANCEL);
  });
  specify();
}

TEST_F(Marking, EachDialogShowsItsHelpPanelAndStaysOpen) {
  // Declared before the Driver and alive until the end of the test, so both dialogs run while the
  // help is set up.
  testing_common::ProgramHelp help;

  Driver driver;
  auto expectPanel = [&](Dialog& d, USHORT helpButton, ULONG panel) {
    d.click(helpButton);
    HELPVIEW view;
    // Returns from this helper only, so the handler still goes on to cancel the dialog and the
    // modal call can end.
    ASSERT_TRUE(WinQueryHelpView(hHelp, &view));
    EXPECT_TRUE(view.fVisible);
    EXPECT_EQ(view.idPanel, panel);
    EXPECT_FALSE(d.dismissed());
  };
  driver.onDialog(DLG_SEARCH, [&](Dialog& d) {
    // The two dialogs expect different panels, so a help button that opened the other dialog's
    // panel would fail here or below.
    expectPanel(d, SEARCH_HELP, 20012);
    d.click(SEARCH_CANCEL);
  });
  search();
  driver.onDialog(DLG_SPECIFY, [&](Dialog& d) {
    expectPanel(d, SPECIFY_HELP, 20015);
    d.click(SPECIFY_CANCEL);
  });
  specify();
  // Showing help must not bring up a message box in either dialog.
  EXPECT_TRUE(driver.boxes().empty());

}
