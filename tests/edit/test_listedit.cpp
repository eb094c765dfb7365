// The list editor (dialog 1400) and the change dialog (dialog 1500), driven
// as a user would, on a list built in memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/listcheck.h"
#include "tests/common/programhelp.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using testing_common::ExpectWellFormed;
using testing_common::ListWords;

namespace {

// Box styles are compared as whole values, so a flag too many fails a test as well as one too few.
const ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;
const ULONG kWarning = MB_OK | MB_WARNING | MB_MOVEABLE;
const ULONG kConfirm = MB_OKCANCEL | MB_WARNING | MB_MOVEABLE;
// The answer of both the change and the delete command when no row is marked.
const char* const kMarkFirst = "Bitte markieren Sie zuerst einen Datensatz!";

// The list box as it stands on screen. It can differ from the record list, which ListWords reads,
// until the rows are built anew.
std::vector<std::string> rows(const Dialog& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.rowCount(EDITVOC_LIST); ++i) out.push_back(d.row(EDITVOC_LIST, i));
  return out;
}

// The first foreign form as a row shows it (characters 17 to 46, without the
// blanks that fill the column).
std::string word_of(const std::string& row) {
  // Sixteen characters come first: two for the stage, two blanks, ten for the date and two blanks.
  // A row too short for the whole column gives an empty word, where substr could throw.
  std::string w = row.size() >= 46 ? row.substr(16, 30) : std::string();
  while (!w.empty() && w.back() == ' ') w.pop_back();
  return w;
}

// Words of up to 28 characters come back whole; a longer one would come back as its first 28 and
// "->", so tests that compare with ListWords use short words.
std::vector<std::string> row_words(const Dialog& d) {
  std::vector<std::string> out;
  for (const std::string& r : rows(d)) out.push_back(word_of(r));
  return out;
}

}  // namespace

// An open file with a list in memory, and a frame that logs status texts.
class ListEditor : public testing_common::WithFrame {
 protected:
  // The base comes first, as it makes the folder, the frame and the pool that the tests use.
  // Edit_Vocabulary refuses to open without an active file, hence is_file_active. hHelp is 0 until
  // a test makes a ProgramHelp.
  void SetUp() override {
    WithFrame::SetUp();
    is_file_active = 1;
    voc_position = 1;
    hHelp = 0;
    Load_Std_Options();
  }
  void TearDown() override {
    is_file_active = 0;
    WithFrame::TearDown();
  }

  // Appends an entry as the new-entries dialog does; every byte not set is 0.
  static vocrecord* add(const char* foreign, const char* trans = "", SHORT ls = 1, voc_date input = {1, 1, 2000},
                        voc_date last = {1, 1, 1}, LONG repeat = 0, LONG right = 0) {
    // There is no parameter for the wrong answers: repeat_false stays 0, and a test that needs
    // another value sets it in the returned record.
    return testing_common::AppendEntry({.foreign1 = foreign,
                                        .trans1 = trans,
                                        .ls = ls,
                                        .input = input,
                                        .last = last,
                                        .repeat = repeat,
                                        .right = right,
                                        .status = 22});
  }
  static void add_words(std::initializer_list<const char*> list) {
    for (const char* w : list) add(w);
  }
  // Counts from 1, as voc_position does. The position must not exceed voc_index: beyond it the
  // walk ends on the sentinel, which is linked to itself.
  static vocrecord* at(LONG position) {
    vocrecord* r = head;
    for (LONG i = 1; i < position; ++i) r = r->next;
    return r;
  }

  // Runs command 210 with this script for the list editor.
  static void edit(Driver& driver, pmtest::Script script) {
    // The script must be queued before the call, because the dialog runs modally inside
    // Edit_Vocabulary and is gone when that returns. So whatever a script captures by reference
    // only has to live as long as this function's caller.
    driver.onDialog(DLG_EDITVOC, std::move(script));
    EXPECT_EQ(Edit_Vocabulary(), 0);
    driver.flush();
  }
};

// ---- Templates -------------------------------------------------------------------

namespace {

// Gives nullptr when no dialog of this id is bound, which the tests assert against before they
// read the template.
const DlgTemplate* template_of(USHORT id) {
  const void* data = nullptr;
  if (DosGetResource(0, RT_DIALOG, id, &data) != NO_ERROR) return nullptr;
  return static_cast<const DlgTemplate*>(data);
}

// Linear search for the first control of this id. The tests use the result unchecked, so ask only
// for ids that the template has.
const DlgControl* control_of(const DlgTemplate* t, USHORT id) {
  for (std::size_t i = 0; i < t->count; ++i)
    if (t->controls[i].id == id) return &t->controls[i];
  return nullptr;
}

}  // namespace

// The order is checked as well as the set of ids, since in Presentation Manager the order of the
// controls in a template is also the order in which the keyboard walks through them.
TEST(EditTemplates, ListEditorHasItsControlsInOrder) {
  const DlgTemplate* t = template_of(DLG_EDITVOC);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Vokabeln bearbeiten");
  EXPECT_EQ(t->cx, 455);
  EXPECT_EQ(t->cy, 228);
  std::vector<USHORT> ids;
  for (std::size_t i = 0; i < t->count; ++i) ids.push_back(t->controls[i].id);
  EXPECT_EQ(ids, (std::vector<USHORT>{1423, 1424, 1425, 1401, 1402, 1403, 1404, 1405, 1406, 1407,
                                      1408, 1418, 1415, 1426, 1409, 1410, 1411, 1412, 1414, 1413,
                                      1428, 1416, 1417, 1421, 1419, 1420, 1422, 1427, 1429}));
  const DlgControl* list = control_of(t, EDITVOC_LIST);
  EXPECT_EQ(list->kind, CtlKind::ListBox);
  // Masked to the three styles that matter here, so other style bits may be set. Multiple and
  // extended selection let the user mark several rows for deleting, changing and jumping from mark
  // to mark.
  EXPECT_EQ(list->style & (LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL),
            LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL);
  // The columns of a row are lined up with blanks only, which needs a font of fixed width.
  EXPECT_STREQ(list->font, "9.Courier");
  // The sort texts end in a blank and the arrow byte.
  const struct {
    USHORT id;
    const char* text;
  } sorts[] = {{1409, "Alphabetisch \x18"}, {1410, "Lernstatus \x18"},     {1411, "Eingabedatum \x19"},
               {1412, "Wissensstand \x18"}, {1414, "Zul. abgefragt \x18"}, {1413, "\x18=aufsteigend"},
               {1428, "\x19=absteigend"}};
  // Compared byte for byte: \x18 stands for ascending and \x19 for descending, as the two legends
  // 1413 and 1428 say. The entry date alone sorts downwards, newest first. In the legends the
  // escape ends at "=", which is no hex digit; a letter from a to f in its place would be read as
  // part of the escape.
  for (const auto& s : sorts) {
    SCOPED_TRACE(s.id);
    EXPECT_STREQ(control_of(t, s.id)->text, s.text);
  }
  // Every push button is checked, not a fixed list of ids, so a button added later has to carry
  // the style too. Enter and the Delete key work on the list only while it has the focus.
  for (std::size_t i = 0; i < t->count; ++i) {
    const DlgControl& c = t->controls[i];
    if (c.kind != CtlKind::PushButton) continue;
    SCOPED_TRACE(c.id);
    EXPECT_TRUE(c.style & BS_NOPOINTERFOCUS) << "a click takes the focus from the list";
  }
  // With BS_HELP a button sends WM_HELP instead of WM_COMMAND, so the button and F1 end in the
  // same message.
  EXPECT_TRUE(control_of(t, EDITVOC_HELP)->style & BS_HELP);
  EXPECT_EQ(control_of(t, EDITVOC_HELP)->bg, RGB(200, 200, 0));
  EXPECT_EQ(control_of(t, EDITVOC_QUIT)->bg, RGB(130, 142, 210));
  EXPECT_STREQ(control_of(t, EDITVOC_HEADING)->font, "14.Tms Rmn");
}

TEST(EditTemplates, ChangeDialogHasItsControlsInOrder) {
  const DlgTemplate* t = template_of(DLG_CHANGE);
  ASSERT_NE(t, nullptr);
  // The template holds code page 850, while this source is UTF-8; without _cp the umlaut would be
  // two other bytes.
  EXPECT_STREQ(t->title, "Vokabeln ändern"_cp);
  EXPECT_EQ(t->cx, 396);
  EXPECT_EQ(t->cy, 180);
  std::vector<USHORT> ids;
  for (std::size_t i = 0; i < t->count; ++i) ids.push_back(t->controls[i].id);
  EXPECT_EQ(ids, (std::vector<USHORT>{1503, 1504, 1505, 1506, 1501, 1510, 1502, 1507, 1509, 1508, 1530, 1532,
                                      1531, 1549, 1533, 1512, 1511, 1548, 1513, 1514, 1515, 1516, 1517, 1518,
                                      1519, 1520, 1521, 1522, 1523, 1526, 1525, 1527, 1528, 1529, 1534, 1535,
                                      1536, 1537, 1538, 1539, 1541, 1542, 1543, 1544, 1545, 1546, 1547}));
  // "~Speichern und beenden" is the default button, between "<<" and ">>".
  const DlgControl* save = control_of(t, CHANGE_SAVE);
  // The default button is the one that Enter presses from an entry field;
  // SavingReadsEachFieldByItsRule relies on that.
  EXPECT_TRUE(save->style & BS_DEFAULT);
  // Only the order from left to right is fixed, not the coordinates, so the buttons may be moved.
  EXPECT_GT(save->x, control_of(t, CHANGE_PREVIOUS)->x);
  EXPECT_LT(save->x, control_of(t, CHANGE_NEXT)->x);
  EXPECT_TRUE(control_of(t, CHANGE_HELP)->style & BS_HELP);
  // The ten stage buttons are one group, closed by the first date field.
  EXPECT_TRUE(control_of(t, CHANGE_LS_GROUP)->style & WS_GROUP);
  // A WS_GROUP on one of the buttons would begin a second group there, and a stage could then be
  // checked in each of the two.
  for (int stage = 1; stage <= 10; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_EQ(control_of(t, CHANGE_LS(stage))->kind, CtlKind::RadioButton);
    EXPECT_STREQ(control_of(t, CHANGE_LS(stage))->text, std::to_string(stage).c_str());
    EXPECT_FALSE(control_of(t, CHANGE_LS(stage))->style & WS_GROUP);
  }
  EXPECT_TRUE(control_of(t, CHANGE_INPUT_DAY)->style & WS_GROUP);
}

// ---- Command 210 ----------------------------------------------------------------------

TEST_F(ListEditor, CommandAsksForDataFirstThenForAFile) {
  // The second case lacks both entries and file, and so fixes which check comes first: the message
  // about the data wins.
  struct {
    bool entries, active;
    const char* message;  // nullptr: the list editor opens
  } cases[] = {
      {false, true, "Keine Daten zum Bearbeiten vorhanden!"},
      {false, false, "Keine Daten zum Bearbeiten vorhanden!"},
      {true, false, "Es ist keine Datei aktiv!"},
      {true, true, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "entries " << c.entries << ", file active " << c.active);
    // A new pool, so that the entries of one case do not count in the next.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    if (c.entries) add("haus");
    is_file_active = c.active;
    Driver driver;
    // Filled in by the script and used after the run to see that the window is gone.
    HWND editor = 0;
    if (!c.message)
      driver.onDialog(DLG_EDITVOC, [&](Dialog& d) {
        // While the dialog runs, hwndEditVoc holds its handle. The search, conditions and change
        // dialogs opened from it have it as their owner.
        editor = d.hwnd();
        EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndFrame);
        EXPECT_EQ(hwndEditVoc, d.hwnd());
        // The status text came before the dialog.
        EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Vokabeln bearbeiten..."});
        d.click(EDITVOC_QUIT);
        EXPECT_TRUE(d.dismissed());
        EXPECT_EQ(d.result(), 1u);
      });
    // The result is 0 whether the editor ran or the command was refused, so the boxes and status
    // texts have to tell the two apart.
    EXPECT_EQ(Edit_Vocabulary(), 0);
    driver.flush();
    if (c.message) {
      ASSERT_EQ(driver.boxes().size(), 1u);
      EXPECT_EQ(driver.boxes()[0].text, c.message);
      EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
      EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
      // A refused command leaves the status line alone: the text about editing is posted only once
      // both checks have passed.
      EXPECT_TRUE(driver.statusTexts().empty());
    } else {
      EXPECT_TRUE(driver.boxes().empty());
      EXPECT_FALSE(WinIsWindow(hab, editor)) << "the dialog is destroyed after its run";
    }
  }
}

// ---- Rows -------------------------------------------------------------------------------

TEST_F(ListEditor, RowsShowStageDateAndBothTextsInFixedColumns) {
  // The lengths lie around the limit of a column, which is 30 wide. 28 characters fit and are
  // filled up with two blanks; from 29 on the first 28 are shown with "->" behind them. 39 is the
  // most a field can hold.
  const std::string t28 = "abcdefghijklmnopqrstuvwxyzAB";  // 28 characters
  const std::string t29 = t28 + "C";
  const std::string t39 = t29 + "DEFGHIJKLM";
  struct {
    const char* name;
    std::string foreign, trans;
    SHORT ls;
    voc_date input;
    std::string row;
  } cases[] = {
      {"stage 10, 28 and 29 characters", t28, t29, 10, {12, 11, 2023}, "10  12.11.2023  " + t28 + "     " + t28 + "->"},
      {"stage 3 and 5.3.1998",
       "la casa",
       "das Haus",
       3,
       {5, 3, 1998},
       " 3   5. 3.1998  la casa" + std::string(23, ' ') + "   das Haus" + std::string(22, ' ')},
      {"39 characters, empty meaning",
       t39,
       "",
       1,
       {31, 1, 2000},
       " 1  31. 1.2000  " + t28 + "->   " + std::string(30, ' ')},
      {"umlauts count as one character",
       "Bär"_cp,
       "Äpfel und Öl"_cp,
       7,
       {1, 10, 1999},
       " 7   1.10.1999  " + std::string("Bär"_cp) + std::string(27, ' ') + "   " + std::string("Äpfel und Öl"_cp) +
           std::string(18, ' ')},
  };
  // The entries are added in the order of the cases, so row i belongs to case i.
  for (const auto& c : cases) add(c.foreign.c_str(), c.trans.c_str(), c.ls, c.input);

  Driver driver;
  edit(driver, [&](Dialog& d) {
    // An ASSERT inside a script returns from the script only; the test goes on behind edit().
    ASSERT_EQ(d.rowCount(EDITVOC_LIST), 4);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(cases[i].name);
      EXPECT_EQ(d.row(EDITVOC_LIST, i), cases[i].row);
      // 16 characters up to the first text, 30 for it, 3 blanks and 30 for the second make 79. In
      // code page 850 an umlaut is one byte, so bytes and characters agree.
      EXPECT_EQ(d.row(EDITVOC_LIST, i).size(), 79u);
    }
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "4");
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
    for (USHORT sort : {EDITVOC_SORT_AL, EDITVOC_SORT_LS, EDITVOC_SORT_ED, EDITVOC_SORT_WI, EDITVOC_SORT_LD})
      EXPECT_FALSE(d.checked(sort)) << "no sort button is checked at the start";
    // The fixed-width font that lines up the columns.
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    // Goes past the driver to the Qt widget, as the point is the font really in use for the
    // template's "9.Courier".
    auto* list = QApplication::activeWindow()->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->font().family(), "Liberation Mono");
    EXPECT_EQ(d.focused(), EDITVOC_LIST);
    d.press(Key::Esc);
    EXPECT_TRUE(d.dismissed());
  });
}

TEST_F(ListEditor, GesamtFollowsTheRowsAndUpdateShowsChangedEntries) {
  add_words({"eins", "zwei", "drei"});
  Driver driver;
  // Queued ahead for the confirmation that the delete further down asks.
  driver.answer(MBID_OK);
  edit(driver, [&](Dialog& d) {
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "3");
    // What the user types into "Gesamt" changes nothing.
    d.clear(EDITVOC_TOTAL);
    // The row count is taken from the list box, which must not follow the typed text. The update
    // below then replaces the 99 with the real count.
    d.type(EDITVOC_TOTAL, "99");
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 3);

    // A changed or added entry shows only after "~Update", which drops the marks.
    std::strcpy(head->fremd_vok_1, "uno");
    // Changes the records behind the dialog's back: four entries now stand against three rows
    // until the update. The mark set next is there to show that the update drops it.
    add("vier");
    d.clickRow(EDITVOC_LIST, 0);
    EXPECT_EQ(row_words(d), (std::vector<std::string>{"eins", "zwei", "drei"}));
    d.click(EDITVOC_UPDATE);
    EXPECT_EQ(row_words(d), (std::vector<std::string>{"uno", "zwei", "drei", "vier"}));
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "4");
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());

    // Row 1 is zwei in the updated order. The total has to go down with the delete itself, without
    // another update.
    d.clickRow(EDITVOC_LIST, 1);
    d.click(EDITVOC_DELETE);
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "3");
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 3);
    d.click(EDITVOC_QUIT);
  });
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"uno", "drei", "vier"}));
}

// ---- Marking ----------------------------------------------------------------------------

TEST_F(ListEditor, MarkAndUnmarkAllButtonsKeepTheFocusInTheList) {
  // The focus is checked after each click because the buttons have to leave it in the list, so
  // that the keys for the marked rows go on working.
  add_words({"a", "b", "c", "d"});
  Driver driver;
  edit(driver, [&](Dialog& d) {
    d.click(EDITVOC_MARK);
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(d.focused(), EDITVOC_LIST);
    d.click(EDITVOC_UNMARK);
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
    EXPECT_EQ(d.focused(), EDITVOC_LIST);
    // The same by their mnemonics.
    d.press("Alt+M");
    EXPECT_EQ(d.selection(EDITVOC_LIST).size(), 4u);
    d.press("Alt+A");
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
    d.press("Alt+B");
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ListEditor, SearchReplacesAndConditionsAddMarks) {
  // The digit in each word decides what the search finds: "2" is in rows 1 and 3. Only e3 has
  // stage 3; the others have stage 1 from add().
  add_words({"a1", "b2", "c1", "d2"});
  add("e3", "", 3);
  Driver driver;
  // Known only once the editor runs. The scripts below are queued earlier but capture it by
  // reference, so they compare with the value it has when they run.
  HWND editor = 0;
  // Each runs modally with the list editor as its owner and reaches its list.
  auto owned_by_the_editor = [&](Dialog& s) {
    EXPECT_EQ(WinQueryWindow(s.hwnd(), QW_OWNER), editor);
    EXPECT_EQ(hwndEditVoc, editor);
  };
  driver.onDialog(DLG_SEARCH, [&](Dialog& s) {
    owned_by_the_editor(s);
    s.type(SEARCH_TEXT, "2");
    s.click(SEARCH_START);
  });
  driver.onDialog(DLG_SPECIFY, [&](Dialog& s) {
    owned_by_the_editor(s);
    // With this condition off, the range from stage 3 to stage 3 decides, and it fits row 4 alone.
    s.check(SPECIFY_NEW, false);
    s.check(SPECIFY_LS);
    s.type(SPECIFY_LS_FROM, "3");
    s.type(SPECIFY_LS_TO, "3");
    s.click(SPECIFY_OK);
  });
  // One script for each further way to open the dialog below: the right click on the dialog, the
  // one on the list, and Alt+P. Each cancels, so none may change the marks.
  for (int i = 0; i < 3; ++i)
    driver.onDialog(DLG_SPECIFY, [&](Dialog& s) {
      owned_by_the_editor(s);
      s.click(SPECIFY_CANCEL);
    });
  edit(driver, [&](Dialog& d) {
    editor = d.hwnd();
    d.clickRow(EDITVOC_LIST, 0);
    d.click(EDITVOC_SEARCH);
    // The mark on row 0 is gone, as a search starts from a clean list; the conditions after it
    // keep rows 1 and 3 and add row 4.
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{1, 3}));

    d.click(EDITVOC_SPECIFY);
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{1, 3, 4}));
    // Mouse button 2 on the dialog and on the list open it as well; the
    // click on the list leaves the marks alone.
    d.rightClick(0);
    d.rightClick(EDITVOC_LIST);
    d.press("Alt+P");
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{1, 3, 4}));
    EXPECT_FALSE(d.dismissed());
    d.click(EDITVOC_QUIT);
  });
  // Two boxes for five dialogs: a cancelled one reports no count.
  ASSERT_EQ(driver.boxes().size(), 2u);
  EXPECT_EQ(driver.boxes()[0].text, "Gefunden: 2");
  EXPECT_EQ(driver.boxes()[1].text, "Gefunden: 1");
}

// ---- Deleting -----------------------------------------------------------------------------

TEST_F(ListEditor, DeletesExactlyTheMarkedEntriesAfterConfirmation) {
  add_words({"w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9"});
  Driver driver;
  // Answers are used up in the order they were queued: the first delete is cancelled, the second
  // confirmed.
  driver.answer(MBID_CANCEL);
  driver.answer(MBID_OK);
  edit(driver, [&](Dialog& d) {
    d.selectRows(EDITVOC_LIST, {1, 4});
    d.click(EDITVOC_DELETE);
    // Cancel: nothing deleted, the marks stay.
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Dieser Schritt kann nicht mehr rückgängig gemacht werden!"_cp);
    EXPECT_EQ(driver.boxes()[0].title, "Löschen von Vokabeln"_cp);
    EXPECT_EQ(driver.boxes()[0].style, kConfirm);
    EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());
    EXPECT_EQ(driver.boxes()[0].id, ID_MESSAGEBOX);
    EXPECT_EQ(voc_index, 10);
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 10);
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{1, 4}));
    EXPECT_TRUE(driver.statusTexts().size() == 1u) << "only the opening text";

    // No rows are marked again here. The second delete works on the marks that survived the
    // cancel.
    d.click(EDITVOC_DELETE);
    EXPECT_EQ(driver.boxes().size(), 2u);
    const std::vector<std::string> left = {"w0", "w2", "w3", "w5", "w6", "w7", "w8", "w9"};
    EXPECT_EQ(row_words(d), left);
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "8");
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
    EXPECT_EQ(driver.statusTexts().back(), "Vokabel(n) wurden gelöscht"_cp);
    EXPECT_FALSE(d.dismissed());
    d.click(EDITVOC_QUIT);
  });
  // The rows were checked inside the dialog; this checks the records, which must have been
  // unlinked in the same way and counted down in voc_index.
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"w0", "w2", "w3", "w5", "w6", "w7", "w8", "w9"}));
  EXPECT_EQ(voc_index, 8);
  ExpectWellFormed();
}

TEST_F(ListEditor, DeletingTheLastEntriesMovesTheAppendCursor) {
  // Both ends of the list are deleted at once: head has to move from a to b, and z from d to c.
  add_words({"a", "b", "c", "d"});
  Driver driver;
  driver.answer(MBID_OK);
  edit(driver, [&](Dialog& d) {
    d.selectRows(EDITVOC_LIST, {0, 3});
    d.click(EDITVOC_DELETE);
    d.click(EDITVOC_QUIT);
  });
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"b", "c"}));
  ExpectWellFormed();
  // New entries are linked behind z. Were it still on the deleted d, e would not be reachable from
  // head.
  add("e");
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"b", "c", "e"}));
}

TEST_F(ListEditor, ReleasingTheDeleteKeyDeletesTheMarkedEntries) {
  add_words({"a", "b", "c"});
  Driver driver;
  // A single answer, for the single question that one stroke of the key may ask. Acting on both
  // the press and the release would bring a second box.
  driver.answer(MBID_OK);
  edit(driver, [&](Dialog& d) {
    d.clickRow(EDITVOC_LIST, 1);
    d.press(Key::Delete, EDITVOC_LIST);
    EXPECT_EQ(driver.boxes().size(), 1u) << "one confirmation for press and release";
    EXPECT_EQ(row_words(d), (std::vector<std::string>{"a", "c"}));
    // With nothing marked the key only says so.
    d.press(Key::Delete, EDITVOC_LIST);
    // The first row's deletion also dropped its mark, so the second stroke finds none and must not
    // ask for confirmation.
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].text, kMarkFirst);
    EXPECT_EQ(driver.boxes()[1].style, kInformation);
    EXPECT_FALSE(d.dismissed());
    d.click(EDITVOC_QUIT);
  });
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(ListEditor, DeletingEverythingLeavesAnEmptyListAndTheDialogOpen) {
  add_words({"a", "b", "c"});
  Driver driver;
  driver.answer(MBID_OK);
  edit(driver, [&](Dialog& d) {
    d.click(EDITVOC_MARK);
    d.click(EDITVOC_DELETE);
    // The count must reach 0 exactly, since AppendRecord goes by it when it decides between a new
    // list and an append.
    EXPECT_EQ(voc_index, 0);
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 0);
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "0");
    EXPECT_FALSE(d.dismissed());
    // Nothing left to mark, change or delete; update and sort find nothing.
    d.click(EDITVOC_MARK);
    EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
    d.click(EDITVOC_CHANGE);
    d.click(EDITVOC_DELETE);
    d.click(EDITVOC_UPDATE);
    d.click(EDITVOC_SORT_AL);
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 0);
    EXPECT_EQ(d.text(EDITVOC_TOTAL), "0");
    d.click(EDITVOC_QUIT);
  });
  // Box 0 is the confirmation; change and delete on the empty list add one each, while marking,
  // updating and sorting stay silent.
  ASSERT_EQ(driver.boxes().size(), 3u);
  EXPECT_EQ(driver.boxes()[1].text, kMarkFirst);
  EXPECT_EQ(driver.boxes()[2].text, kMarkFirst);
  EXPECT_EQ(voc_index, 0);
  // The next new entry starts a new list.
  add("neu");
  EXPECT_EQ(ListWords(), std::vector<std::string>{"neu"});
  ExpectWellFormed();
}

// ---- Sorting ------------------------------------------------------------------------------

TEST_F(ListEditor, EachSortButtonSortsStablyAndDropsTheMarks) {
  // In code page 850 the byte of this letter lies above the ASCII letters, and the alphabetical
  // order goes by that: the word comes behind Zebra, not beside apfel.
  const std::string ae = "ähnlich"_cp;
  // Each order has ties, which must keep the order of entry. Alphabetically, case does not count,
  // so apfel stays before Apfel. By knowledge the share of right answers counts: apfel 0 of 0 and
  // Apfel 0 of 4 come first, then Zebra 1 of 4, birne 5 of 10, Birne 2 of 3 and last the word with
  // 2 of 2. By entry date the newest comes first.
  struct {
    USHORT button;
    const char* status;
    std::vector<std::string> order;
  } cases[] = {
      {EDITVOC_SORT_AL, "Alphabetisch sortiert", {"apfel", "Apfel", "Birne", "birne", "Zebra", ae}},
      {EDITVOC_SORT_LS, "Nach Lernstatus sortiert", {"apfel", "birne", "Apfel", "Zebra", "Birne", ae}},
      {EDITVOC_SORT_ED, "Nach Eingabedatum sortiert", {ae, "apfel", "Birne", "Zebra", "birne", "Apfel"}},
      {EDITVOC_SORT_WI, "Nach Wissensstand sortiert", {"apfel", "Apfel", "Zebra", "birne", "Birne", ae}},
      {EDITVOC_SORT_LD, "Nach letzter Abfrage sortiert", {"apfel", "Apfel", "Birne", "Zebra", ae, "birne"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    // Every button starts from the same unsorted list; sorting the result of the button before
    // would hide a wrong order among ties.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    // word, stage, entry date, last query, asked, right
    add("Zebra", "", 3, {1, 1, 2000}, {5, 5, 2020}, 4, 1);
    add("apfel", "", 1, {3, 2, 2001}, {1, 1, 1}, 0, 0);
    add("Birne", "", 3, {3, 2, 2001}, {2, 2, 2019}, 3, 2);
    add("Apfel", "", 2, {31, 12, 1999}, {1, 1, 1}, 4, 0);
    add(ae.c_str(), "", 10, {1, 1, 2024}, {31, 12, 2023}, 2, 2);
    add("birne", "", 1, {1, 1, 2000}, {1, 1, 2024}, 10, 5);
    Driver driver;
    edit(driver, [&](Dialog& d) {
      // Sorting again with the checked button keeps the order.
      for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first click" : "second click");
        // Marked anew in each round, so that the second click has marks to drop as well.
        d.selectRows(EDITVOC_LIST, {0, 2});
        d.click(c.button);
        EXPECT_TRUE(d.checked(c.button));
        // Sorting relinks the records themselves, so the list and the rows must agree without an
        // update.
        EXPECT_EQ(ListWords(), c.order);
        EXPECT_EQ(row_words(d), c.order);
        EXPECT_TRUE(d.selection(EDITVOC_LIST).empty());
        EXPECT_EQ(d.text(EDITVOC_TOTAL), "6");
        EXPECT_EQ(driver.statusTexts().back(), c.status);
        ExpectWellFormed();
      }
      // The opening text and one for each of the two sorts.
      EXPECT_EQ(driver.statusTexts().size(), 3u);
      d.click(EDITVOC_QUIT);
    });
    // An entry typed in now goes behind the last entry of the new order.
    add("neu");
    EXPECT_EQ(ListWords().back(), "neu");
    EXPECT_EQ(voc_index, 7);
    ExpectWellFormed();
  }
}

// ---- Other buttons and keys ---------------------------------------------------------------

TEST_F(ListEditor, PrintOnlySaysItIsNotThereAndEscCloses) {
  add_words({"a", "b"});
  Driver driver;
  edit(driver, [&](Dialog& d) {
    // A mark is set first, to see that the message leaves it alone.
    d.clickRow(EDITVOC_LIST, 1);
    d.click(EDITVOC_PRINT);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Drucken - noch nicht implementiert!");
    EXPECT_EQ(driver.boxes()[0].title, "Information");
    EXPECT_EQ(driver.boxes()[0].style, kInformation);
    EXPECT_EQ(driver.boxes()[0].owner, d.hwnd());
    EXPECT_EQ(d.selection(EDITVOC_LIST), std::vector<int>{1});
    EXPECT_FALSE(d.dismissed());
    d.press(Key::Esc);
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(driver.statusTexts().size(), 1u);
}

TEST_F(ListEditor, HelpShowsPanel20010InBothDialogsOrSaysItFailed) {
  // Sets hHelp, which the fixture left at 0. It is declared before the driver, so it is destroyed
  // after it and the help instance outlasts the dialogs.
  testing_common::ProgramHelp help;
  add_words({"a"});

  Driver driver;
  driver.onDialog(DLG_CHANGE, [&](Dialog& c) {
    // Puts another panel on screen first. The editor's help button has already shown 20010, so
    // without this F1 could do nothing and still pass.
    help.show(20012);
    c.press(Key::F1);
    EXPECT_EQ(help.shown(), 20010u);
    c.click(CHANGE_HELP);
    EXPECT_EQ(help.shown(), 20010u);
    EXPECT_FALSE(c.dismissed());
    c.click(CHANGE_DISCARD);
  });
  edit(driver, [&](Dialog& d) {
    d.click(EDITVOC_HELP);
    EXPECT_EQ(help.shown(), 20010u);
    EXPECT_FALSE(d.dismissed());
    d.clickRow(EDITVOC_LIST, 0);
    d.click(EDITVOC_CHANGE);
    d.click(EDITVOC_QUIT);
  });
  // Checked before the library goes, so that the one box at the end can only come from the failed
  // request.
  EXPECT_TRUE(driver.boxes().empty());

  // Without its library the panel cannot be shown.
  help.loseLibrary();
  // Runs the editor a second time with the same driver. A failed help request gives a box but must
  // not close the dialog.
  edit(driver, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_FALSE(d.dismissed());
    d.click(EDITVOC_QUIT);
  });
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Hilfe - Fehler");
}

// ---- Opening the change dialog ------------------------------------------------------------------

TEST_F(ListEditor, ChangeNeedsAMarkedRowByButtonEnterOrDoubleClick) {
  add_words({"a", "b", "c", "d"});
  Driver driver;
  std::vector<std::string> opened;
  auto note = [&](Dialog& c) {
    opened.push_back(c.text(CHANGE_FOREIGN1));
    EXPECT_EQ(WinQueryWindow(c.hwnd(), QW_OWNER), hwndEditVoc);
    c.click(CHANGE_DISCARD);
  };
  // One script each for the button, the mnemonic and the double click. None is used up by the two
  // tries without a mark, which bring only the message.
  for (int i = 0; i < 3; ++i) driver.onDialog(DLG_CHANGE, note);
  edit(driver, [&](Dialog& d) {
    d.click(EDITVOC_CHANGE);
    d.press(Key::Enter, EDITVOC_LIST);
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(driver.boxes().size(), 2u);
    for (const auto& b : driver.boxes()) {
      EXPECT_EQ(b.text, kMarkFirst);
      EXPECT_EQ(b.title, "Information");
      EXPECT_EQ(b.style, kInformation);
      EXPECT_EQ(b.owner, d.hwnd());
    }
    // The first marked row counts.
    d.selectRows(EDITVOC_LIST, {3, 1});
    d.click(EDITVOC_CHANGE);
    d.press("Alt+Ä");
    // The double click opens the row it hits, c, and not b, which was marked before.
    d.doubleClickRow(EDITVOC_LIST, 2);
    EXPECT_EQ(opened, (std::vector<std::string>{"b", "b", "c"}));
    EXPECT_FALSE(d.dismissed());
    d.click(EDITVOC_QUIT);
  });
}

TEST_F(ListEditor, AfterASortTheFirstRowOpensTheNewFirstEntry) {
  // Added out of order, so row 0 is c before the sort and a after it. A row number must be looked
  // up in the list as it is now linked.
  add_words({"c", "a", "b"});
  Driver driver;
  driver.onDialog(DLG_CHANGE, [](Dialog& c) {
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "a");
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "erster");
    // Enter presses the default button, which saves and closes.
    c.press(Key::Enter);
    EXPECT_TRUE(c.dismissed());
  });
  edit(driver, [&](Dialog& d) {
    d.click(EDITVOC_SORT_AL);
    d.clickRow(EDITVOC_LIST, 0);
    d.click(EDITVOC_CHANGE);
    // The row keeps its text until the rows are built anew.
    EXPECT_EQ(d.row(EDITVOC_LIST, 0).substr(49, 6), "      ");
    d.click(EDITVOC_UPDATE);
    // The meaning starts at offset 49: 16 for stage and date, 30 for the first text and 3 blanks.
    EXPECT_EQ(d.row(EDITVOC_LIST, 0).substr(49, 6), "erster");
    d.click(EDITVOC_QUIT);
  });
  EXPECT_STREQ(head->trans_1, "erster");
  EXPECT_EQ(driver.statusTexts().back(), "Vokabel wurde gesichert");
}

// ---- The change dialog ------------------------------------------------------------------------------

class ChangeDialog : public ListEditor {
 protected:
  // Opens the change dialog from the list editor on the marked rows; the
  // script's first row is the one shown.
  void change(Driver& driver, std::initializer_list<int> marks, pmtest::Script script) {
    // Queued first, since the change dialog runs inside the click on CHANGE below. The script has
    // to close it; only then does the click on QUIT end the editor.
    driver.onDialog(DLG_CHANGE, std::move(script));
    edit(driver, [&](Dialog& d) {
      d.selectRows(EDITVOC_LIST, marks);
      d.click(EDITVOC_CHANGE);
      d.click(EDITVOC_QUIT);
    });
  }
  // The bytes of an entry as they go to the file.
  static std::string bytes(const vocrecord* r) {
    // Leaves out the link, which is an address in memory and not part of what is stored.
    return std::string(reinterpret_cast<const char*>(r), VOC_LINK_OFFSET);
  }
};

TEST_F(ChangeDialog, ShowsEveryFieldOfTheEntry) {
  // Puts the entry to be shown on row 1, so a dialog that opened the head of the list whatever was
  // marked would be noticed.
  add("uno");
  vocrecord* r = add("la casa", "das Haus", 4, {5, 3, 1998}, {28, 12, 2024}, 1234, 1000);
  std::strcpy(r->fremd_vok_2, "el hogar");
  std::strcpy(r->trans_2, "das Heim");
  std::strcpy(r->trans_3, "das Gebäude"_cp);
  std::strcpy(r->trans_4, "die Familie");
  // add() leaves this counter at 0; the value differs from the other two so that mixed-up fields
  // are seen.
  r->repeat_false = 234;
  Driver driver;
  change(driver, {1}, [&](Dialog& c) {
    const struct {
      USHORT id;
      std::string text;
    } fields[] = {
        {CHANGE_FOREIGN1, "la casa"},
        {CHANGE_FOREIGN2, "el hogar"},
        {CHANGE_TRANS1, "das Haus"},
        {CHANGE_TRANS2, "das Heim"},
        {CHANGE_TRANS3, "das Gebäude"_cp},
        {CHANGE_TRANS4, "die Familie"},
        {CHANGE_INPUT_DAY, "5"},
        {CHANGE_INPUT_MONTH, "3"},
        {CHANGE_INPUT_YEAR, "1998"},
        {CHANGE_LAST_DAY, "28"},
        {CHANGE_LAST_MONTH, "12"},
        {CHANGE_LAST_YEAR, "2024"},
        {CHANGE_REPEAT, "1234"},
        {CHANGE_FALSE, "234"},
        {CHANGE_TRUE, "1000"},
    };
    for (const auto& f : fields) {
      SCOPED_TRACE(f.id);
      EXPECT_EQ(c.text(f.id), f.text);
    }
    for (int stage = 1; stage <= 10; ++stage) EXPECT_EQ(c.checked(CHANGE_LS(stage)), stage == 4) << stage;
    // 39 characters and the closing zero fill the 40 bytes of a text field.
    for (USHORT id : {CHANGE_FOREIGN1, CHANGE_FOREIGN2, CHANGE_TRANS1, CHANGE_TRANS2, CHANGE_TRANS3, CHANGE_TRANS4})
      EXPECT_EQ(c.textLimit(id), 39) << id;
    EXPECT_EQ(c.focused(), CHANGE_FOREIGN1);
    c.click(CHANGE_DISCARD);
    EXPECT_TRUE(c.dismissed());
    EXPECT_EQ(c.result(), 1u);
  });
  EXPECT_EQ(driver.statusTexts().back(), "Änderungen verworfen"_cp);
  // voc_position counts from 1, so row 1 is position 2.
  EXPECT_EQ(voc_position, 2);
}

TEST_F(ChangeDialog, AnUntouchedEntryIsStoredBackUnchangedWhateverItsCounters) {
  // Saving reads every field back from its text, so each number must survive the way to decimal
  // digits and back. The last case takes both ends of the 32-bit range and a negative count. The
  // counters in it do not add up, and saving must not correct them.
  struct {
    LONG repeat, wrong, right;
  } cases[] = {{57, 3, 54}, {1234, 234, 1000}, {INT32_MAX, INT32_MIN, -1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.repeat);
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    vocrecord* r = add("Haus", "house", 9, {31, 12, 1999}, {1, 1, 1}, k.repeat, k.right);
    r->repeat_false = k.wrong;
    // Fills the field to its last byte before the closing zero, where a copy that is one too short
    // would lose the v.
    std::strcpy(r->trans_4, "39 Zeichen lang: abcdefghijklmnopqrstuv");
    ASSERT_EQ(std::strlen(r->trans_4), 39u);
    // The whole record is compared, so fields the dialog does not show, such as the status, are
    // covered too.
    const std::string before = bytes(r);
    Driver driver;
    change(driver, {0}, [](Dialog& c) { c.click(CHANGE_SAVE); });
    EXPECT_EQ(bytes(r), before);
    EXPECT_EQ(driver.statusTexts().back(), "Vokabel wurde gesichert");
  }
}

TEST_F(ChangeDialog, SavingReadsEachFieldByItsRule) {
  // There are three ways to read a number: day and month from the first two characters, the year
  // from the first four, counters from the whole text. Thus "123" as a day gives 12 and "20245" as
  // a year gives 2024. A year of -1 goes into 16 unsigned bits and becomes 65535, while a counter
  // beyond the 32-bit range stops at its end.
  struct {
    USHORT id;
    const char* typed;
    LONG stored;
  } cases[] = {
      {CHANGE_INPUT_DAY, "123", 12},            // the first two characters
      {CHANGE_INPUT_MONTH, "ab", 0},            // no digits
      {CHANGE_INPUT_YEAR, "20245", 2024},       // the first four
      {CHANGE_LAST_DAY, " 7", 7},               // a leading blank
      {CHANGE_LAST_MONTH, "9x", 9},             // digits up to the first other character
      {CHANGE_LAST_YEAR, "-1", 65535},          // stored as typed in 16 bits
      {CHANGE_REPEAT, "123456", 123456},        // counters are read whole
      {CHANGE_FALSE, "-42 mal", -42},           // with their sign
      {CHANGE_TRUE, "99999999999", INT32_MAX},  // beyond the range: its end
  };
  vocrecord* r = add("Haus", "house", 1);
  Driver driver;
  change(driver, {0}, [&](Dialog& c) {
    for (const auto& k : cases) {
      c.clear(k.id);
      c.type(k.id, k.typed);
    }
    c.clear(CHANGE_FOREIGN1);
    c.type(CHANGE_FOREIGN1, "la casa");
    c.clear(CHANGE_TRANS3);
    c.type(CHANGE_TRANS3, "Gebäude");
    c.check(CHANGE_LS(7));
    c.press(Key::Enter, CHANGE_TRANS3);  // Enter saves as "~Speichern und beenden"
    EXPECT_TRUE(c.dismissed());
  });
  // In the same order as the cases above, as the loop pairs them by index. A case added there
  // needs its field here.
  const LONG stored[] = {r->input.day,        r->input.month, r->input.year,   r->last_repeat.day, r->last_repeat.month,
                         r->last_repeat.year, r->repeat,      r->repeat_false, r->repeat_true};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].typed);
    EXPECT_EQ(stored[i], cases[i].stored);
  }
  EXPECT_STREQ(r->fremd_vok_1, "la casa");
  // Typed as UTF-8 and stored in code page 850.
  EXPECT_STREQ(r->trans_3, "Gebäude"_cp);
  // A field that was not touched is written back with the text it showed.
  EXPECT_STREQ(r->trans_1, "house");
  EXPECT_EQ(r->ls, 7);
  EXPECT_EQ(driver.statusTexts().back(), "Vokabel wurde gesichert");
}

TEST_F(ChangeDialog, TextsAreStoredUpToTheirLimitOf39Characters) {
  vocrecord* r = add("Haus");
  // Letters and digits without repeats, so a lost or shifted character shows in the comparison.
  const std::string t39 = "abcdefghijklmnopqrstuvwxyz0123456789ABC";
  ASSERT_EQ(t39.size(), 39u);
  Driver driver;
  change(driver, {0}, [&](Dialog& c) {
    c.clear(CHANGE_FOREIGN2);
    c.type(CHANGE_FOREIGN2, t39);
    c.clear(CHANGE_TRANS4);
    c.type(CHANGE_TRANS4, t39 + "DEF");  // the field takes no more than 39
    c.click(CHANGE_SAVE);
  });
  EXPECT_EQ(std::string(r->fremd_vok_2), t39);
  EXPECT_EQ(std::string(r->trans_4), t39);
}

TEST_F(ChangeDialog, AStageOutsideOneToTenChecksNoButtonAndStays) {
  // Stage 0 has no button of its own. With none checked, saving has no stage to store and must
  // leave the old one as it is.
  vocrecord* r = add("Haus", "", 0);
  Driver driver;
  change(driver, {0}, [&](Dialog& c) {
    for (int stage = 1; stage <= 10; ++stage) EXPECT_FALSE(c.checked(CHANGE_LS(stage))) << stage;
    c.click(CHANGE_SAVE);
  });
  EXPECT_EQ(r->ls, 0);
}

TEST_F(ChangeDialog, BrowsingSavesTheEntryItLeavesAndDiscardKeepsThat) {
  add_words({"a", "b", "c"});
  Driver driver;
  change(driver, {0}, [&](Dialog& c) {
    // "<<" on the first entry: a warning, the same status text, nothing saved.
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "nicht gesichert");
    // There is no entry to go to, so the one on screen is not left, and only leaving it would save
    // it.
    c.click(CHANGE_PREVIOUS);
    ASSERT_EQ(driver.boxes().size(), 1u);
    EXPECT_EQ(driver.boxes()[0].text, "Anfang der Liste - Weiterblättern unmöglich"_cp);
    EXPECT_EQ(driver.boxes()[0].title, "Information");
    EXPECT_EQ(driver.boxes()[0].style, kWarning);
    EXPECT_EQ(driver.boxes()[0].owner, c.hwnd());
    EXPECT_EQ(driver.statusTexts().back(), "Anfang der Liste - Weiterblättern unmöglich"_cp);
    EXPECT_STREQ(head->trans_1, "");
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "a");

    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "erste");
    c.click(CHANGE_NEXT);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "b");
    // The field must show b's own empty meaning, not the text just typed for a.
    EXPECT_EQ(c.text(CHANGE_TRANS1), "");
    EXPECT_EQ(voc_position, 2);
    // Also stores b on the way, with the empty meaning it had.
    c.click(CHANGE_NEXT);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "c");

    // ">>" on the last entry.
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "dritte");
    // As at the start of the list, nothing is saved yet. "dritte" stays in the field and is stored
    // by the "<<" that follows.
    c.click(CHANGE_NEXT);
    ASSERT_EQ(driver.boxes().size(), 2u);
    EXPECT_EQ(driver.boxes()[1].text, "Ende der Liste - Weiterblättern unmöglich"_cp);
    EXPECT_EQ(driver.boxes()[1].style, kWarning);
    EXPECT_EQ(driver.statusTexts().back(), "Ende der Liste - Weiterblättern unmöglich"_cp);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "c");

    // "<<" saves the third and shows the second, whose change is dropped.
    c.click(CHANGE_PREVIOUS);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "b");
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "verworfen");
    c.press("Alt+V");
    EXPECT_TRUE(c.dismissed());
  });
  // Discarding drops only what was typed since the entry came on screen: a and c were stored when
  // they were left, b was not.
  EXPECT_STREQ(at(1)->trans_1, "erste");
  EXPECT_STREQ(at(2)->trans_1, "");
  EXPECT_STREQ(at(3)->trans_1, "dritte");
  EXPECT_EQ(driver.statusTexts().back(), "Änderungen verworfen"_cp);
}

TEST_F(ChangeDialog, NextMarkJumpsToTheNextMarkedEntryAndThenStays) {
  add_words({"a", "b", "c", "d", "e"});
  Driver driver;
  // Rows 1 and 3 are b and d. The jump from b passes over the unmarked c and lands on position 4.
  change(driver, {1, 3}, [&](Dialog& c) {
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "b");
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "zwei");
    c.click(CHANGE_NEXT_MARK);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "d");
    EXPECT_EQ(voc_position, 4);
    EXPECT_STREQ(at(2)->trans_1, "zwei");
    // No mark after it: the entry is saved and stays on screen.
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "vier");
    c.press("Alt+Z");
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "d");
    EXPECT_EQ(c.text(CHANGE_TRANS1), "vier");
    EXPECT_EQ(voc_position, 4);
    EXPECT_STREQ(at(4)->trans_1, "vier");
    // Closes without saving, yet "vier" stays, as the click on the next mark had already stored
    // it.
    c.press(Key::Esc);
  });
  // Running out of marks brings no warning, unlike "<<" and ">>" at the ends of the list.
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ChangeDialog, NextMarkOnTheLastEntryDoesNothingAtAll) {
  add_words({"a", "b", "c"});
  Driver driver;
  // ">>" walks through every entry, marked or not, so two clicks lead from a to c.
  change(driver, {0, 2}, [&](Dialog& c) {
    c.click(CHANGE_NEXT);
    c.click(CHANGE_NEXT);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "c");
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "nicht gesichert");
    // On the last entry the button returns before it saves. In the test above d had e behind it,
    // so the search for a mark ran and d was stored first.
    c.click(CHANGE_NEXT_MARK);
    EXPECT_EQ(c.text(CHANGE_TRANS1), "nicht gesichert");
    c.click(CHANGE_DISCARD);
  });
  // Discard stored nothing either, so an empty meaning proves that the button had not saved.
  EXPECT_STREQ(at(3)->trans_1, "");
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ChangeDialog, EscClosesWithoutSavingAndTheDeleteKeyDeletesNoEntries) {
  add_words({"a", "b", "c"});
  Driver driver;
  // Queued by hand instead of through change(), because the marks and rows have to be looked at
  // after the dialog has closed and before the editor does.
  driver.onDialog(DLG_CHANGE, [&](Dialog& c) {
    c.clear(CHANGE_FOREIGN1);
    c.type(CHANGE_FOREIGN1, "xyz");
    // Delete edits the field...
    c.press("Home", CHANGE_FOREIGN1);
    c.press(Key::Delete, CHANGE_FOREIGN1);
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "yz");
    // ...and on a button does nothing; neither reaches the list editor.
    c.focus(CHANGE_NEXT);
    c.press(Key::Delete);
    EXPECT_FALSE(c.dismissed());
    c.press(Key::Esc);
    EXPECT_TRUE(c.dismissed());
  });
  edit(driver, [&](Dialog& d) {
    // Two marked rows give a stray Delete key something to delete; with none marked it would show
    // only in a message.
    d.selectRows(EDITVOC_LIST, {0, 1});
    d.click(EDITVOC_CHANGE);
    EXPECT_EQ(d.selection(EDITVOC_LIST), (std::vector<int>{0, 1}));
    EXPECT_EQ(d.rowCount(EDITVOC_LIST), 3);
    d.click(EDITVOC_QUIT);
  });
  EXPECT_TRUE(driver.boxes().empty()) << "no confirmation was asked";
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(driver.statusTexts().size() == 1u) << "Esc posts no status text";
}

TEST_F(ChangeDialog, ADay99TypedIntoTheLastQueryIsAnOrdinaryDate) {
  // a and c have the last query 1.1.1, b has 5.5.2020. The day typed for a makes it 99.1.1.
  add("a");
  add("b", "", 1, {1, 1, 2000}, {5, 5, 2020});
  add("c");
  Driver driver;
  driver.onDialog(DLG_CHANGE, [](Dialog& c) {
    c.clear(CHANGE_LAST_DAY);
    c.type(CHANGE_LAST_DAY, "99");
    c.click(CHANGE_SAVE);
  });
  edit(driver, [&](Dialog& d) {
    d.clickRow(EDITVOC_LIST, 0);
    d.click(EDITVOC_CHANGE);
    d.click(EDITVOC_SORT_LD);
    // Year, then month, then day decide: 1.1.1 for c, 99.1.1 for a, 5.5.2020 for b. Day 99 counts
    // as a late day of that month, not as the end of the list.
    EXPECT_EQ(row_words(d), (std::vector<std::string>{"c", "a", "b"}));
    d.click(EDITVOC_SORT_AL);
    EXPECT_EQ(row_words(d), (std::vector<std::string>{"a", "b", "c"}));
    d.click(EDITVOC_QUIT);
  });
  // After the alphabetical sort head is a, the changed entry, which kept its day through both
  // sorts.
  EXPECT_EQ(head->last_repeat.day, 99);
  EXPECT_EQ(voc_index, 3);
  ExpectWellFormed();
}
