// The new entries dialog (dialog 900) as a user meets it: opened by command
// 205 in the running program, filled in and stored entry by entry, its five
// checks with their boxes, "~Verwerfen", its help, the keys, and what the
// stored entries hold in the list and in the file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/program.h"
#include "tests/common/tempdir.h"
#include "ui/shared.h"

using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;

// ---- The tones ---------------------------------------------------------------
// This test program brings its own DosBeep, which the linker takes instead of
// the sound library's: it notes each tone asked for, with the number of
// entries at that moment, and plays nothing.
namespace {
// The entry count taken with each tone lets a test tell whether the sound came before or after the
// store: a 1 for the first entry means voc_index had already gone up when the tone was asked for.
struct Beep {
  ULONG frequency, duration;
  LONG entries;
};
// Shared by the tests of this program and kept between them, so the fixture empties it before each
// test body runs.
std::vector<Beep> beeps;
}  // namespace

// This has to stay outside the unnamed namespace and keep the exact signature. With internal
// linkage it would be a separate function, and the program's own calls would go to the library's
// version and leave beeps empty.
APIRET DosBeep(ULONG frequency, ULONG duration) {
  beeps.push_back({frequency, duration, voc_index});
  return NO_ERROR;
}

namespace {

constexpr ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;  // 16432
constexpr ULONG kError = MB_OK | MB_ERROR | MB_MOVEABLE;              // 16448
// Pins the constants to their numbers: 16384 for movable plus 48 for the information icon gives
// 16432, plus 64 for the error icon gives 16448. A changed MB_ value then stops the build instead
// of shifting every box check along with it.
static_assert(kInformation == 16432 && kError == 16448);

// The six text fields in template order, which is the tab order.
constexpr USHORT kFields[] = {NEWENTRY_FOREIGN1, NEWENTRY_FOREIGN2, NEWENTRY_TRANS1,
                              NEWENTRY_TRANS2,   NEWENTRY_TRANS3,   NEWENTRY_TRANS4};

// A vocabulary file of entries whose first foreign forms are these (code
// page 850), with all other bytes 0.
std::string vocab(const std::vector<std::string>& foreign) {
  // The whole file is laid out in zeros first, and each form then replaces exactly as many bytes
  // as it is long, so the size stays a multiple of the record and the zero behind a form comes
  // from the fill. With {"casa", "perro"}, "perro" starts at byte VOC_FILE_RECORD. An empty list
  // gives an empty file.
  std::string b(foreign.size() * VOC_FILE_RECORD, '\0');
  for (std::size_t i = 0; i < foreign.size(); ++i) b.replace(i * VOC_FILE_RECORD, foreign[i].size(), foreign[i]);
  return b;
}

// n entries "wort1" to "wort<n>".
std::string vocab(int n) {
  // Numbers run from 1, so the word matches the position in the list: "wort3" is entry 3. With n =
  // 0 the loop does not run and the file has no bytes.
  std::vector<std::string> foreign;
  for (int i = 1; i <= n; ++i) foreign.push_back("wort" + std::to_string(i));
  return vocab(foreign);
}

// Boxes pile up over the life of the driver, so this lists them from the program's start, in the
// order shown, and not just those of the latest dialog. The texts are in code page 850, which is
// why expected texts with umlauts carry _cp.
std::vector<std::string> texts(const Driver& d) {
  std::vector<std::string> out;
  for (const auto& b : d.boxes()) out.push_back(b.text);
  return out;
}

// The last status text, without the name of the open file behind it.
std::string last_status(const Driver& d) {
  // back() must not be called on an empty list, hence the early return. Where the file name part
  // is missing, find gives npos and substr keeps the whole text.
  if (d.statusTexts().empty()) return {};
  const std::string& s = d.statusTexts().back();
  return s.substr(0, s.find("  Aktive Datei: "));
}

// What the user typed, field by field (UTF-8), and the stage picked.
struct Form {
  // The defaults are empty strings and not null, because fill() looks at the first character of
  // each one. Tests name just the fields they need, and the rest stay empty.
  const char* foreign1 = "";
  const char* foreign2 = "";
  const char* trans1 = "";
  const char* trans2 = "";
  const char* trans3 = "";
  const char* trans4 = "";
  int stage = 0;  // 0: as it stands
};

// The order of the array must match kFields, since both are walked with one index. Each field is
// cleared first, so text left by a refused save does not mix with the new text, and an empty
// member means an emptied field. Stage 0 leaves the radio buttons alone, which lets tests see a
// stage carried over from the entry before.
void fill(Dialog& d, const Form& f) {
  const char* typed[] = {f.foreign1, f.foreign2, f.trans1, f.trans2, f.trans3, f.trans4};
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    d.clear(kFields[i]);
    if (*typed[i]) d.type(kFields[i], typed[i]);
  }
  if (f.stage) d.check(NEWENTRY_LS(f.stage));
}

// The six texts as the dialog holds them (code page 850).
std::vector<std::string> form_texts(const Dialog& d) {
  std::vector<std::string> out;
  for (USHORT id : kFields) out.push_back(d.text(id));
  return out;
}

// Looks at all ten buttons instead of stopping at the first hit, so that a second checked button
// is reported as a failure. Returns 0 when none is checked.
int checked_stage(const Dialog& d) {
  int stage = 0;
  for (int n = 1; n <= 10; ++n)
    if (d.checked(NEWENTRY_LS(n))) {
      EXPECT_EQ(stage, 0) << "two stages checked";
      stage = n;
    }
  return stage;
}

// Positions count from 1. The lookup works through the program's global voc_position, which stays
// at the given value afterwards.
vocrecord* entry(LONG position) {
  voc_position = position;
  return Get_Pointer();
}

}  // namespace

// The program runs in a folder of its own, its current folder, with a
// profile in place.
class NewEntries : public testing_common::InProgram {
 protected:
  // The tones are dropped here because tests in one process share the vector, and the tests count
  // them from zero.
  void SetUp() override {
    InProgram::SetUp();
    beeps.clear();
  }
  // Starts the program with VOK.LXT holding these bytes.
  void start_with(Driver& driver, const std::string& bytes) {
    // The file has to exist before the program starts, as it is opened by name during the start.
    // The check on is_file_active makes a file that was not accepted show up here and not as a
    // puzzling failure inside a dialog.
    write("VOK.LXT", bytes);
    start(driver, "VOK.LXT");
    ASSERT_EQ(is_file_active, 1);
  }
  // Ctrl+N in the main window, with the script for the dialog.
  void open(Driver& driver, pmtest::Script script) {
    // The script must be registered before the key is pressed, because the key opens the dialog.
    // Callers read the list right after this returns, and their scripts capture locals by
    // reference, so the script has to be finished by then. Each script must close the dialog
    // itself through the leave button or its Alt key.
    driver.onDialog(DLG_NEWENTRY, std::move(script));
    MainWindow(hwndFrame).key("Ctrl+N");
    driver.flush();
  }
};

// ---- The template ------------------------------------------------------------------

TEST(NewEntryTemplate, HasItsControlsAsDesigned) {
  // Reads the template straight from the resources without starting the program, which is why this
  // is a plain TEST and not one on the fixture.
  const void* data = nullptr;
  ASSERT_EQ(DosGetResource(0, RT_DIALOG, DLG_NEWENTRY, &data), NO_ERROR);
  const auto* t = static_cast<const DlgTemplate*>(data);
  EXPECT_STREQ(t->title, "Vokabeldatei um neue Einträge erweitern"_cp);
  EXPECT_EQ(t->cx, 396);
  EXPECT_EQ(t->cy, 172);
  EXPECT_TRUE(t->style & FS_DLGBORDER);
  // Compares the sequence and not just the set of ids. The order of controls in the template sets
  // the tab order, so moving one would change how the keyboard walks the dialog even though
  // nothing looks different.
  std::vector<USHORT> ids;
  for (std::size_t i = 0; i < t->count; ++i) ids.push_back(t->controls[i].id);
  EXPECT_EQ(ids, (std::vector<USHORT>{903, 907, 901, 902, 905, 906, 904, 908, 909, 910, 911, 933, 932, 913, 925, 924,
                                      914, 915, 916, 917, 918, 919, 920, 921, 922, 923, 926, 927, 934, 928}));
  // Returns a copy of the control. An unknown id is recorded as a failure and answered with an
  // empty control, since the ASSERT macros cannot be used in a function that returns a value.
  auto ctl = [t](USHORT id) {
    for (std::size_t i = 0; i < t->count; ++i)
      if (t->controls[i].id == id) return t->controls[i];
    ADD_FAILURE() << "no control " << id;
    return DlgControl{};
  };
  for (USHORT id : kFields) {
    SCOPED_TRACE("field " + std::to_string(id));
    EXPECT_EQ(ctl(id).kind, CtlKind::EntryField);
    EXPECT_FALSE(ctl(id).style & ES_READONLY);
    EXPECT_TRUE(ctl(id).style & WS_TABSTOP);
  }
  // Count and date are filled by the program. Without a tab stop the keyboard walk goes past them,
  // which the tab order in the last test relies on.
  for (USHORT id : {NEWENTRY_COUNT, NEWENTRY_DATE}) {
    SCOPED_TRACE("field " + std::to_string(id));
    EXPECT_EQ(ctl(id).kind, CtlKind::EntryField);
    EXPECT_TRUE(ctl(id).style & ES_READONLY);
    EXPECT_FALSE(ctl(id).style & WS_TABSTOP);
  }
  EXPECT_STREQ(ctl(904).text, "Vokabel");
  EXPECT_STREQ(ctl(908).text, "Deutsche Bedeutung(en)");
  EXPECT_STREQ(ctl(909).text, "Neue Vokabeln eingeben");
  EXPECT_STREQ(ctl(909).font, "18.Tms Rmn");
  EXPECT_STREQ(ctl(933).text, "Vokabelanzahl");
  EXPECT_STREQ(ctl(913).text, "Datum");
  for (USHORT id : {910, 911}) {
    EXPECT_EQ(ctl(id).kind, CtlKind::FilledRect);
    EXPECT_EQ(ctl(id).fg, RGB(38, 142, 210));
  }
  EXPECT_EQ(ctl(924).kind, CtlKind::GroupBox);
  EXPECT_STREQ(ctl(924).text, "Lernstatus");
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(ctl(NEWENTRY_LS(n)).kind, CtlKind::RadioButton);
    // The right side is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(ctl(NEWENTRY_LS(n)).text, std::to_string(n));
  }
  // The tilde marks the letter that works with Alt: S, V, H and E. The four must stay different
  // from each other, because the keyboard tests press them.
  struct {
    USHORT id;
    const char* text;
    ULONG bg;
  } buttons[] = {{926, "~Speichern", CLR_DEFAULT},
                 {927, "~Verwerfen", CLR_DEFAULT},
                 {934, "~Hilfe", RGB(200, 200, 0)},
                 {928, "~Eingabe verlassen", RGB(130, 142, 210)}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.text);
    EXPECT_EQ(ctl(b.id).kind, CtlKind::PushButton);
    EXPECT_STREQ(ctl(b.id).text, b.text);
    EXPECT_EQ(ctl(b.id).bg, b.bg);
  }
  EXPECT_TRUE(ctl(926).style & BS_DEFAULT);
  EXPECT_TRUE(ctl(934).style & BS_HELP);

  // The heading over a rule, the two columns between the rules, and below
  // them the buttons on the left, the stage in the middle, count and date on
  // the right.
  EXPECT_GE(ctl(909).y, ctl(910).y + ctl(910).cy);
  // Presentation Manager counts y upward from the bottom edge, so a larger y is higher on the
  // screen and y + cy is the top edge of a control. That is why the first field of a column has
  // the greatest y, and why the buttons must end at or below the y of the lower rule.
  EXPECT_LT(ctl(903).x + ctl(903).cx, ctl(901).x);
  EXPECT_EQ(ctl(903).y, ctl(901).y);
  EXPECT_GT(ctl(903).y, ctl(907).y);
  EXPECT_GT(ctl(901).y, ctl(902).y);
  EXPECT_GT(ctl(902).y, ctl(905).y);
  EXPECT_GT(ctl(905).y, ctl(906).y);
  EXPECT_GT(ctl(906).y, ctl(911).y + ctl(911).cy);
  for (USHORT id : {926, 927, 934, 928, 924, 932, 925}) EXPECT_LE(ctl(id).y + ctl(id).cy, ctl(911).y) << id;
  for (USHORT id : {926, 927, 934, 928}) EXPECT_LT(ctl(id).x + ctl(id).cx, ctl(924).x) << id;
  for (USHORT id : {932, 925}) EXPECT_GT(ctl(id).x, ctl(924).x + ctl(924).cx) << id;
}

// ---- The command ----------------------------------------------------------------------

TEST_F(NewEntries, WithoutAnOpenFileTheCommandRefuses) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  // The menu item and the tool button are blocked by their disabled state, so the command does not
  // reach the program and no box appears. The accelerator does get through, which means the
  // command itself has to check for an open file.
  EXPECT_FALSE(win.choose(CMD_NEW_ENTRIES)) << "greyed in the menu";
  EXPECT_FALSE(win.toolEnabled(CMD_NEW_ENTRIES));
  driver.flush();
  EXPECT_TRUE(driver.boxes().empty());
  win.key("Ctrl+N");  // the accelerator arrives all the same
  driver.flush();
  ASSERT_EQ(texts(driver), std::vector<std::string>{"Es ist keine Datei aktiv!"});
  EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
  EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
  EXPECT_EQ(driver.boxes()[0].style, kError);
  EXPECT_EQ(driver.boxes()[0].id, 263u);
  EXPECT_EQ(New_Entries(), 0);  // no dialog either way: the driver would fail a dialog it has no script for
  // The direct call just above brings up the same refusal once more, so there are now two boxes.
  EXPECT_EQ(driver.boxes().size(), 2u);
  // The refusal comes before the dialog's opening text is set, so the status line is left as it
  // was.
  EXPECT_EQ(last_status(driver), "");
}

TEST_F(NewEntries, MenuKeyAndToolbarOpenTheFreshForm) {
  Driver driver;
  start_with(driver, vocab(2));
  MainWindow win(hwndFrame);
  // Set after the start, because the start itself fills Current_Date. Fixed values give a known
  // text, and 7 and 3 show that day and month are written without leading zeros.
  Current_Date.day = 7;  // the day the program was started
  Current_Date.month = 3;
  Current_Date.year = 1998;
  // The three ways run through one and the same script, so each must end in an identical fresh
  // dialog. Nothing from an earlier pass may remain in the form, the count or the stage.
  const std::function<void()> ways[] = {[&] { EXPECT_TRUE(win.choose(CMD_NEW_ENTRIES)); },
                                       [&] { win.key("Ctrl+N"); },
                                       [&] {
                                         EXPECT_TRUE(win.toolEnabled(CMD_NEW_ENTRIES));
                                         win.clickTool(CMD_NEW_ENTRIES);
                                       }};
  for (std::size_t way = 0; way < std::size(ways); ++way) {
    SCOPED_TRACE(way == 0 ? "menu" : way == 1 ? "Ctrl+N" : "toolbar");
    // Kept outside the script so that the handle can be tested after the dialog is gone. It starts
    // at 0, so a script that did not run is noticed as well.
    HWND dialog = 0;
    driver.onDialog(DLG_NEWENTRY, [&](Dialog& d) {
      dialog = d.hwnd();
      EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndFrame);
      EXPECT_EQ(last_status(driver), "Neue Vokabeln eingeben");
      EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);
      EXPECT_EQ(form_texts(d), std::vector<std::string>(6, ""));
      for (USHORT id : kFields) EXPECT_EQ(d.textLimit(id), 39) << id;
      EXPECT_EQ(d.text(NEWENTRY_DATE), "7.3.1998");
      EXPECT_EQ(d.text(NEWENTRY_COUNT), "") << "empty until the first entry is stored";
      EXPECT_TRUE(d.readOnly(NEWENTRY_DATE));
      EXPECT_TRUE(d.readOnly(NEWENTRY_COUNT));
      EXPECT_EQ(checked_stage(d), 1);
      d.click(NEWENTRY_LEAVE);
      EXPECT_TRUE(d.dismissed());
      EXPECT_EQ(d.result(), 1u);
    });
    ways[way]();
    driver.flush();
    EXPECT_NE(dialog, 0u) << "the dialog was opened";
    EXPECT_FALSE(WinIsWindow(hab, dialog)) << "and destroyed";
  }
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(voc_index, 2);
  EXPECT_TRUE(beeps.empty());
}

// ---- Storing entries ------------------------------------------------------------------------

TEST_F(NewEntries, SavingIntoAnEmptyListMakesTheListAndShowsOne) {
  // A file of no bytes counts as an open file with no entries. The first save therefore has to
  // build the list from nothing, which is a different case from adding behind an existing record.
  write("LEER.LXT", "");
  Driver driver;
  start(driver, "LEER.LXT");
  ASSERT_EQ(is_file_active, 1);
  ASSERT_EQ(voc_index, 0);
  Current_Date.day = 31;
  Current_Date.month = 12;
  Current_Date.year = 1999;
  open(driver, [&](Dialog& d) {
    fill(d, {.foreign1 = "la casa", .foreign2 = "las casas", .trans1 = "das Haus", .trans2 = "das Gebäude", .stage = 3});
    d.press(Key::Enter, NEWENTRY_TRANS2);  // Enter in a field presses "~Speichern"

    ASSERT_EQ(voc_index, 1);
    // z points to the record stored last and schluss is the end marker its next points to. With a
    // single entry, the head of the list and z are the same record.
    EXPECT_EQ(head, z);
    EXPECT_EQ(z->next, schluss);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "1");
    EXPECT_EQ(form_texts(d), std::vector<std::string>(6, ""));
    EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);
    EXPECT_EQ(checked_stage(d), 3) << "the stage stays for the next entry";
    EXPECT_EQ(d.text(NEWENTRY_DATE), "31.12.1999");
    EXPECT_EQ(last_status(driver), "Vokabel wurde gesichert");
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_EQ(beeps[0].frequency, 1000u);
    EXPECT_EQ(beeps[0].duration, 50u);
    // DosBeep noted voc_index as it stood during the call. A 0 here would mean the tone sounded
    // before the entry was in the list.
    EXPECT_EQ(beeps[0].entries, 1) << "the tone follows the storing";

    // The second goes behind the first, with the stage as it stood.
    fill(d, {.foreign1 = "el perro", .trans1 = "der Hund"});
    d.click(NEWENTRY_SAVE);
    EXPECT_EQ(voc_index, 2);
    EXPECT_EQ(head->next, z);
    EXPECT_EQ(z->next, schluss);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "2");
    EXPECT_EQ(beeps.size(), 2u);
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_TRUE(driver.boxes().empty());
  ASSERT_EQ(voc_index, 2);

  // Every field of the first record as designed.
  vocrecord expected{};
  // The record started out all zero and strcpy writes only up to the end of each text. The
  // comparison below therefore also covers the bytes behind each text, and leftovers from an
  // earlier use of the memory would make it fail.
  std::strcpy(expected.fremd_vok_1, "la casa");
  std::strcpy(expected.fremd_vok_2, "las casas");
  std::strcpy(expected.trans_1, "das Haus");
  std::strcpy(expected.trans_2, "das Gebäude"_cp);
  expected.input = {31, 12, 1999};
  expected.ls = 3;
  expected.last_repeat = {1, 1, 1};
  expected.status = 22;
  // The comparison ends at VOC_LINK_OFFSET, because the links that follow hold memory addresses
  // and cannot be predicted.
  EXPECT_EQ(std::memcmp(head, &expected, VOC_LINK_OFFSET), 0);
  // The single checks repeat part of the comparison above so that a failure names the field, which
  // memcmp cannot do.
  EXPECT_STREQ(head->trans_3, "");
  EXPECT_STREQ(head->trans_4, "");
  EXPECT_EQ(head->ls, 3);
  EXPECT_EQ(head->repeat, 0);
  EXPECT_EQ(head->repeat_false, 0);
  EXPECT_EQ(head->repeat_true, 0);
  EXPECT_EQ(head->status, 22);
  EXPECT_STREQ(z->fremd_vok_1, "el perro");
  EXPECT_STREQ(z->fremd_vok_2, "");
  EXPECT_EQ(z->ls, 3);

  // The list reaches the file on "S~ichern", byte for byte.
  MainWindow(hwndFrame).key("Ctrl+S");
  driver.flush();
  const std::string file = read("LEER.LXT");
  ASSERT_EQ(file.size(), 2 * VOC_FILE_RECORD);
  // The bytes in front of the links are the same in the file as in memory, so the record built by
  // hand serves for both comparisons.
  EXPECT_EQ(file.substr(0, VOC_LINK_OFFSET), std::string(reinterpret_cast<const char*>(&expected), VOC_LINK_OFFSET));
}

TEST_F(NewEntries, AnEntryGoesBehindTheLastOfTheFile) {
  Driver driver;
  start_with(driver, vocab(3));
  // Remembered before the save to show that adding an entry leaves the start of the list where it
  // was.
  vocrecord* const first = head;
  open(driver, [&](Dialog& d) {
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "");
    fill(d, {.foreign1 = "neu", .trans1 = "new"});
    d.click(NEWENTRY_SAVE);
    // The field shows the size of the whole list and not the number stored in this dialog: three
    // entries from the file plus one make 4. Before the first save it is empty, although the list
    // already holds three.
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "4");
    d.click(NEWENTRY_LEAVE);
  });
  ASSERT_EQ(voc_index, 4);
  EXPECT_EQ(head, first);
  EXPECT_STREQ(entry(3)->fremd_vok_1, "wort3");
  // Checks the link from the old last record to the new one. The count alone would not show a
  // record that was counted but not joined to the list.
  EXPECT_EQ(entry(3)->next, z);
  EXPECT_STREQ(z->fremd_vok_1, "neu");
  EXPECT_EQ(z->ls, 1);
  EXPECT_EQ(z->next, schluss);
}

TEST_F(NewEntries, TheEntryDateIsTheDayTheProgramStarted) {
  Driver driver;
  start_with(driver, vocab(1));
  DATETIME now{};
  DosGetDateTime(&now);
  // Shows that the program fills the date itself at the start, so overwriting it below really does
  // stand for an earlier start day.
  ASSERT_EQ(Current_Date.day, now.day) << "taken at start";
  // As if the program had been started on 29.2.2024 and midnight had passed.
  Current_Date.day = 29;
  Current_Date.month = 2;
  Current_Date.year = 2024;
  open(driver, [&](Dialog& d) {
    EXPECT_EQ(d.text(NEWENTRY_DATE), "29.2.2024");
    fill(d, {.foreign1 = "ayer", .trans1 = "gestern"});
    d.click(NEWENTRY_SAVE);
    d.click(NEWENTRY_LEAVE);
  });
  ASSERT_EQ(voc_index, 2);
  EXPECT_EQ(z->input.day, 29);
  EXPECT_EQ(z->input.month, 2);
  EXPECT_EQ(z->input.year, 2024);
}

TEST_F(NewEntries, EveryStageFromOneToTen) {
  Driver driver;
  start_with(driver, vocab(0));
  open(driver, [&](Dialog& d) {
    for (int stage = 1; stage <= 10; ++stage) {
      SCOPED_TRACE("stage " + std::to_string(stage));
      // Each word is different because the duplicate check would refuse a repeated one. The list
      // starts empty and gains one entry per pass, so voc_index must equal the stage number.
      const std::string word = "stufe" + std::to_string(stage);
      fill(d, {.foreign1 = word.c_str(), .trans1 = "Stufe", .stage = stage});
      d.click(NEWENTRY_SAVE);
      ASSERT_EQ(voc_index, stage);
      EXPECT_EQ(z->ls, stage);
      EXPECT_EQ(checked_stage(d), stage);
    }
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(NewEntries, ThirtyNineCharactersAreStoredWholeAndNoFortieth) {
  Driver driver;
  start_with(driver, vocab(0));
  // 26 small letters and the 13 capitals A to M make 39, the text limit of the fields.
  const std::string thirty_nine = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLM";
  ASSERT_EQ(thirty_nine.size(), 39u);
  open(driver, [&](Dialog& d) {
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      std::string text = thirty_nine;
      // The first character becomes the field's index, 0 to 5, so a text that ended up in the
      // wrong field would be noticed.
      text[0] = static_cast<char>('0' + i);
      d.type(kFields[i], text + "X");  // the 40th character is not taken
      EXPECT_EQ(d.text(kFields[i]), text) << kFields[i];
    }
    d.click(NEWENTRY_SAVE);
    d.click(NEWENTRY_LEAVE);
  });
  ASSERT_EQ(voc_index, 1);
  const char* stored[] = {z->fremd_vok_1, z->fremd_vok_2, z->trans_1, z->trans_2, z->trans_3, z->trans_4};
  for (std::size_t i = 0; i < std::size(stored); ++i) {
    std::string text = thirty_nine;
    text[0] = static_cast<char>('0' + i);
    // Takes all VOC_TEXT bytes of the field, so the 39 characters and their closing zero must fill
    // it exactly. A missing terminator would fail here, where a string comparison might run on
    // into the next field.
    EXPECT_EQ(std::string(stored[i], VOC_TEXT), text + '\0') << "field " << kFields[i];
  }
}

TEST_F(NewEntries, OnlyTheFirstForeignFormAndTheFirstMeaningAreNeeded) {
  Driver driver;
  start_with(driver, vocab(0));
  open(driver, [&](Dialog& d) {
    fill(d, {.foreign1 = "sí", .trans1 = "ja"});
    d.click(NEWENTRY_SAVE);
    d.click(NEWENTRY_LEAVE);
  });
  ASSERT_EQ(voc_index, 1);
  // The text is typed as UTF-8, where the accented letter takes two bytes, and stored in code page
  // 850, where it is the single byte A1.
  EXPECT_STREQ(z->fremd_vok_1, "s\xa1");
  EXPECT_STREQ(z->trans_1, "ja");
  for (const char* empty : {z->fremd_vok_2, z->trans_2, z->trans_3, z->trans_4})
    EXPECT_EQ(std::string(empty, VOC_TEXT), std::string(VOC_TEXT, '\0'));
}

TEST_F(NewEntries, BlanksCountAsFilledIn) {
  Driver driver;
  start_with(driver, vocab(0));
  open(driver, [&](Dialog& d) {
    // The check asks whether a field is empty and does not trim it, so three blanks are a valid
    // foreign form. They also take part in the duplicate test: the second save has the same three
    // blanks and is refused, and the first meaning stays " ".
    fill(d, {.foreign1 = "   ", .trans1 = " "});
    d.click(NEWENTRY_SAVE);
    EXPECT_EQ(voc_index, 1);
    fill(d, {.foreign1 = "   ", .trans1 = "noch einmal"});  // the same blanks again
    d.click(NEWENTRY_SAVE);
    d.click(NEWENTRY_LEAVE);
  });
  ASSERT_EQ(voc_index, 1);
  EXPECT_STREQ(z->fremd_vok_1, "   ");
  EXPECT_STREQ(z->trans_1, " ");
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Vokabel schon vorhanden!"});
}

// ---- Refused saves ----------------------------------------------------------------------------

// Each check refuses with its own box, and the form and the list stay as
// they were: nothing stored, no tone, no status text.
TEST_F(NewEntries, EachCheckRefusesWithItsBoxAndKeepsFormAndList) {
  // The rows also fix the order of the checks. With everything empty the box asks for the foreign
  // form, so that check comes before the one for the meaning. A filled second meaning does not
  // stand in for an empty first one.
  struct Case {
    const char* what;
    Form form;
    const char* message;  // code page 850
  } cases[] = {
      {"all empty", {}, "Bitte geben Sie eine Vokabel ein!"},
      {"no foreign form", {.foreign2 = "las casas", .trans1 = "das Haus", .trans2 = "Heim"},
       "Bitte geben Sie eine Vokabel ein!"},
      {"first meaning empty, second filled", {.foreign1 = "la casa", .trans2 = "das Haus"},
       "Bitte geben Sie die Deutsche Bedeutung ein!"},
      {"no meaning at all", {.foreign1 = "la casa", .foreign2 = "las casas"},
       "Bitte geben Sie die Deutsche Bedeutung ein!"},
      {"first foreign form there in other letter case, other meanings",
       {.foreign1 = "CaSa", .trans1 = "die Hütte", .trans2 = "das Heim", .trans3 = "die Bude", .trans4 = "der Bau"},
       "Vokabel schon vorhanden!"},
      {"first foreign form there, the same case", {.foreign1 = "casa", .trans1 = "Haus"}, "Vokabel schon vorhanden!"},
      {"a later entry's first foreign form", {.foreign1 = "PERRO", .trans1 = "Hund"}, "Vokabel schon vorhanden!"},
  };
  Driver driver;
  // Two entries are needed so that "PERRO" can match the second. A search that looked only at the
  // head of the list would let it through.
  start_with(driver, vocab({"casa", "perro"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One driver serves all rows and keeps collecting, so each pass compares with the numbers from
    // before it and expects exactly one more.
    const std::size_t boxes = driver.boxes().size();
    const std::size_t statuses = driver.statusTexts().size();
    open(driver, [&](Dialog& d) {
      fill(d, c.form);
      const std::vector<std::string> before = form_texts(d);
      const int stage = checked_stage(d);
      d.click(NEWENTRY_SAVE);
      // An ASSERT, because back() on the next line needs at least one box to be there.
      ASSERT_EQ(driver.boxes().size(), boxes + 1);
      const auto& box = driver.boxes().back();
      EXPECT_EQ(box.text, c.message);
      EXPECT_EQ(box.title, "Information");
      // These boxes belong to the dialog and carry the information style. The ones for a full list
      // and for lack of memory belong to the main window and carry the error style.
      EXPECT_EQ(box.owner, d.hwnd());
      EXPECT_EQ(box.id, 263u);
      EXPECT_EQ(box.style, kInformation);
      EXPECT_EQ(form_texts(d), before);
      EXPECT_EQ(checked_stage(d), stage);
      EXPECT_EQ(d.text(NEWENTRY_COUNT), "");
      EXPECT_FALSE(d.dismissed());
      d.click(NEWENTRY_LEAVE);
    });
    EXPECT_EQ(voc_index, 2);
    EXPECT_TRUE(beeps.empty());
    EXPECT_EQ(driver.statusTexts().size(), statuses + 1) << "only the dialog's opening text";
  }
}

TEST_F(NewEntries, TheSecondForeignFormTakesNoPartInTheDuplicateTest) {
  Driver driver;
  start_with(driver, vocab(0));
  open(driver, [&](Dialog& d) {
    // This puts "casa" in the list as a first form and "casas" as a second form. The next entry
    // swaps the two, so comparing a first form with a second form in either direction would refuse
    // it.
    fill(d, {.foreign1 = "casa", .foreign2 = "casas", .trans1 = "Haus"});
    d.click(NEWENTRY_SAVE);
    // Its second form is the first form of the other entry, and the other
    // way round: both are new.
    fill(d, {.foreign1 = "casas", .foreign2 = "casa", .trans1 = "Häuser"});
    d.click(NEWENTRY_SAVE);
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_TRUE(driver.boxes().empty());
  ASSERT_EQ(voc_index, 2);
  EXPECT_STREQ(z->fremd_vok_1, "casas");
  EXPECT_STREQ(z->fremd_vok_2, "casa");
}

TEST_F(NewEntries, The3001stEntryIsRefusedWhateverTheFormHolds) {
  Driver driver;
  // One below the limit, so a single save reaches 3000 and the next one has to be refused.
  start_with(driver, vocab(2999));
  ASSERT_EQ(voc_index, 2999);
  open(driver, [&](Dialog& d) {
    fill(d, {.foreign1 = "dreitausend", .trans1 = "3000"});
    d.click(NEWENTRY_SAVE);  // the 3000th is taken
    ASSERT_EQ(voc_index, 3000);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "3000");
    EXPECT_TRUE(driver.boxes().empty());

    // The 3001st, with an empty form (that check would come later) and with
    // a complete one.
    d.click(NEWENTRY_SAVE);
    fill(d, {.foreign1 = "zuviel", .trans1 = "too much"});
    d.press("Alt+S");
    ASSERT_EQ(texts(driver), std::vector<std::string>(2, "Es wurde die maximale Anzahl an Vokabeln eingegeben!"));
    for (const auto& box : driver.boxes()) {
      EXPECT_EQ(box.title, "Fehler!");
      EXPECT_EQ(box.owner, hwndFrame);
      EXPECT_EQ(box.style, kError);
    }
    EXPECT_EQ(d.text(NEWENTRY_FOREIGN1), "zuviel");
    EXPECT_EQ(d.text(NEWENTRY_TRANS1), "too much");
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "3000");
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_EQ(voc_index, 3000);
  EXPECT_STREQ(z->fremd_vok_1, "dreitausend");
  // The one tone belongs to the 3000th entry, and neither refused save made a sound.
  EXPECT_EQ(beeps.size(), 1u);
}

TEST_F(NewEntries, WithTheRecordPoolExhaustedNothingIsStored) {
  Driver driver;
  start_with(driver, vocab(1));
  // Everything the pool has left is taken.
  PVOID block = nullptr;
  // Takes blocks of record size until the pool has none left, so the next save cannot get its
  // memory. It runs after the start so that loading the file's own entry is not affected. The
  // blocks are not given back, as the test needs the pool to stay full.
  while (DosSubAllocMem(Memory, &block, RECORD_BLOCK) == NO_ERROR) {
  }
  open(driver, [&](Dialog& d) {
    fill(d, {.foreign1 = "neu", .trans1 = "new", .stage = 4});
    d.click(NEWENTRY_SAVE);
    ASSERT_EQ(texts(driver), std::vector<std::string>{"Ungenügender Hauptspeicher!"_cp});
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
    EXPECT_EQ(d.text(NEWENTRY_FOREIGN1), "neu");
    EXPECT_EQ(d.text(NEWENTRY_TRANS1), "new");
    EXPECT_EQ(checked_stage(d), 4);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "");
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_EQ(voc_index, 1);
  // The failed save must not leave a half-joined record behind: the only entry still points
  // straight to the end marker.
  EXPECT_EQ(head->next, schluss);
  EXPECT_TRUE(beeps.empty());
}

TEST_F(NewEntries, DiscardEmptiesTheFormAndKeepsStageCountAndList) {
  Driver driver;
  start_with(driver, vocab({"casa"}));
  open(driver, [&](Dialog& d) {
    fill(d, {.foreign1 = "perro", .trans1 = "Hund", .stage = 6});
    d.click(NEWENTRY_SAVE);
    ASSERT_EQ(voc_index, 2);
    // Refused: the form keeps what was typed.
    fill(d, {.foreign1 = "Casa", .foreign2 = "casas", .trans1 = "Haus", .trans2 = "Heim", .trans3 = "Bau",
             .trans4 = "Hütte", .stage = 8});
    d.click(NEWENTRY_SAVE);
    EXPECT_EQ(form_texts(d),
              (std::vector<std::string>{"Casa", "casas", "Haus", "Heim", "Bau", "Hütte"_cp}));
    // "~Verwerfen" drops it all but the stage.
    d.focus(NEWENTRY_TRANS3);
    d.click(NEWENTRY_DISCARD);
    EXPECT_EQ(form_texts(d), std::vector<std::string>(6, ""));
    EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);
    EXPECT_EQ(checked_stage(d), 8);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "2");
    d.click(NEWENTRY_LEAVE);
  });
  EXPECT_EQ(voc_index, 2);
  EXPECT_EQ(beeps.size(), 1u);
  EXPECT_EQ(texts(driver), std::vector<std::string>{"Vokabel schon vorhanden!"});
}

// ---- Leaving, help and keys ---------------------------------------------------------------------

TEST_F(NewEntries, OnlyEingabeVerlassenClosesTheDialog) {
  Driver driver;
  start_with(driver, vocab(1));
  open(driver, [&](Dialog& d) {
    d.type(NEWENTRY_FOREIGN1, "halb");
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed()) << "Esc";
    // Sent directly instead of pressed, so each command has been handled when the call returns.
    // Besides the two standard ids, 4711 stands for a command the dialog has no button for.
    // USHORT{4711} gives the list a single element type.
    for (USHORT command : {DID_CANCEL, DID_OK, USHORT{4711}}) {
      WinSendMsg(d.hwnd(), WM_COMMAND, MPFROMSHORT(static_cast<SHORT>(command)), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
      EXPECT_FALSE(d.dismissed()) << "command " << command;
    }
    WinSendMsg(d.hwnd(), WM_CLOSE, MPVOID, MPVOID);
    EXPECT_FALSE(d.dismissed()) << "close request";
    // The half-typed word is still there, so the refused attempts to close have not emptied the
    // form either.
    EXPECT_EQ(d.text(NEWENTRY_FOREIGN1), "halb");
    d.click(NEWENTRY_LEAVE);
    EXPECT_TRUE(d.dismissed());
    EXPECT_EQ(d.result(), 1u);
  });
  EXPECT_TRUE(driver.boxes().empty());
  EXPECT_EQ(voc_index, 1);
}

TEST_F(NewEntries, HelpButtonAndF1ShowPanel20005) {
  Driver driver;
  start_with(driver, vocab(1));
  ASSERT_NE(hHelp, 0u);
  for (const char* how : {"button", "F1", "Alt+H"}) {
    SCOPED_TRACE(how);
    // Puts the help window on the index before each pass. Otherwise the panel left open by the
    // pass before would satisfy the checks even if this way did nothing.
    WinSendMsg(hHelp, HM_HELP_INDEX, MPVOID, MPVOID);  // some other page before
    open(driver, [&](Dialog& d) {
      if (std::string(how) == "button")
        d.click(NEWENTRY_HELP);
      else
        d.press(how, NEWENTRY_TRANS1);
      HELPVIEW view;
      EXPECT_TRUE(WinQueryHelpView(hHelp, &view));
      EXPECT_TRUE(view.fVisible);
      EXPECT_EQ(view.page, HelpPage::Panel);
      EXPECT_EQ(view.idPanel, HELP_NEWENTRY);
      EXPECT_EQ(view.title, "Neue Vokabeln eingeben");
      EXPECT_FALSE(d.dismissed());
      d.click(NEWENTRY_LEAVE);
    });
  }
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(NewEntries, WhenThePanelCannotBeShownHilfeFehler) {
  // The program's help library, taken away after the help instance exists
  // and before it is first read.
  std::filesystem::copy_file(std::filesystem::path(LEXITO_HLP_DIR) / "LEXITO.HLP", dir_ / "LEXITO.HLP");
  // The folder has to be set before the start, so that the help instance is created with the
  // copied library. Deleting that copy later makes the first reading of the panel fail.
  WinSetHelpLibraryFolder(dir_.path().c_str());
  Driver driver;
  start_with(driver, vocab(1));
  // The instance must exist, so that the box below comes from the panel that could not be shown
  // and not from missing help altogether.
  ASSERT_NE(hHelp, 0u);
  std::filesystem::remove(dir_ / "LEXITO.HLP");
  open(driver, [&](Dialog& d) {
    d.type(NEWENTRY_FOREIGN1, "ayuda");
    d.press(Key::F1);
    ASSERT_EQ(texts(driver), std::vector<std::string>{"Hilfe - Fehler"});
    EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
    EXPECT_EQ(driver.boxes()[0].owner, hwndFrame);
    EXPECT_FALSE(d.dismissed());
    EXPECT_EQ(d.text(NEWENTRY_FOREIGN1), "ayuda");
    d.click(NEWENTRY_LEAVE);
  });
}

// Tab runs from 903 through the fields in template order, into the stage
// group and over the buttons; Alt and the underlined letter work the buttons.
TEST_F(NewEntries, TheWholeDialogWorksByKeyboard) {
  Driver driver;
  start_with(driver, vocab(0));
  open(driver, [&](Dialog& d) {
    EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);
    // The stage group is a single stop in this walk, at its checked button, and count and date are
    // passed over. The last element is the first field again, which shows that Tab wraps around.
    const USHORT order[] = {NEWENTRY_FOREIGN2, NEWENTRY_TRANS1,  NEWENTRY_TRANS2, NEWENTRY_TRANS3,
                            NEWENTRY_TRANS4,   NEWENTRY_LS(1),   NEWENTRY_SAVE,   NEWENTRY_DISCARD,
                            NEWENTRY_HELP,     NEWENTRY_LEAVE,   NEWENTRY_FOREIGN1};
    for (USHORT next : order) {
      d.press("Tab");
      EXPECT_EQ(d.focused(), next);
    }
    // The focus is already on the last element of order, so the walk back begins one before it, at
    // the leave button, and ends at the second foreign field. One more step back then reaches the
    // first field.
    for (auto it = std::rbegin(order) + 1; it != std::rend(order); ++it) {
      d.press("Shift+Tab");
      EXPECT_EQ(d.focused(), *it);
    }
    d.press("Shift+Tab");
    EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);

    // An entry typed field by field, the stage chosen with the arrow keys,
    // stored with Enter.
    for (const char* key : {"c", "a", "s", "a"}) d.press(key);
    d.press("Tab");
    for (const char* key : {"c", "a", "s", "a", "s"}) d.press(key);
    d.press("Tab");
    for (const char* key : {"Shift+h", "a", "u", "s"}) d.press(key);
    // From the first meaning, four steps lead over the second, third and fourth meaning to the
    // stage group.
    for (int i = 0; i < 4; ++i) d.press("Tab");
    EXPECT_EQ(d.focused(), NEWENTRY_LS(1));
    // An arrow key moves the focus and the check mark together, so two steps from stage 1 check
    // stage 3.
    d.press("Right");
    d.press("Right");
    EXPECT_EQ(checked_stage(d), 3);
    // The focus is on a radio button here, and Enter still works the default button and stores the
    // entry.
    d.press("Enter");
    ASSERT_EQ(voc_index, 1);
    EXPECT_STREQ(z->fremd_vok_1, "casa");
    EXPECT_STREQ(z->fremd_vok_2, "casas");
    EXPECT_STREQ(z->trans_1, "Haus");
    EXPECT_EQ(z->ls, 3);
    EXPECT_EQ(d.focused(), NEWENTRY_FOREIGN1);

    // Tab enters the stage group at the checked button.
    for (int i = 0; i < 6; ++i) d.press("Tab");
    EXPECT_EQ(d.focused(), NEWENTRY_LS(3));

    // Alt+S stores, Alt+V discards, Alt+E leaves.
    d.type(NEWENTRY_FOREIGN1, "perro");
    d.type(NEWENTRY_TRANS1, "Hund");
    d.press("Alt+S");
    EXPECT_EQ(voc_index, 2);
    EXPECT_EQ(d.text(NEWENTRY_COUNT), "2");
    d.type(NEWENTRY_FOREIGN1, "gato");
    d.press("Alt+V");
    EXPECT_EQ(d.text(NEWENTRY_FOREIGN1), "");
    EXPECT_EQ(voc_index, 2);
    d.press("Alt+E");
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_TRUE(driver.boxes().empty());
  // One tone for the entry stored with Enter and one for Alt+S. Discarding and leaving make none.
  EXPECT_EQ(beeps.size(), 2u);
}
