// The drill (dialog 1300) and the right answer after a wrong one (dialog
// 1900), driven as a user would, on a list built in memory and a choice in
// Queries as the query selection leaves it: the positions from slot 0 on, in
// list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/programhelp.h"
#include "ui/message.h"
#include "ui/shared.h"

using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

// ---- The tones ---------------------------------------------------------------
// This test program brings its own DosBeep, which the linker takes instead of
// the sound library's: it notes each tone asked for and plays nothing.
namespace {
// Plays whole drills through dialogs 1300 and 1900 and checks what they show, book and sound. A
// test builds a list, puts positions into Queries, sets the direction in status and hands the
// fixture's drill a script for the dialog. Each answer is judged against the entry in Position; a
// wrong one opens dialog 1900, whose script has to be queued before the answer is given. The
// entries, the totals, the recorded boxes and these tones are then compared. All of this is global
// state, reset by SetUp and in part by fresh.
struct Beep {
  ULONG frequency, duration;
  bool operator==(const Beep&) const = default;
};
// gtest finds this through the type's namespace and prints a failed comparison as "1000 Hz 50 ms"
// instead of raw bytes.
void PrintTo(const Beep& b, std::ostream* os) { *os << b.frequency << " Hz " << b.duration << " ms"; }
std::vector<Beep> beeps;
}  // namespace

// Stands outside the unnamed namespace, because the program's calls reach it only if the name has
// external linkage.
APIRET DosBeep(ULONG frequency, ULONG duration) {
  beeps.push_back({frequency, duration});
  return NO_ERROR;
}

namespace {

constexpr Beep kHigh = {1000, 50};  // a right answer
constexpr Beep kLow = {300, 50};    // a wrong one

constexpr ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;  // 16432
constexpr ULONG kQuestion = MB_YESNO | MB_QUERY | MB_MOVEABLE;        // 16404
// Ties the flag names to the numbers, so a changed flag value stops the build instead of moving
// both sides of a comparison together.
static_assert(kInformation == 16432 && kQuestion == 16404);

const char* const kCountReached = "Das waren schon die angegebene Anzahl an Vokabeln.";
const char* const kNoneLeft = "Keine weiteren Datensätze für die Abfrage!"_cp;
// Fills lines three and four of a foreign side, which has just two forms. An empty German meaning
// shows as an empty line instead.
const std::string kHyphens(40, '-');

constexpr voc_date kToday = {7, 3, 2025};  // Current_Date of these tests
constexpr voc_date kNever = {1, 1, 1};

// Used inside EXPECT_TRUE, so a failed comparison of dates reports no values.
bool operator==(const voc_date& a, const voc_date& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

// An entry as typed in (code page 850 texts), with its statistics.
struct Entry {
  const char* foreign1 = "";
  const char* foreign2 = "";
  const char* trans1 = "";
  const char* trans2 = "";
  const char* trans3 = "";
  const char* trans4 = "";
  SHORT ls = 1;
  LONG repeat = 0;
  LONG wrong = 0;
  LONG right = 0;
  voc_date last = kNever;
};

vocrecord* add(const Entry& e) {
  // The input date and status 22 are the same for all entries, so a test can see that booking
  // leaves them alone.
  vocrecord* r = testing_common::AppendEntry({.foreign1 = e.foreign1,
                                              .foreign2 = e.foreign2,
                                              .trans1 = e.trans1,
                                              .trans2 = e.trans2,
                                              .trans3 = e.trans3,
                                              .trans4 = e.trans4,
                                              .ls = e.ls,
                                              .input = {1, 1, 2024},
                                              .last = e.last,
                                              .repeat = e.repeat,
                                              .wrong = e.wrong,
                                              .right = e.right,
                                              .status = 22});
  // Not an ASSERT, because gtest's fatal checks need a function that returns void. On failure the
  // caller gets the null pointer.
  EXPECT_NE(r, nullptr) << "no room for the entry";
  return r;
}

// n entries: "word1" with the German meaning "Wort1", and so on.
void add_words(int n, SHORT ls = 1) {
  for (int i = 1; i <= n; ++i) {
    const std::string foreign = "word" + std::to_string(i), german = "Wort" + std::to_string(i);
    Entry e;
    // The Entry borrows the two strings, so it has to be added before they end with this pass of
    // the loop.
    e.foreign1 = foreign.c_str();
    e.trans1 = german.c_str();
    e.ls = ls;
    add(e);
  }
}

// Positions count from 1 and must not exceed voc_index. For 0 the loop does not run and the first
// entry comes back.
vocrecord* entry(LONG position) {
  vocrecord* r = head;
  for (LONG k = 1; k < position; ++k) r = r->next;
  return r;
}

// The bytes of an entry as the file holds them.
std::string bytes(LONG position) {
  // Stops before the link to the next entry. Comparing these bytes before and after a drill shows
  // a change in any stored field, not just in those a test thinks of.
  return std::string(reinterpret_cast<const char*>(entry(position)), offsetof(vocrecord, next));
}

// The selection's result: these positions from slot 0 on, every other slot 0.
void choose(const std::vector<LONG>& positions) {
  // A 0 marks an empty slot. Clearing them all first keeps positions of an earlier choice from
  // being asked after a shorter one.
  std::fill(std::begin(Queries), std::end(Queries), 0);
  std::copy(positions.begin(), positions.end(), std::begin(Queries));
}
std::vector<LONG> first(int n) {
  std::vector<LONG> out;
  for (LONG k = 1; k <= n; ++k) out.push_back(k);
  return out;
}

// The four lines of the shown side (code page 850).
std::vector<std::string> shown_side(const Dialog& d) {
  return {d.text(DRILL_SHOWN1), d.text(DRILL_SHOWN2), d.text(DRILL_SHOWN3), d.text(DRILL_SHOWN4)};
}

// The position of the entry on screen: the one whose first shown text is the
// first line.
LONG on_screen(const Dialog& d) {
  // Relies on each entry having its own first text; with equal texts the first of them would be
  // reported.
  const std::string line = d.text(DRILL_SHOWN1);
  for (LONG k = 1; k <= voc_index; ++k)
    if (line == (status == 0 ? entry(k)->trans_1 : entry(k)->fremd_vok_1)) return k;
  ADD_FAILURE() << "no entry shows \"" << line << "\"";
  // After the failure is noted, 0 makes entry() give the first entry, so the script runs on to its
  // end.
  return 0;
}

// A right answer to the question on screen (the texts of these tests are
// plain ASCII, so code page 850 and UTF-8 agree).
std::string right_answer(const Dialog& d) {
  // The answer is the side not shown: the foreign form when status is 0, the German meaning
  // otherwise.
  const vocrecord* r = entry(on_screen(d));
  return status == 0 ? r->fremd_vok_1 : r->trans_1;
}

// Types the answer (UTF-8) and clicks "~OK".
void answer(Dialog& d, std::string_view typed) {
  // Replaces what was typed before. An empty text is a real case: "~OK" is then clicked with an
  // empty field, which counts as a wrong answer.
  d.clear(DRILL_ANSWER);
  if (!typed.empty()) d.type(DRILL_ANSWER, typed);
  d.click(DRILL_OK);
}

// The totals panel: right, wrong, percentage.
std::vector<std::string> totals(const Dialog& d) {
  return {d.text(DRILL_RIGHT), d.text(DRILL_WRONG), d.text(DRILL_PERCENT)};
}

using Texts = std::vector<std::string>;

}  // namespace

// A list in memory, a frame (the owner of dialog 1900 and of the cancel
// question), today's date and a fresh drill state.
class Drill : public testing_common::WithFrame {
 protected:
  void SetUp() override {
    WithFrame::SetUp();
    Current_Date = DATETIME{};
    Current_Date.day = static_cast<UCHAR>(kToday.day);
    Current_Date.month = static_cast<UCHAR>(kToday.month);
    Current_Date.year = kToday.year;
    hHelp = 0;
    query_options = Query_Options{};
    status = 0;
    korrekt = falsch = 0;
    choose({});
    beeps.clear();
  }

  // An empty list again, for the next row of a table.
  static void fresh() {
    // Renews the list, the slots and the tones, but not status, the totals or the query options.
    // Rows that need a direction set it after this call.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    choose({});
    beeps.clear();
  }

  struct Run {
    ULONG result;
    // The window is destroyed by the time the caller sees this handle. It serves to compare with
    // the owner recorded for a box.
    HWND dialog;
  };
  // Starts the drill as the query selection does, for count questions; the
  // script is what the user does in it (none when it ends before it shows).
  static Run drill(Driver& driver, USHORT count, pmtest::Script script = nullptr) {
    query_options.anz_abfragen = count;
    // Queued before the dialog is loaded, so that it is there when the dialog first takes input.
    if (script) driver.onDialog(DLG_DRILL, std::move(script));
    // The same procedure serves both directions, so status has to be set before this call.
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, Learn_DF_DlgProc, 0, DLG_DRILL, nullptr);
    EXPECT_NE(dlg, 0u);
    const ULONG result = WinProcessDlg(dlg);
    // WinProcessDlg ends the dialog but leaves its window, which the caller has to destroy.
    WinDestroyWindow(dlg);
    return {result, dlg};
  }

  // What the user does in the next dialog 1900: clicks this button.
  static void after_wrong(Driver& driver, USHORT button) {
    // The button is copied, since the script runs after this function has returned.
    driver.onDialog(DLG_WRONG, [button](Dialog& w) { w.click(button); });
  }

  // The one box of a run: its text, and that it is the drill's notice.
  static std::string end_notice(const Driver& driver, HWND drillDialog) {
    // Returns an empty text instead of reading a box that may not be there, so the caller's
    // comparison fails as well.
    if (driver.boxes().size() != 1) {
      ADD_FAILURE() << driver.boxes().size() << " message boxes";
      return {};
    }
    const pmtest::MessageBoxRecord& b = driver.boxes()[0];
    EXPECT_EQ(b.title, "Information");
    EXPECT_EQ(b.style, kInformation);
    EXPECT_EQ(b.id, ID_MESSAGEBOX);
    // The notice belongs to the drill's own window, unlike the cancel question, which belongs to
    // the frame.
    EXPECT_EQ(b.owner, drillDialog);
    return b.text;
  }
};

// ---- The templates ------------------------------------------------------------

namespace {
const DlgTemplate* template_of(USHORT id) {
  const void* data = nullptr;
  // Module 0 means the program's own resources. If the template is not found, data stays null,
  // which the callers check before they use it.
  EXPECT_EQ(DosGetResource(0, RT_DIALOG, id, &data), NO_ERROR);
  return static_cast<const DlgTemplate*>(data);
}
const DlgControl* control_of(const DlgTemplate* t, USHORT id) {
  for (std::size_t i = 0; i < t->count; ++i)
    if (t->controls[i].id == id) return &t->controls[i];
  ADD_FAILURE() << "dialog " << t->id << " has no control " << id;
  // Stands in for a control that was not found, so callers can read its fields without a null
  // check once the failure is noted.
  static const DlgControl none{};
  return &none;
}
std::vector<USHORT> ids_of(const DlgTemplate* t) {
  std::vector<USHORT> out;
  for (std::size_t i = 0; i < t->count; ++i) out.push_back(t->controls[i].id);
  return out;
}
// The controls that take the focus by Tab, in template order.
std::vector<USHORT> tab_stops(const DlgTemplate* t) {
  std::vector<USHORT> out;
  // Template order is also the order in which Tab moves, so the order of the result matters to the
  // tests.
  for (std::size_t i = 0; i < t->count; ++i)
    if (t->controls[i].style & WS_TABSTOP) out.push_back(t->controls[i].id);
  return out;
}
bool inside(const DlgControl& inner, const DlgControl& outer) {
  // Touching edges count as inside, so two rectangles lie inside each other exactly when they are
  // the same.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
         inner.y + inner.cy <= outer.y + outer.cy;
}
}  // namespace

TEST_F(Drill, TheDrillTemplateHasItsControlsAsDesigned) {
  // The tests of the templates use bare numbers for the controls, so that renumbering one in the
  // resources is noticed here.
  const DlgTemplate* t = template_of(DLG_DRILL);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Lernmodus");
  EXPECT_EQ(t->cx, 332);
  EXPECT_EQ(t->cy, 160);
  EXPECT_EQ(t->style, FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU);
  EXPECT_EQ(ids_of(t),
            (std::vector<USHORT>{1201, 1301, 1202, 1302, 1333, 1334, 1303, 1304, 1305, 1306, 1331, 1329, 1332,
                                 1307, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1316, 1317, 1315, 1318, 1321,
                                 1322, 1325, 1326, 1330, 1320, 1336, 1328, 1327, 1335, 1337, 1324, 2,    1340}));
  // The answer first, the buttons last; the fields that only show are left out.
  EXPECT_EQ(tab_stops(t), (std::vector<USHORT>{1304, 1329, 1309, 1336, 1337, 1324, 2, 1340}));

  const struct {
    USHORT id;
    CtlKind kind;
    const char* text;
  } texts[] = {
      {1201, CtlKind::StaticText, "Lernen - Deutsch/Fremsprache"},
      {1301, CtlKind::StaticText, "Deutsche Bedeutung(en)"},
      {1305, CtlKind::StaticText, "Übersetzung"_cp},
      {1331, CtlKind::StaticText, "Noch abzufragen:"},
      {1307, CtlKind::StaticText, "Statusinformationen"},
      {1309, CtlKind::CheckBox, "Auswertung zeigen"},
      {1316, CtlKind::StaticText, "Korrekt"},
      {1317, CtlKind::StaticText, "Falsch"},
      {1315, CtlKind::StaticText, "= % richtig"},
      {1322, CtlKind::StaticText, "Lernstatus"},
      {1326, CtlKind::StaticText, "Zuletzt am"},
      {1320, CtlKind::StaticText, "Insges. richtig"},
      {1328, CtlKind::StaticText, "Insges. falsch"},
      {1335, CtlKind::StaticText, "= % richtig"},
      {1324, CtlKind::PushButton, "~OK"},
      {2, CtlKind::PushButton, "~Abbrechen"},
      {1340, CtlKind::PushButton, "~Hilfe"},
  };
  for (const auto& c : texts) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    EXPECT_EQ(control_of(t, c.id)->kind, c.kind);
    EXPECT_STREQ(control_of(t, c.id)->text, c.text);
  }
  // None of these read-only fields is among the tab stops listed above, so Tab passes over them.
  for (USHORT id : {1202, 1302, 1333, 1334, 1332, 1312, 1313, 1314, 1321, 1325, 1327}) {
    SCOPED_TRACE("field " + std::to_string(id));
    EXPECT_EQ(control_of(t, id)->kind, CtlKind::EntryField);
    EXPECT_TRUE(control_of(t, id)->style & ES_READONLY);
  }
  for (USHORT id : {1304, 1336, 1337}) {
    SCOPED_TRACE("field " + std::to_string(id));
    EXPECT_EQ(control_of(t, id)->kind, CtlKind::EntryField);
    EXPECT_FALSE(control_of(t, id)->style & ES_READONLY);
  }
  for (USHORT id : {1303, 1306, 1308, 1318, 1330}) EXPECT_EQ(control_of(t, id)->kind, CtlKind::FilledRect) << id;
  EXPECT_STREQ(control_of(t, 1201)->font, "18.Tms Rmn");
  EXPECT_EQ(control_of(t, 1329)->kind, CtlKind::Slider);
  // The mask leaves other style bits out of the comparison, but all three of these must be set.
  EXPECT_EQ(control_of(t, 1329)->style & (SLS_SNAPTOINCREMENT | SLS_BUTTONSRIGHT | SLS_RIBBONSTRIP),
            SLS_SNAPTOINCREMENT | SLS_BUTTONSRIGHT | SLS_RIBBONSTRIP);
  EXPECT_TRUE(control_of(t, 1324)->style & BS_DEFAULT);
  // Being neither default nor help button, "~Abbrechen" does not take the Enter that belongs to
  // "~OK".
  EXPECT_FALSE(control_of(t, 2)->style & (BS_DEFAULT | BS_HELP));
  EXPECT_TRUE(control_of(t, 1340)->style & BS_HELP);

  // The grey panel with its yellow frame holds the totals and their labels.
  const DlgControl& panel = *control_of(t, 1310);
  const DlgControl& frame = *control_of(t, 1311);
  EXPECT_EQ(panel.kind, CtlKind::FilledRect);
  EXPECT_EQ(frame.kind, CtlKind::Frame);
  // Colours are packed as red, green and blue from the high byte down: 0xFFFF00 gives 255, 255 and
  // 0 and passes as yellow below.
  const auto r = [](ULONG c) { return (c >> 16) & 0xFF; };
  const auto g = [](ULONG c) { return (c >> 8) & 0xFF; };
  const auto b = [](ULONG c) { return c & 0xFF; };
  // Equal channels make a grey; the bounds rule out black, white and shades close to them.
  EXPECT_TRUE(r(panel.fg) == g(panel.fg) && g(panel.fg) == b(panel.fg) && r(panel.fg) > 100 && r(panel.fg) < 240)
      << "grey";
  EXPECT_TRUE(r(frame.fg) > 180 && g(frame.fg) > 150 && b(frame.fg) < 80) << "yellow";
  // Holding in both directions, this means that the frame and the panel cover exactly the same
  // rectangle.
  EXPECT_TRUE(inside(frame, panel) && inside(panel, frame));
  for (USHORT id : {1312, 1313, 1314, 1316, 1317, 1315}) EXPECT_TRUE(inside(*control_of(t, id), panel)) << id;
}

TEST_F(Drill, TheWrongAnswerTemplateHasItsControlsAsDesigned) {
  const DlgTemplate* t = template_of(DLG_WRONG);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Die richtige Antwort wäre gewesen"_cp);
  EXPECT_EQ(t->cx, 288);
  EXPECT_EQ(t->cy, 120);
  EXPECT_EQ(t->style, FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU);
  EXPECT_EQ(ids_of(t), (std::vector<USHORT>{1901, 1902, 1903, 1904, 1905, 1906, 1907, 1908, 1909, 1910, 1912}));
  EXPECT_EQ(tab_stops(t), (std::vector<USHORT>{1904, 1905, 1906, 1907, 1908, 1909, 1910, 1912}));
  const DlgControl& heading = *control_of(t, 1901);
  EXPECT_STREQ(heading.text, "Das war leider die falsche Antwort");
  EXPECT_STREQ(heading.font, "14.Tms Rmn");
  EXPECT_TRUE(((heading.fg >> 16) & 0xFF) > 150 && ((heading.fg >> 8) & 0xFF) < 60 && (heading.fg & 0xFF) < 60)
      << "red";
  EXPECT_EQ(control_of(t, 1902)->kind, CtlKind::FilledRect);
  EXPECT_STREQ(control_of(t, 1903)->text, "Richtig wäre gewesen"_cp);
  // The forms one below the other, the buttons in one row below them.
  for (USHORT id = 1904; id <= 1907; ++id) {
    EXPECT_EQ(control_of(t, id)->kind, CtlKind::EntryField);
    EXPECT_FALSE(control_of(t, id)->style & ES_READONLY);
    // Window coordinates start at the bottom left, so a field further down has the smaller y. The
    // first field has none above it to compare with.
    if (id > 1904) {
      EXPECT_LT(control_of(t, id)->y, control_of(t, id - 1)->y);
    }
  }
  const std::pair<USHORT, const char*> buttons[] = {
      {1908, "LS ~1"}, {1909, "LS ~lassen"}, {1910, "LS ~-1"}, {1912, "~Hilfe"}};
  for (const auto& [id, text] : buttons) {
    SCOPED_TRACE("button " + std::to_string(id));
    EXPECT_EQ(control_of(t, id)->kind, CtlKind::PushButton);
    EXPECT_STREQ(control_of(t, id)->text, text);
    EXPECT_EQ(control_of(t, id)->y, control_of(t, 1908)->y);
    // The top edge of each button must stay under the lowest of the four fields.
    EXPECT_LT(control_of(t, id)->y + control_of(t, id)->cy, control_of(t, 1907)->y);
  }
  // As the default button, "LS ~1" is what Enter chooses: pressing Enter without reading on sends
  // the entry back to stage 1.
  EXPECT_TRUE(control_of(t, 1908)->style & BS_DEFAULT);
  EXPECT_TRUE(control_of(t, 1912)->style & BS_HELP);
}

// ---- Opening -------------------------------------------------------------------------

TEST_F(Drill, OpensWithTheTextsOfTheDirectionAndTheFocusInTheAnswer) {
  // The row's texts follow status alone; both directions load the same template.
  const struct {
    USHORT direction;
    const char* heading;
    const char* label;
  } rows[] = {
      {0, "Lernen Deutsch/Fremdsprache", "Deutsche Bedeutung(en)"},
      {1, "Lernen Fremdsprache/Deutsch", "Fremde Bedeutung(en)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("direction " + std::to_string(row.direction));
    fresh();
    add_words(2);
    choose({1, 2});
    status = row.direction;
    Driver driver;
    drill(driver, 2, [&](Dialog& d) {
      // The first look: the template's heading and label never show.
      EXPECT_EQ(d.shown(DRILL_HEADING), row.heading);
      EXPECT_EQ(d.shown(DRILL_SHOWN_LABEL), row.label);
      EXPECT_TRUE(d.visible(DRILL_HEADING));
      EXPECT_TRUE(d.visible(DRILL_SHOWN_LABEL));
      EXPECT_EQ(d.focused(), DRILL_ANSWER);
      EXPECT_FALSE(d.checked(DRILL_SHOW_TOTALS));
      EXPECT_EQ(totals(d), (Texts{"", "", ""}));
      EXPECT_EQ(d.text(DRILL_ANSWER), "");
      // The answer takes 39 characters.
      d.type(DRILL_ANSWER, "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrs");
      EXPECT_EQ(d.text(DRILL_ANSWER), "abcdefghijklmnopqrstuvwxyzabcdefghijklm");
      // Goes on to the second question, to show that the heading and the focus are right after a
      // change of entry too.
      answer(d, right_answer(d));
      EXPECT_EQ(d.shown(DRILL_HEADING), row.heading);
      EXPECT_EQ(d.focused(), DRILL_ANSWER);
      // Queued before Esc is pressed, because the question box opens while the key is being
      // handled.
      driver.answer(MBID_YES);
      d.press(Key::Esc);
    });
  }
}

TEST_F(Drill, TheShownSideAndTheExpectedFormsFollowTheDirection) {
  Entry e;
  e.foreign1 = "el ferrocarril metropolitano de Madrid";  // 38 characters
  e.foreign2 = "el metro";
  e.trans1 = "die Untergrundbahn der Hauptstadt Spani";  // 39 characters, as many as a text holds
  e.trans2 = "die U-Bahn";
  e.trans3 = "die Metro";
  e.trans4 = "die Untergrundbahn";
  // This text fills its field completely, so a limit one character too small would show as a cut
  // first line.
  const std::string german1 = e.trans1;
  ASSERT_EQ(german1.size(), 39u);
  const struct {
    USHORT direction;
    Texts shown, expected;
  } rows[] = {
      {0,
       {german1, "die U-Bahn", "die Metro", "die Untergrundbahn"},
       {"el ferrocarril metropolitano de Madrid", "el metro", kHyphens, kHyphens}},
      {1,
       {"el ferrocarril metropolitano de Madrid", "el metro", kHyphens, kHyphens},
       {german1, "die U-Bahn", "die Metro", "die Untergrundbahn"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE("direction " + std::to_string(row.direction));
    fresh();
    add(e);
    choose({1});
    status = row.direction;
    Driver driver;
    driver.onDialog(DLG_WRONG, [&](Dialog& w) {
      // Dialog 1900 is owned by the frame, not by the drill dialog it was opened from.
      EXPECT_EQ(WinQueryWindow(w.hwnd(), QW_OWNER), hwndFrame);
      EXPECT_EQ(w.shown(WRONG_HEADING), "Das war leider die falsche Antwort");
      // The dialog lists all forms of the side asked for, whatever was typed, with hyphens where
      // that side has no such form.
      EXPECT_EQ((Texts{w.text(WRONG_FORM1), w.text(WRONG_FORM2), w.text(WRONG_FORM3), w.text(WRONG_FORM4)}),
                row.expected);
      EXPECT_EQ(w.textLimit(WRONG_FORM1), 39);
      EXPECT_EQ(w.focused(), WRONG_FORM1);
      w.click(WRONG_KEEP);
    });
    drill(driver, 1, [&](Dialog& d) {
      EXPECT_EQ(shown_side(d), row.shown);
      answer(d, "falsch");
    });
  }
}

// ---- How many questions -------------------------------------------------------------

TEST_F(Drill, AsksTheChosenEntriesInOrderUpToTheCountOrUntilNoneIsLeft) {
  // Three chosen with a count of 3 ends with the notice about the count, although no entry is left
  // either: the count is looked at before the next entry is sought. With a count of 0 the first
  // entry is already on screen and is still asked.
  const struct {
    const char* what;
    int entries;
    std::vector<LONG> chosen;
    USHORT count;
    std::vector<LONG> asked;
    const char* end;
  } rows[] = {
      {"count 3 of 5", 5, first(5), 3, {1, 2, 3}, kCountReached},
      {"count 10 of 2", 5, {1, 2}, 10, {1, 2}, kNoneLeft},
      {"count 1", 4, first(4), 1, {1}, kCountReached},
      {"count 3 of 3 not side by side", 6, {2, 4, 6}, 3, {2, 4, 6}, kCountReached},
      {"count 4 of 3", 6, {1, 5, 6}, 4, {1, 5, 6}, kNoneLeft},
      {"count 0 still asks the question on screen", 3, first(3), 0, {1}, kCountReached},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    add_words(row.entries);
    std::vector<std::string> before;
    // Taken before the drill, to show later that entries not asked keep all their bytes.
    for (LONG k = 1; k <= voc_index; ++k) before.push_back(bytes(k));
    choose(row.chosen);
    Driver driver;
    std::vector<LONG> asked;
    Texts remaining;
    std::vector<int> slider;
    const Run run = drill(driver, row.count, [&](Dialog& d) {
      // The guard ends the script if the drill does not, so that a fault shows as a wrong list of
      // questions and not as an endless loop.
      for (int guard = 0; !d.dismissed() && guard < 12; ++guard) {
        // Read before answering, because the click on "~OK" already brings the next question or
        // closes the dialog.
        asked.push_back(on_screen(d));
        remaining.push_back(d.text(DRILL_REMAINING));
        slider.push_back(d.slider(DRILL_SLIDER));
        answer(d, right_answer(d));
      }
    });
    EXPECT_EQ(run.result, 1u);
    EXPECT_EQ(asked, row.asked);
    // The count on screen includes the question on screen.
    Texts counted;
    std::vector<int> positions;
    for (std::size_t i = 0; i < asked.size(); ++i) {
      // A count of 10 with two entries shows 10 and 9; a count of 0 shows 0 and does not go below
      // it.
      const int n = std::max(0, static_cast<int>(row.count) - static_cast<int>(i));
      counted.push_back(std::to_string(n));
      positions.push_back(n);
    }
    EXPECT_EQ(remaining, counted);
    EXPECT_EQ(slider, positions);
    EXPECT_EQ(end_notice(driver, run.dialog), row.end);

    for (LONG k = 1; k <= voc_index; ++k) {
      SCOPED_TRACE("entry " + std::to_string(k));
      const bool wasAsked = std::find(asked.begin(), asked.end(), k) != asked.end();
      if (!wasAsked) {
        EXPECT_EQ(bytes(k), before[k - 1]) << "an entry not asked is not touched";
        continue;
      }
      EXPECT_EQ(entry(k)->repeat, 1);
      EXPECT_EQ(entry(k)->repeat_true, 1);
      // The entries start at stage 1, and one right answer lifts them by one.
      EXPECT_EQ(entry(k)->ls, 2);
      EXPECT_TRUE(entry(k)->last_repeat == kToday);
    }
    // The slots asked are emptied; the others keep their positions.
    for (std::size_t i = 0; i < row.chosen.size(); ++i) {
      const bool wasAsked = std::find(asked.begin(), asked.end(), row.chosen[i]) != asked.end();
      // With 3 of 5 asked the slots read 0, 0, 0, 4, 5. A slot is emptied in place; the later ones
      // do not move up.
      EXPECT_EQ(Queries[i], wasAsked ? 0 : row.chosen[i]) << "slot " << i;
    }
    // The last entry asked is still the current one.
    EXPECT_EQ(voc_position, row.asked.back());
    EXPECT_EQ(Position, entry(row.asked.back()));
    // fresh does not clear the totals, so from the second row on this also shows that each drill
    // starts counting at 0.
    EXPECT_EQ(korrekt, static_cast<LONG>(row.asked.size()));
    EXPECT_EQ(falsch, 0);
  }
}

TEST_F(Drill, WithoutAChosenEntryAmongTheFirst300SlotsTheDrillEndsAtOnce) {
  const struct {
    const char* what;
    std::vector<std::pair<int, LONG>> slots;  // slot, position
  } rows[] = {
      {"nothing chosen", {}},
      {"a position beyond slot 299 only", {{300, 1}, {2999, 2}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    add_words(2);
    const std::string before1 = bytes(1), before2 = bytes(2);
    // Written straight into the slots, since choose fills them from slot 0 without gaps.
    for (const auto& [slot, position] : row.slots) Queries[slot] = position;
    Driver driver;
    const Run run = drill(driver, 5);  // no script: the dialog never takes input
    EXPECT_EQ(run.result, 1u);
    EXPECT_EQ(end_notice(driver, run.dialog), kNoneLeft);
    EXPECT_EQ(bytes(1), before1);
    EXPECT_EQ(bytes(2), before2);
    // Slots from 300 on are neither asked nor emptied.
    for (const auto& [slot, position] : row.slots) EXPECT_EQ(Queries[slot], position);
    EXPECT_TRUE(beeps.empty());
  }
}

TEST_F(Drill, OneDrillAsksAtMost300EntriesEachOnce) {
  add_words(310);
  choose(first(310));
  std::vector<std::string> before;
  for (LONG k = 301; k <= 310; ++k) before.push_back(bytes(k));
  Driver driver;
  std::vector<LONG> asked;
  const Run run = drill(driver, 99, [&](Dialog& d) {
    for (int guard = 0; !d.dismissed() && guard < 320; ++guard) {
      // The count starts at 99 and would end the drill long before slot 300. Moving the slider
      // back up leaves the 300 slots as the one limit.
      if (d.slider(DRILL_SLIDER) < 5) d.dragSlider(DRILL_SLIDER, 99);  // keeps the drill going
      asked.push_back(on_screen(d));
      answer(d, right_answer(d));
    }
  });
  EXPECT_EQ(run.result, 1u);
  ASSERT_EQ(asked.size(), 300u);
  EXPECT_EQ(asked, first(300)) << "in list order, each once";
  EXPECT_EQ(end_notice(driver, run.dialog), kNoneLeft);
  for (LONG k = 301; k <= 310; ++k) {
    EXPECT_EQ(bytes(k), before[k - 301]) << "entry " << k;
    // Position k was put into slot k - 1, so slots 300 to 309 must still hold 301 to 310.
    EXPECT_EQ(Queries[k - 1], k);
  }
  EXPECT_EQ(entry(300)->repeat, 1);
}

TEST_F(Drill, ANewDrillStartsAgainFromTheFirstChosenEntry) {
  add_words(5);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE("drill " + std::to_string(round));
    // Needed in each round because asking empties the slots; without it the second drill would
    // begin at entry 5.
    choose({2, 3, 5});  // the selection fills the slots anew every time
    Driver driver;
    std::vector<LONG> asked;
    drill(driver, 2, [&](Dialog& d) {
      for (int guard = 0; !d.dismissed() && guard < 5; ++guard) {
        asked.push_back(on_screen(d));
        answer(d, right_answer(d));
      }
    });
    EXPECT_EQ(asked, (std::vector<LONG>{2, 3}));
    // Asked once in each drill, so its queries equal the round. Entry 5 is third in line and the
    // count is 2, so it stays at 0.
    EXPECT_EQ(entry(2)->repeat, round);
    EXPECT_EQ(entry(5)->repeat, 0);
  }
}

TEST_F(Drill, TheSliderSetsHowManyQuestionsFollowTheOneOnScreen) {
  // The number set on the slider does not include the question on screen. Set to 2 at the first
  // question, it makes 3 questions in all; set to 3 at the second, it makes 5.
  const struct {
    const char* what;
    USHORT count;
    int atQuestion;  // 1 for the first
    int moveTo;
    int asked;
    const char* end;
  } rows[] = {
      {"to 0: the drill ends after this answer", 5, 1, 0, 1, kCountReached},
      {"to 2 at the first of 5", 5, 1, 2, 3, kCountReached},
      {"to 3 at the second of 2", 2, 2, 3, 5, kCountReached},
      {"further than the entries chosen", 3, 1, 40, 8, kNoneLeft},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    fresh();
    add_words(8);
    choose(first(8));
    Driver driver;
    int asked = 0;
    const Run run = drill(driver, row.count, [&](Dialog& d) {
      for (int guard = 0; !d.dismissed() && guard < 12; ++guard) {
        ++asked;
        if (asked == row.atQuestion) {
          d.dragSlider(DRILL_SLIDER, row.moveTo);
          // The number beside the slider changes as soon as the slider is moved, before any
          // answer.
          EXPECT_EQ(d.text(DRILL_REMAINING), std::to_string(row.moveTo));
        } else if (asked > row.atQuestion) {
          // From there on the count on screen goes down one by one again.
          const int expected = row.moveTo - (asked - row.atQuestion - 1);
          // Set to 2 at question 1, question 2 still shows 2 and question 3 shows 1. The number
          // moved to counts what follows, while the one shown on each new question includes it.
          EXPECT_EQ(d.text(DRILL_REMAINING), std::to_string(expected)) << "question " << asked;
          EXPECT_EQ(d.slider(DRILL_SLIDER), expected);
        }
        answer(d, right_answer(d));
      }
    });
    EXPECT_EQ(asked, row.asked);
    EXPECT_EQ(end_notice(driver, run.dialog), row.end);
  }
}

// ---- Answers ---------------------------------------------------------------------------

TEST_F(Drill, AnAnswerIsRightWhenItMatchesAnExpectedFormWithOnlyAToZFolded) {
  Entry house;
  house.foreign1 = "House";
  house.foreign2 = "Home";
  house.trans1 = "Haus";
  house.trans2 = "Heim";
  Entry oil;
  oil.foreign1 = "oil";
  oil.trans1 = "Öl"_cp;
  oil.trans4 = "Gebäude"_cp;
  Entry only;
  only.foreign1 = "casa";
  only.trans1 = "Haus";
  Entry ecole;
  ecole.foreign1 = "ÉCOLE"_cp;
  ecole.trans1 = "Schule";
  // Capitals are matched for A to Z alone: "École" fits "ÉCOLE" because its É is the same
  // character and only cole is folded. Blanks at the ends count, unlike in the choice of four.
  // Forms left empty fit neither an empty answer nor the hyphens shown for them.
  const struct {
    USHORT direction;
    const Entry* e;
    const char* typed;  // UTF-8
    bool right;
  } rows[] = {
      {0, &house, "house", true},   {0, &house, "HOUSE", true},
      {0, &house, "House", true},   {0, &house, "hOME", true},  // the second foreign form
      {0, &house, " house", false}, {0, &house, "house ", false},
      {0, &house, "hous", false},   {0, &house, "", false},
      {0, &house, "Haus", false},   // the shown side is no answer
      {0, &ecole, "école", false},  // É and é are other characters
      {0, &ecole, "éCOLE", false},  {0, &ecole, "Écolé", false},
      {0, &ecole, "Ecole", false},  {0, &ecole, "Écola", false},
      {0, &ecole, "ÉCOLE", true},   {0, &ecole, "École", true},
      {1, &oil, "Öl", true},        {1, &oil, "ÖL", true},
      {1, &oil, "öl", false},      // Ö is not matched by ö
      {1, &oil, "gebäude", true},  // the fourth meaning
      {1, &oil, "GEBÄUDE", false},  {1, &oil, "oil", false},
      {1, &only, "haus", true},  // only trans_1 filled: only it counts
      {1, &only, "", false},        {1, &only, kHyphens.c_str(), false},
      {1, &only, "casa", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "direction " << row.direction << ", \"" << row.typed << "\"");
    fresh();
    add(*row.e);
    choose({1});
    status = row.direction;
    Driver driver;
    int wrongDialogs = 0;
    // A right answer must not open dialog 1900, so a script is queued just for the wrong ones; the
    // counter shows that it ran.
    if (!row.right)
      driver.onDialog(DLG_WRONG, [&](Dialog& w) {
        ++wrongDialogs;
        w.click(WRONG_KEEP);
      });
    drill(driver, 1, [&](Dialog& d) { answer(d, row.typed); });
    const vocrecord* r = entry(1);
    // Right or wrong, each answer counts as one query.
    EXPECT_EQ(r->repeat, 1);
    EXPECT_EQ(r->repeat_true, row.right ? 1 : 0);
    EXPECT_EQ(r->repeat_false, row.right ? 0 : 1);
    EXPECT_EQ(beeps, std::vector<Beep>{row.right ? kHigh : kLow});
    EXPECT_EQ(wrongDialogs, row.right ? 0 : 1);
  }
}

TEST_F(Drill, CheckAnswerJudgesAgainstTheEntryInPosition) {
  Entry e;
  e.foreign1 = "Straße"_cp;
  e.trans1 = "Straße"_cp;
  e.trans2 = "Weg";
  add(e);
  voc_position = 1;
  // Sets Position from voc_position. Check_Answer takes no entry as an argument, so this has to
  // come first.
  Get_Pointer();
  for (USHORT direction : {0, 1}) {
    status = direction;
    // 0 means right and 1 wrong. The ß is compared as it stands, and so "strasse" is not accepted
    // for it.
    EXPECT_EQ(Check_Answer("STRAßE"_cp), 0);
    EXPECT_EQ(Check_Answer("strasse"), 1);
    EXPECT_EQ(Check_Answer(""), 1);
    // "Weg" is the second German meaning, so it counts just when German is asked for.
    EXPECT_EQ(Check_Answer("weg"), direction == 0 ? 1 : 0);
  }
}

TEST_F(Drill, EveryAnswerIsBookedAndTheStageFollowsTheAnswerOrTheChoice) {
  // A right answer adds one stage but stops at 10; lowering takes one off but stops at 1. So 9 and
  // 10 both end at 10, and 1 lowered stays 1.
  const struct {
    SHORT ls;
    bool right;
    USHORT choice;  // the button of dialog 1900 after a wrong answer
    SHORT after;
  } rows[] = {
      {10, true, 0, 10},          {9, true, 0, 10},           {1, true, 0, 2},
      {1, false, WRONG_LOWER, 1}, {5, false, WRONG_LOWER, 4}, {7, false, WRONG_LS1, 1},
      {1, false, WRONG_LS1, 1},   {7, false, WRONG_KEEP, 7},  {10, false, WRONG_KEEP, 10},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "stage " << row.ls << (row.right ? " right" : " wrong, button ") << row.choice);
    fresh();
    Entry e;
    e.foreign1 = "casa";
    e.trans1 = "Haus";
    e.ls = row.ls;
    e.repeat = 4;
    e.wrong = 1;
    e.right = 3;
    e.last = {1, 2, 2024};
    add(e);
    choose({1});
    Driver driver;
    if (!row.right) {
      driver.onDialog(DLG_WRONG, [&](Dialog& w) {
        // The low tone comes before the expected forms.
        EXPECT_EQ(beeps, std::vector<Beep>{kLow});
        // The wrong answer is booked before dialog 1900 opens. Just the stage waits for the
        // button.
        EXPECT_EQ(entry(1)->repeat_false, 2);
        w.click(row.choice);
        EXPECT_TRUE(w.dismissed());
      });
    }
    drill(driver, 1, [&](Dialog& d) { answer(d, row.right ? "casa" : "perro"); });
    const vocrecord* r = entry(1);
    EXPECT_EQ(r->repeat, 5);
    EXPECT_EQ(r->repeat_true, row.right ? 4 : 3);
    EXPECT_EQ(r->repeat_false, row.right ? 1 : 2);
    EXPECT_TRUE(r->last_repeat == kToday);
    EXPECT_EQ(r->ls, row.after);
    // Booking touches the counters, the last query and the stage; the input date, the texts and
    // the status stay as they were.
    EXPECT_TRUE(r->input == (voc_date{1, 1, 2024}));
    EXPECT_STREQ(r->fremd_vok_1, "casa");
    EXPECT_EQ(r->status, 22);
  }
}

TEST_F(Drill, CountersAtTheirLargestValueStayThere) {
  Entry e;
  e.foreign1 = "casa";
  e.repeat = INT32_MAX;
  e.right = INT32_MAX;
  e.wrong = INT32_MAX;
  add(e);
  // Two equal entries, one to be answered rightly and one wrongly, so that each counter is raised
  // once at its limit.
  add(e);
  choose({1, 2});
  Driver driver;
  after_wrong(driver, WRONG_KEEP);
  drill(driver, 2, [&](Dialog& d) {
    // Right and wrong are both at the maximum here, so their sum no longer fits into 32 bits; the
    // share must still come out as half.
    EXPECT_EQ(d.text(DRILL_ENTRY_PERCENT), "50");
    answer(d, "casa");
    answer(d, "perro");
  });
  for (LONG k : {1, 2}) {
    EXPECT_EQ(entry(k)->repeat, INT32_MAX);
    EXPECT_EQ(entry(k)->repeat_true, INT32_MAX);
    EXPECT_EQ(entry(k)->repeat_false, INT32_MAX);
  }
}

// ---- What the dialog shows -------------------------------------------------------------

TEST_F(Drill, TheEntryStatisticsShowTheStateBeforeTheAnswer) {
  // The share is right times 100 over right plus wrong, cut off and not rounded: 2 of 3 gives 66.
  // No answers at all show "NEU", while counters of 1 and -1, whose sum is also 0, show "0"
  // instead of dividing by it.
  const struct {
    LONG right, wrong;
    voc_date last;
    SHORT ls;
    const char* percent;
    const char* date;
  } rows[] = {
      {0, 0, kNever, 1, "NEU", "1.1.1"},
      {1, 2, {7, 3, 1998}, 3, "33", "7.3.1998"},
      {2, 1, {28, 12, 2024}, 10, "66", "28.12.2024"},
      {3, 0, {1, 10, 2000}, 4, "100", "1.10.2000"},
      {0, 4, {9, 9, 2009}, 2, "0", "9.9.2009"},
      {2000000000, 1000000000, {5, 5, 2005}, 6, "66", "5.5.2005"},  // beyond 32 bits times 100
      {1, -1, {2, 2, 2002}, 5, "0", "2.2.2002"},                    // counters changed by hand to a sum of 0
  };
  for (const auto& row : rows) {
    Entry e;
    e.foreign1 = "x";
    e.right = row.right;
    e.wrong = row.wrong;
    e.last = row.last;
    e.ls = row.ls;
    add(e);
  }
  // Each entry has the foreign form "x", so one answer fits them all and the rows come up in the
  // order they were added.
  choose(first(std::size(rows)));
  Driver driver;
  drill(driver, std::size(rows), [&](Dialog& d) {
    for (const auto& row : rows) {
      SCOPED_TRACE(testing::Message() << row.right << " right, " << row.wrong << " wrong");
      EXPECT_EQ(d.text(DRILL_ENTRY_PERCENT), row.percent);
      EXPECT_EQ(d.text(DRILL_LAST), row.date);
      EXPECT_EQ(d.text(DRILL_LS), std::to_string(row.ls));
      EXPECT_EQ(d.text(DRILL_TOTAL_RIGHT), std::to_string(row.right));
      EXPECT_EQ(d.text(DRILL_TOTAL_WRONG), std::to_string(row.wrong));
      answer(d, "x");
    }
  });
  // The first entry showed 1.1.1 while it was asked and carries today's date only after the
  // answer.
  EXPECT_TRUE(entry(1)->last_repeat == kToday);
}

TEST_F(Drill, TheDrillTotalsShowWhileAuswertungZeigenIsTicked) {
  add_words(6);
  choose(first(6));
  // Values that must not leak into this drill: after one right answer the panel shows 1 and 0, not
  // 6 and 7.
  korrekt = 5;  // left from an earlier drill
  falsch = 7;
  Driver driver;
  after_wrong(driver, WRONG_KEEP);
  drill(driver, 6, [&](Dialog& d) {
    EXPECT_EQ(totals(d), (Texts{"", "", ""}));
    d.check(DRILL_SHOW_TOTALS);
    EXPECT_EQ(totals(d), (Texts{"", "", ""})) << "from the next question on";
    answer(d, right_answer(d));
    EXPECT_EQ(totals(d), (Texts{"1", "0", "100"}));
    EXPECT_EQ(d.focused(), DRILL_ANSWER);
    answer(d, "falsch");
    EXPECT_EQ(totals(d), (Texts{"1", "1", "50"}));
    answer(d, right_answer(d));
    EXPECT_EQ(totals(d), (Texts{"2", "1", "66"}));
    d.check(DRILL_SHOW_TOTALS, false);
    // Unticking does not empty the panel at once; the fields go blank when the next question is
    // set up.
    EXPECT_EQ(totals(d), (Texts{"2", "1", "66"}));
    answer(d, right_answer(d));
    EXPECT_EQ(totals(d), (Texts{"", "", ""}));
    d.check(DRILL_SHOW_TOTALS);
    answer(d, right_answer(d));
    // The answer given while the panel was blank was counted all the same: four right and one
    // wrong make 80.
    EXPECT_EQ(totals(d), (Texts{"4", "1", "80"}));
    answer(d, right_answer(d));
  });
  EXPECT_EQ(korrekt, 5);
  EXPECT_EQ(falsch, 1);
  EXPECT_EQ(beeps, (std::vector<Beep>{kHigh, kLow, kHigh, kHigh, kHigh, kHigh}));
}

TEST_F(Drill, UpdateQueryFormTakesTheNextEntryFromTheFirst300Slots) {
  add_words(3);
  // Loaded with the default procedure instead of the drill's, so that opening the dialog does not
  // itself take an entry from the slots.
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, WinDefDlgProc, 0, DLG_DRILL, nullptr);
  ASSERT_NE(dlg, 0u);
  Dialog d(dlg);
  // Ticked by message, as the totals are filled in just while this box is checked.
  WinSendDlgItemMsg(dlg, DRILL_SHOW_TOTALS, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  query_options.anz_abfragen = 7;
  // Slots 0 and 299 are the ends of the range searched. Empty slots before and between the filled
  // ones have to be skipped.
  Queries[0] = 0;
  Queries[5] = 3;
  Queries[299] = 2;
  Queries[300] = 1;
  EXPECT_EQ(Update_Query_Form(dlg), 0);
  EXPECT_EQ(shown_side(d), (Texts{"Wort3", "", "", ""}));
  // With nothing answered the share is shown as 0 and not divided by zero.
  EXPECT_EQ(totals(d), (Texts{"0", "0", "0"})) << "no answer yet";
  // The function shows the count as it stands; taking a question off it happens elsewhere.
  EXPECT_EQ(d.text(DRILL_REMAINING), "7");
  EXPECT_EQ(d.slider(DRILL_SLIDER), 7);
  EXPECT_EQ(Position, entry(3));
  EXPECT_EQ(Queries[5], 0);
  EXPECT_EQ(Update_Query_Form(dlg), 0);
  EXPECT_EQ(Position, entry(2));
  // 1 reports that no entry is left. Position then keeps the last entry found, as the check below
  // shows.
  EXPECT_EQ(Update_Query_Form(dlg), 1) << "slot 300 is never looked at";
  EXPECT_EQ(Queries[300], 1);
  EXPECT_EQ(Position, entry(2));
  WinDestroyWindow(dlg);
}

// ---- Leaving ------------------------------------------------------------------------------

TEST_F(Drill, CancellingAsksAndYesLeavesTheEntryOnScreenUntouched) {
  const struct {
    const char* how;
    std::function<void(Dialog&)> cancel;
  } rows[] = {
      {"~Abbrechen", [](Dialog& d) { d.click(DRILL_CANCEL); }},
      {"Esc", [](Dialog& d) { d.press(Key::Esc); }},
      {"Alt+A", [](Dialog& d) { d.press("Alt+A"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    fresh();
    add_words(3, 4);
    choose(first(3));
    const std::string second = bytes(2), third = bytes(3);
    Driver driver;
    const Run run = drill(driver, 3, [&](Dialog& d) {
      answer(d, right_answer(d));
      // Types the right answer without confirming it, so that leaving must throw it away and not
      // book it.
      d.type(DRILL_ANSWER, right_answer(d));
      driver.answer(MBID_YES);
      row.cancel(d);
      EXPECT_TRUE(d.dismissed());
    });
    // A cancelled drill returns the same 1 as one that ran to its end.
    EXPECT_EQ(run.result, 1u);
    // The question is the one box: no closing notice follows when the user leaves early.
    ASSERT_EQ(driver.boxes().size(), 1u);
    const pmtest::MessageBoxRecord& b = driver.boxes()[0];
    EXPECT_EQ(b.text, "Wollen Sie die Abfrage wirklich abbrechen?");
    EXPECT_EQ(b.title, "Verlassen des Abfragemodus");
    EXPECT_EQ(b.style, kQuestion);
    EXPECT_EQ(b.id, ID_MESSAGEBOX);
    EXPECT_EQ(b.owner, hwndFrame);
    EXPECT_EQ(entry(1)->repeat, 1);
    EXPECT_EQ(entry(1)->ls, 5);
    EXPECT_EQ(bytes(2), second) << "the entry on screen";
    EXPECT_EQ(bytes(3), third);
    EXPECT_EQ(beeps, std::vector<Beep>{kHigh});
  }
}

TEST_F(Drill, NoToTheCancelQuestionKeepsTheSameQuestion) {
  add_words(2);
  choose(first(2));
  Driver driver;
  drill(driver, 2, [&](Dialog& d) {
    // An unfinished word, which has to outlast both refusals to leave; the keys further down
    // complete it to "word1".
    d.type(DRILL_ANSWER, "wo");
    for (int i = 0; i < 2; ++i) {
      driver.answer(MBID_NO);
      if (i == 0)
        d.press(Key::Esc);
      else
        d.click(DRILL_CANCEL);
      EXPECT_FALSE(d.dismissed());
      EXPECT_EQ(on_screen(d), 1);
      EXPECT_EQ(d.text(DRILL_REMAINING), "2");
      EXPECT_EQ(d.text(DRILL_ANSWER), "wo");
      EXPECT_EQ(d.focused(), DRILL_ANSWER);
    }
    EXPECT_EQ(entry(1)->repeat, 0);
    // Typed without clearing the field. The answer can be right only if "wo" is still there and
    // the cursor still stands behind it.
    d.press("r");
    d.press("d");
    d.press("1");
    d.press(Key::Enter);
    EXPECT_EQ(on_screen(d), 2);
    answer(d, right_answer(d));
  });
  // Two cancel questions and the notice at the end.
  EXPECT_EQ(driver.boxes().size(), 3u);
  EXPECT_EQ(entry(1)->repeat_true, 1);
  EXPECT_EQ(entry(2)->repeat_true, 1);
}

TEST_F(Drill, TheWrongAnswerDialogClosesOnlyByItsThreeChoices) {
  // The dialog's result names the choice: 1 for stage 1, 2 for one stage lower, 3 for leaving it.
  // From stage 5 these lead to 1, 4 and 5.
  const struct {
    const char* how;
    std::function<void(Dialog&)> choose;
    ULONG result;
    SHORT after;  // from stage 5
  } rows[] = {
      {"Enter", [](Dialog& w) { w.press(Key::Enter); }, 1, 1},
      {"Alt+1", [](Dialog& w) { w.press("Alt+1"); }, 1, 1},
      {"Alt+L", [](Dialog& w) { w.press("Alt+L"); }, 3, 5},
      {"Alt+-", [](Dialog& w) { w.press("Alt+-"); }, 2, 4},
      {"LS ~1", [](Dialog& w) { w.click(WRONG_LS1); }, 1, 1},
      {"LS ~lassen", [](Dialog& w) { w.click(WRONG_KEEP); }, 3, 5},
      {"LS ~-1", [](Dialog& w) { w.click(WRONG_LOWER); }, 2, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.how);
    fresh();
    add_words(1, 5);
    choose({1});
    Driver driver;
    driver.onDialog(DLG_WRONG, [&](Dialog& w) {
      w.press(Key::Esc);
      EXPECT_FALSE(w.dismissed()) << "Esc does nothing";
      // Sends the close message directly, as the system menu would, to show that there is no way
      // round choosing a stage.
      WinSendMsg(w.hwnd(), WM_CLOSE, MPVOID, MPVOID);
      EXPECT_FALSE(w.dismissed()) << "nor does closing the window";
      w.type(WRONG_FORM1, "x");  // typing is possible; nothing reads it
      row.choose(w);
      EXPECT_TRUE(w.dismissed());
      EXPECT_EQ(w.result(), row.result);
    });
    drill(driver, 1, [&](Dialog& d) { answer(d, ""); });
    EXPECT_EQ(entry(1)->ls, row.after);
    // The x typed into the first form above must not have reached the entry.
    EXPECT_STREQ(entry(1)->fremd_vok_1, "word1");
    EXPECT_EQ(entry(1)->repeat_false, 1) << "an empty answer is wrong";
    EXPECT_EQ(beeps, std::vector<Beep>{kLow});
  }
}

// ---- Help ------------------------------------------------------------------------------------

TEST_F(Drill, HelpShowsPanel50005InTheDrillAnd50015AfterAWrongAnswer) {
  // Lives through the whole test, since both drills below ask it for panels.
  testing_common::ProgramHelp help;
  add_words(2);
  choose(first(2));
  {
    Driver driver;
    driver.onDialog(DLG_WRONG, [&](Dialog& w) {
      w.press(Key::F1);
      EXPECT_EQ(help.shown(), 50015u);
      // Brings up another panel in between. Without that, the check after the button would pass on
      // the panel F1 had left there.
      help.show(50000);
      w.click(WRONG_HELP);
      EXPECT_EQ(help.shown(), 50015u);
      EXPECT_FALSE(w.dismissed());
      w.click(WRONG_KEEP);
    });
    drill(driver, 2, [&](Dialog& d) {
      d.press(Key::F1);
      EXPECT_EQ(help.shown(), 50005u);
      help.show(50000);
      d.click(DRILL_HELP);
      EXPECT_EQ(help.shown(), 50005u);
      EXPECT_FALSE(d.dismissed());
      answer(d, "falsch");
      answer(d, right_answer(d));
    });
    EXPECT_TRUE(driver.boxes().size() == 1 && driver.boxes()[0].text == kCountReached);
  }

  // Without its library no panel can be shown; the drill goes on.
  help.loseLibrary();
  // Needed again because the first drill emptied the slots.
  choose(first(1));
  // A new Driver starts with no boxes, so the list checked at the end holds those of this drill
  // alone.
  Driver again;
  again.onDialog(DLG_WRONG, [&](Dialog& w) {
    w.click(WRONG_HELP);
    EXPECT_FALSE(w.dismissed());
    w.click(WRONG_KEEP);
  });
  drill(again, 1, [&](Dialog& d) {
    d.press(Key::F1);
    EXPECT_FALSE(d.dismissed());
    EXPECT_EQ(d.focused(), DRILL_ANSWER);
    answer(d, "falsch");
  });
  Texts texts;
  for (const auto& b : again.boxes()) texts.push_back(b.text);
  // In the order they came: F1 in the drill, the help button in dialog 1900, then the usual
  // notice. The failed help did not end either dialog.
  EXPECT_EQ(texts, (Texts{"Hilfe - Fehler", "Hilfe - Fehler", kCountReached}));
}

// ---- By keyboard ---------------------------------------------------------------------------

TEST_F(Drill, TheWholeDrillWorksByKeyboard) {
  add_words(5, 3);
  choose(first(5));
  status = 1;  // foreign language to German: the answers are "wort1" ...
  // Sends each character as a key of its own, to whichever control has the focus, so a lost focus
  // would show as a wrong answer.
  auto keys = [](Dialog& d, std::string_view text) {
    for (char c : text) d.press(std::string(1, c));
  };
  Driver driver;
  driver.onDialog(DLG_WRONG, [&](Dialog& w) {
    EXPECT_EQ(beeps.back(), kLow);
    w.press(Key::Esc);
    EXPECT_FALSE(w.dismissed());
    w.press(Key::Enter);  // "LS ~1"
  });
  const Run run = drill(driver, 5, [&](Dialog& d) {
    // 1: typed and Enter.
    EXPECT_EQ(d.focused(), DRILL_ANSWER);
    keys(d, "wort1");
    d.press(Key::Enter);
    EXPECT_EQ(d.focused(), DRILL_ANSWER);

    // 2: the slider two down (two more questions follow this one), the
    // totals ticked, a wrong answer.
    EXPECT_EQ(d.text(DRILL_REMAINING), "4");
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), DRILL_SLIDER);
    // Each press lowers the slider by one, from 4 to 2. Questions 3 and 4 will follow this one,
    // and entry 5 will not be asked.
    d.press(Key::Down);
    d.press(Key::Down);
    EXPECT_EQ(d.slider(DRILL_SLIDER), 2);
    EXPECT_EQ(d.text(DRILL_REMAINING), "2");
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), DRILL_SHOW_TOTALS);
    d.press(Key::Space);
    EXPECT_TRUE(d.checked(DRILL_SHOW_TOTALS));
    // Two steps back, past the slider, to the answer field.
    d.press("Shift+Tab");
    d.press("Shift+Tab");
    EXPECT_EQ(d.focused(), DRILL_ANSWER);
    // There is no "wort9", so this opens dialog 1900, whose script is already queued.
    keys(d, "wort9");
    d.press(Key::Enter);

    // 3: Esc and No, then "~OK" by its letter.
    EXPECT_EQ(totals(d), (Texts{"1", "1", "50"}));
    // Still 2, the number set on the slider: it now counts this question and the one after it.
    EXPECT_EQ(d.text(DRILL_REMAINING), "2");
    driver.answer(MBID_NO);
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    EXPECT_EQ(d.focused(), DRILL_ANSWER);
    // The field was emptied for this question, so after "Nein" the whole word is typed.
    keys(d, "wort3");
    d.press("Alt+O");
    EXPECT_EQ(d.focused(), DRILL_ANSWER);

    // 4: the last one.
    EXPECT_EQ(d.text(DRILL_REMAINING), "1");
    keys(d, "wort4");
    d.press(Key::Enter);
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_EQ(run.result, 1u);
  Texts texts;
  for (const auto& b : driver.boxes()) texts.push_back(b.text);
  EXPECT_EQ(texts, (Texts{"Wollen Sie die Abfrage wirklich abbrechen?", kCountReached}));
  EXPECT_EQ(beeps, (std::vector<Beep>{kHigh, kLow, kHigh, kHigh}));
  // All start at stage 3: three right answers give 4, Enter in dialog 1900 gives 1, and the fifth
  // was not asked and stays at 3.
  const SHORT stages[] = {4, 1, 4, 4, 3};
  for (LONG k = 1; k <= 5; ++k) EXPECT_EQ(entry(k)->ls, stages[k - 1]) << "entry " << k;
  EXPECT_EQ(entry(5)->repeat, 0);
}
