// The test driver itself: keys with modifiers and mnemonics, the font
// dialog and its answers, waiting for posted messages, dialogs left loaded,
// and control ids a dialog does not have.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/gpi.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "pm/win/stddlg.h"
#include "tests/common/tempdir.h"

using pmtest::Dialog;
using pmtest::Driver;

namespace {

// Style shared by the controls that are both shown and reached with Tab. The controls that depart
// from it matter to the tests: 42 has neither a tab stop nor WS_GROUP, so it belongs to the radio
// group that 41 begins; 43 is not visible; and 93 adds WS_DISABLED.
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
// clang-format off
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::StaticText, .id = 10, .text = "~Name"_cp, .x = 4, .y = 120, .cx = 60, .cy = 8, .style = WS_VISIBLE},
    {.kind = CtlKind::EntryField, .id = 11, .text = nullptr, .x = 4, .y = 108, .cx = 120, .cy = 10,
     .style = kTab | ES_MARGIN | WS_GROUP, .textLimit = 60},
    {.kind = CtlKind::ListBox, .id = 12, .text = nullptr, .x = 130, .y = 60, .cx = 80, .cy = 58,
     .style = kTab | LS_MULTIPLESEL | LS_EXTENDEDSEL},
    {.kind = CtlKind::CheckBox, .id = 40, .text = "~Sichern"_cp, .x = 4, .y = 94, .cx = 60, .cy = 8,
     .style = kTab | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 41, .text = "~Rot"_cp, .x = 4, .y = 84, .cx = 40, .cy = 8,
     .style = kTab | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 42, .text = "~Grün"_cp, .x = 4, .y = 74, .cx = 40, .cy = 8,
     .style = WS_VISIBLE},
    {.kind = CtlKind::CheckBox, .id = 43, .text = "~Versteckt"_cp, .x = 4, .y = 64, .cx = 60, .cy = 8,
     .style = WS_TABSTOP | WS_GROUP},  // not visible
    {.kind = CtlKind::PushButton, .id = 90, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14,
     .style = kTab | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = 91, .text = "~Anwenden"_cp, .x = 48, .y = 4, .cx = 40, .cy = 14, .style = kTab},
    {.kind = CtlKind::PushButton, .id = 92, .text = "~Hilfe"_cp, .x = 92, .y = 4, .cx = 40, .cy = 14,
     .style = kTab | BS_HELP},
    {.kind = CtlKind::PushButton, .id = 93, .text = "~Zurück"_cp, .x = 136, .y = 4, .cx = 40, .cy = 14,
     .style = kTab | WS_DISABLED},
    {.kind = CtlKind::PushButton, .id = 94, .text = "~Neu"_cp, .x = 180, .y = 4, .cx = 40, .cy = 14, .style = kTab},
};
// clang-format on
constexpr DlgTemplate kDlg = {9101, "Treiber"_cp, FS_DLGBORDER, 220, 130, kControls, std::size(kControls)};

// Opened by button 94: its own "~OK", the same letter as the outer one's.
// clang-format off
constexpr DlgControl kInnerControls[] = {
    {.kind = CtlKind::EntryField, .id = 101, .text = nullptr, .x = 4, .y = 30, .cx = 100, .cy = 10,
     .style = kTab | ES_MARGIN},
    {.kind = CtlKind::PushButton, .id = 102, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14, .style = kTab},
};
// clang-format on
constexpr DlgTemplate kInnerDlg = {9102, "Innen"_cp, FS_DLGBORDER, 110, 46, kInnerControls, std::size(kInnerControls)};

// SetUp binds this table, and that is how WinDlgBox and WinLoadDlg find the two templates by the
// bare numbers 9101 and 9102. TearDown unbinds with the same array, so the table has to outlive
// each test.
const RESOURCE kResources[] = {{RT_DIALOG, kDlg.id, &kDlg}, {RT_DIALOG, kInnerDlg.id, &kInnerDlg}};

// One message as Proc received it, with both parameters split into their 16-bit halves. What a
// half means depends on the message: for WM_COMMAND lo1 is the control id, while for WM_CHAR lo1
// holds the KC_ flags, lo2 the character and hi2 the virtual key.
struct Msg {
  USHORT dialog;
  ULONG msg;
  USHORT lo1, hi1;  // mp1
  USHORT lo2, hi2;  // mp2
  std::thread::id thread;
  std::string text;  // mp1 as a text, for WM_USER + 2
};
// Filled by Proc for the outer and the inner dialog alike, in order of arrival. It has no lock, so
// it relies on Proc running on the test's own thread. Tests clear it just before the action they
// measure.
std::vector<Msg> g_msgs;
ULONG g_innerResult = 0;

// Returns copies, so a result stays usable after g_msgs is cleared or grows with further messages.
std::vector<Msg> Of(ULONG msg) {
  std::vector<Msg> out;
  for (const Msg& m : g_msgs)
    if (m.msg == msg) out.push_back(m);
  return out;
}

// Window procedure of both dialogs. It records each message first and only then decides what to do
// with it, so commands it handles itself are in g_msgs too. A WM_COMMAND passed on to
// WinDefDlgProc closes the dialog with the button's id as result, which is where the 90 and 102 in
// the tests come from.
MRESULT Proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Msg m{WinQueryWindowUShort(hwnd, QWS_ID),
        msg,
        SHORT1FROMMP(mp1),
        SHORT2FROMMP(mp1),
        SHORT1FROMMP(mp2),
        SHORT2FROMMP(mp2),
        std::this_thread::get_id(),
        {}};
  // Only WM_USER + 2 carries a pointer to text in mp1; in other messages the value may be a plain
  // number and must not be read as a string. The text is copied here, and a null pointer leaves it
  // empty.
  if (msg == WM_USER + 2 && PVOIDFROMMP(mp1)) m.text = static_cast<const char*>(PVOIDFROMMP(mp1));
  g_msgs.push_back(m);
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 91) return MRVOID;  // "Anwenden" keeps the dialog open
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 94) {
    // Runs the inner dialog modally inside the outer one's message, with this same procedure. The
    // call comes back after the inner dialog has closed, so g_innerResult is set by the time the
    // outer script's key press returns.
    g_innerResult = WinDlgBox(HWND_DESKTOP, hwnd, Proc, 0, 9102, nullptr);
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// Gives each test an empty message log and bound dialog templates. Both are globals of the
// process, so without this a test would see what the one before it left.
class DriverTest : public testing::Test {
 protected:
  void SetUp() override {
    g_msgs.clear();
    g_innerResult = 0;
    ASSERT_EQ(DosBindResources(kResources, std::size(kResources)), NO_ERROR);
  }
  void TearDown() override { DosUnbindResources(kResources); }
  // The script has to be handed over before the dialog opens, because WinDlgBox blocks until the
  // dialog is closed. A script must therefore close the dialog itself, by Esc or a button; one
  // left open counts as a failure. The return value is the dialog's result, such as 90 for "~OK".
  static ULONG Run(Driver& driver, pmtest::Script script) {
    driver.onDialog(9101, std::move(script));
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  }
};

// ---- Keys with modifiers ------------------------------------------------------------

// A key's virtual key and whether it went up, from the WM_CHAR messages.
struct KeyNote {
  // 0 for a character key, which has no virtual key; "Shift+x" thus gives VK_SHIFT down, 0 down, 0
  // up, VK_SHIFT up.
  USHORT vk;
  bool up;
  bool operator==(const KeyNote&) const = default;
};

TEST_F(DriverTest, KeysWithModifiersReachTheDialogAsTheKeyboardSendsThem) {
  // The check box takes none of these keys, so all of them reach the dialog.
  struct Case {
    const char* keys;
    USHORT flags;                // KC_SHIFT, KC_CTRL, KC_ALT of the key's message
    USHORT vk;                   // 0: a character key
    USHORT ch;                   // code page 850
    std::vector<KeyNote> order;  // modifiers down first and up last
  };
  // The character expected is the one the modifiers produce: "Shift+x" yields a capital 'X',
  // "Alt+Q" a small 'q', and "ä" the single byte 0x84 of code page 850 rather than its UTF-8
  // bytes.
  const Case cases[] = {
      {"Ctrl+Delete",
       KC_CTRL,
       VK_DELETE,
       0,
       {{VK_CTRL, false}, {VK_DELETE, false}, {VK_DELETE, true}, {VK_CTRL, true}}},
      {"Shift+Ctrl+Delete",
       KC_CTRL | KC_SHIFT,
       VK_DELETE,
       0,
       {{VK_SHIFT, false}, {VK_CTRL, false}, {VK_DELETE, false}, {VK_DELETE, true}, {VK_CTRL, true}, {VK_SHIFT, true}}},
      {"Delete", 0, VK_DELETE, 0, {{VK_DELETE, false}, {VK_DELETE, true}}},
      {"Shift+F3", KC_SHIFT, VK_F3, 0, {{VK_SHIFT, false}, {VK_F3, false}, {VK_F3, true}, {VK_SHIFT, true}}},
      {"Alt+F2", KC_ALT, VK_F2, 0, {{VK_ALT, false}, {VK_F2, false}, {VK_F2, true}, {VK_ALT, true}}},
      // A letter that is no mnemonic of the dialog comes as a character.
      {"Alt+Q", KC_ALT, 0, 'q', {{VK_ALT, false}, {0, false}, {0, true}, {VK_ALT, true}}},
      {"Shift+x", KC_SHIFT, 0, 'X', {{VK_SHIFT, false}, {0, false}, {0, true}, {VK_SHIFT, true}}},
      {"ä", 0, 0, 0x84, {{0, false}, {0, true}}},
  };
  Driver driver;
  Run(driver, [&](Dialog& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.keys);
      // The focus is set again for each case, and before the log is cleared, so that messages
      // caused by the focus change are not counted as part of the key press.
      d.focus(40);
      g_msgs.clear();
      d.press(c.keys);
      const std::vector<Msg> chars = Of(WM_CHAR);
      std::vector<KeyNote> order;
      for (const Msg& m : chars) order.push_back({m.hi2, (m.lo1 & KC_KEYUP) != 0});
      EXPECT_EQ(order, c.order);
      // Finds the key's own down message among those of the modifiers. Modifiers have a virtual
      // key other than 0, so for a character key the search is for 0 together with KC_CHAR; for
      // the others the virtual key alone decides.
      const auto key = std::find_if(chars.begin(), chars.end(), [&](const Msg& m) {
        return !(m.lo1 & KC_KEYUP) && m.hi2 == c.vk && (c.vk || (m.lo1 & KC_CHAR));
      });
      // Leaves the script here when nothing was found, since the next lines dereference the
      // iterator.
      ASSERT_NE(key, chars.end());
      EXPECT_EQ(key->lo1 & (KC_SHIFT | KC_CTRL | KC_ALT), c.flags);
      EXPECT_EQ(key->lo2, c.ch);
      EXPECT_EQ(d.focused(), 40);
      EXPECT_FALSE(d.checked(40));
    }
    d.press("Esc");
  });
}

// Tab follows the order of the controls in the template: 40 is followed by 41 and preceded by 12.
// The second Shift+Tab also shows that going back crosses from one group into another.
TEST_F(DriverTest, TabAndShiftTabMoveTheFocusBothWays) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    d.focus(40);
    d.press("Tab");
    EXPECT_EQ(d.focused(), 41);
    d.press("Shift+Tab");
    EXPECT_EQ(d.focused(), 40);
    d.press("Shift+Tab");
    EXPECT_EQ(d.focused(), 12);
    d.press("Esc");
  });
}

// The text shrinks step by step: Ctrl+Delete at the start takes "eins " with its space, and
// Ctrl+Backspace at the end takes "drei" but leaves the space before it. Ctrl+Left then returns to
// the start of "zwei ", so Shift+End selects all that is left for Delete.
TEST_F(DriverTest, EditingKeysWithModifiersWorkInAnEntryField) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    d.type(11, "eins zwei drei");
    d.press("Home", 11);
    d.press("Ctrl+Delete");  // the word after the cursor
    EXPECT_EQ(d.text(11), "zwei drei");
    d.press("End");
    d.press("Ctrl+Backspace");  // the word before it
    EXPECT_EQ(d.text(11), "zwei ");
    d.press("Ctrl+Left");
    d.press("Shift+End");
    d.press("Delete");
    EXPECT_EQ(d.text(11), "");
    d.press("Shift+a");
    d.press("ö");
    // Readings come back in code page 850, where "ö" is the byte 0x94.
    EXPECT_EQ(d.text(11), "A\x94");
    d.press("Esc");
  });
}

// Each case checks three kinds of effect at once: commands, help requests and clicks. A 0 in the
// table means that kind must not occur, so a mnemonic that triggers something extra fails as well
// as one that does nothing.
TEST_F(DriverTest, AltAndALetterWorkTheMnemonicOfThatLetter) {
  struct Case {
    const char* keys;
    USHORT focus;       // control with the focus when the keys come
    USHORT preChecked;  // radio button checked before, 0 for none
    USHORT command;     // WM_COMMAND expected, 0 for none
    USHORT help;        // WM_HELP expected, 0 for none
    USHORT nowChecked;  // check box or radio button clicked and checked by the keys
    USHORT notChecked;  // ... and one that must not be checked afterwards
    bool dismissed;
  };
  const Case cases[] = {
      {"Alt+S", 41, 0, 0, 0, 40, 0, false},
      {"Alt+s", 11, 0, 0, 0, 40, 0, false},  // from inside the entry field, small letter
      {"Alt+G", 40, 41, 0, 0, 42, 41, false},
      {"Alt+R", 11, 42, 0, 0, 41, 42, false},
      {"Alt+A", 11, 0, 91, 0, 0, 0, false},
      {"Alt+H", 40, 0, 0, 92, 0, 0, false},
      {"Alt+O", 11, 0, 90, 0, 0, 0, true},
      {"Alt+Z", 40, 0, 0, 0, 0, 0, false},   // the button is disabled
      {"Alt+V", 40, 0, 0, 0, 0, 43, false},  // the check box is hidden
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new driver and a new dialog for each case, because "Alt+O" closes the dialog and check
    // marks from one case would carry over into the next.
    Driver driver;
    Run(driver, [&](Dialog& d) {
      d.focus(c.focus);
      // Checks the other radio button of the group first, so that the keys have something to
      // change: for "Alt+G" 41 starts checked, and afterwards 42 must be checked and 41 not. This
      // comes before the log is cleared, so that it cannot count as a click.
      if (c.preChecked) WinSendDlgItemMsg(d.hwnd(), c.preChecked, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      g_msgs.clear();
      d.press(c.keys);
      std::vector<USHORT> commands, helps, clicked;
      for (const Msg& m : Of(WM_COMMAND)) commands.push_back(m.lo1);
      for (const Msg& m : Of(WM_HELP)) helps.push_back(m.lo1);
      // WM_CONTROL carries notices of many kinds from many controls. Only clicks on the check
      // boxes and radio buttons, 40 to 43, are kept; the notice code is in the high half of mp1
      // and the control id in the low half.
      for (const Msg& m : Of(WM_CONTROL))
        if (m.hi1 == BN_CLICKED && m.lo1 >= 40 && m.lo1 <= 43) clicked.push_back(m.lo1);
      EXPECT_EQ(commands, c.command ? std::vector<USHORT>{c.command} : std::vector<USHORT>{});
      EXPECT_EQ(helps, c.help ? std::vector<USHORT>{c.help} : std::vector<USHORT>{});
      EXPECT_EQ(clicked, c.nowChecked ? std::vector<USHORT>{c.nowChecked} : std::vector<USHORT>{});
      if (c.nowChecked) {
        EXPECT_TRUE(d.checked(c.nowChecked));
      }
      if (c.notChecked) {
        EXPECT_FALSE(d.checked(c.notChecked));
      }
      EXPECT_EQ(d.dismissed(), c.dismissed);
      // Esc is for the cases whose keys leave the dialog open; after "Alt+O" there is no dialog
      // left to press it in.
      if (!d.dismissed()) d.press("Esc");
    });
  }
}

TEST_F(DriverTest, AMnemonicActsInTheDialogTheUserIsIn) {
  Driver driver;
  // Has to be registered before the outer dialog runs, because the inner one opens in the middle
  // of the outer script, while its press of "Alt+N" is still under way. That press goes through
  // command 94 to Proc, which opens 9102 and waits for it.
  driver.onDialog(9102, [](Dialog& inner) {
    inner.type(101, "drei");
    inner.press("Alt+O");
    EXPECT_TRUE(inner.dismissed());
    EXPECT_EQ(inner.result(), 102u);
  });
  const ULONG r = Run(driver, [](Dialog& d) {
    d.press("Alt+N");
    EXPECT_EQ(g_innerResult, 102u);
    EXPECT_FALSE(d.dismissed());
    // Back in the outer dialog, its own "~OK" answers the same letter.
    d.press("Alt+O");
    EXPECT_TRUE(d.dismissed());
  });
  EXPECT_EQ(r, 90u);
}

// Covers unknown modifiers, unknown keys, a modifier with no key after it and an empty string. The
// whole name must be rejected before anything is sent: "Ctrl+" may not even press the Ctrl key, so
// no WM_CHAR may be logged.
TEST_F(DriverTest, AKeyWithoutANameFailsTheTest) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    for (const char* keys : {"Hyper+Q", "F13", "Ctrl+", "Strg+X", "Enter2", ""}) {
      SCOPED_TRACE(keys);
      g_msgs.clear();
      EXPECT_NONFATAL_FAILURE(d.press(keys), "no key");
      EXPECT_TRUE(Of(WM_CHAR).empty());
    }
    d.press("Esc");
  });
}

// ---- Control ids the dialog does not have ------------------------------------------------

TEST_F(DriverTest, EveryActionAndReadingOnAMissingControlFailsNamingDialogAndControl) {
  struct Case {
    const char* what;
    std::function<void(Dialog&)> use;
  };
  // Readings must return a neutral value besides reporting the failure. The expectations inside
  // the lambdas have to hold, because EXPECT_NONFATAL_FAILURE accepts exactly one failure and a
  // second from a wrong value would break it.
  const Case cases[] = {
      {"type", [](Dialog& d) { d.type(999, "x"); }},
      {"clear", [](Dialog& d) { d.clear(999); }},
      {"click", [](Dialog& d) { d.click(999); }},
      {"check", [](Dialog& d) { d.check(999); }},
      {"focus", [](Dialog& d) { d.focus(999); }},
      {"press", [](Dialog& d) { d.press("Enter", 999); }},
      {"press Key", [](Dialog& d) { d.press(pmtest::Key::Space, 999); }},
      {"clickRow", [](Dialog& d) { d.clickRow(999, 0); }},
      {"selectRows",
       [](Dialog& d) {
         d.selectRows(999, {0, 1});
       }},
      {"doubleClickRow", [](Dialog& d) { d.doubleClickRow(999, 0); }},
      {"rightClick", [](Dialog& d) { d.rightClick(999); }},
      {"dragSlider", [](Dialog& d) { d.dragSlider(999, 3); }},
      {"chooseItem", [](Dialog& d) { d.chooseItem(999, 0); }},
      {"text", [](Dialog& d) { EXPECT_EQ(d.text(999), ""); }},
      {"shown", [](Dialog& d) { EXPECT_EQ(d.shown(999), ""); }},
      {"checked", [](Dialog& d) { EXPECT_FALSE(d.checked(999)); }},
      {"enabled", [](Dialog& d) { EXPECT_FALSE(d.enabled(999)); }},
      {"visible", [](Dialog& d) { EXPECT_FALSE(d.visible(999)); }},
      {"readOnly", [](Dialog& d) { EXPECT_FALSE(d.readOnly(999)); }},
      {"textLimit", [](Dialog& d) { d.textLimit(999); }},
      {"selection", [](Dialog& d) { EXPECT_TRUE(d.selection(999).empty()); }},
      {"rowCount", [](Dialog& d) { EXPECT_EQ(d.rowCount(999), 0); }},
      {"row", [](Dialog& d) { EXPECT_EQ(d.row(999, 0), ""); }},
      {"slider", [](Dialog& d) { d.slider(999); }},
  };
  Driver driver;
  Run(driver, [&](Dialog& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      EXPECT_NONFATAL_FAILURE(c.use(d), "dialog 9101 has no control 999");
    }
    // Controls it has: no failure, and what they hold.
    EXPECT_TRUE(d.enabled(11));
    EXPECT_FALSE(d.enabled(93));
    EXPECT_TRUE(d.visible(40));
    EXPECT_FALSE(d.visible(43));
    // The text is read with its mnemonic mark still in it.
    EXPECT_EQ(d.text(10), "~Name");
    d.press("Esc");
  });
}

TEST_F(DriverTest, ListReadingsFailOnRowsAndControlsThatAreNoList) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    // Appending at LIT_END gives the rows the indexes 0 to 2, so 3 is the first row past the end.
    for (const char* t : {"eins", "zwei", "drei"})
      WinSendDlgItemMsg(d.hwnd(), 12, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    EXPECT_EQ(d.rowCount(12), 3);
    EXPECT_EQ(d.row(12, 2), "drei");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(d.row(12, 3), ""), "list 12 of dialog 9101 has no row 3");
    EXPECT_NONFATAL_FAILURE(d.row(12, -1), "has no row -1");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(d.rowCount(11), 0), "control 11 of dialog 9101 is no list");
    EXPECT_NONFATAL_FAILURE(d.row(40, 0), "control 40 of dialog 9101 is no list");
    d.press("Esc");
  });
}

// The view outlives its window. It must still name dialog 9101 in its messages, although the
// number can no longer be asked of the destroyed window.
TEST_F(DriverTest, ADialogThatIsGoneFailsEveryReading) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  Dialog view(dlg);
  EXPECT_EQ(view.id(), 9101u);
  WinSetDlgItemText(dlg, 11, "da");
  EXPECT_EQ(view.text(11), "da");
  WinDestroyWindow(dlg);
  EXPECT_NONFATAL_FAILURE(view.text(11), "dialog 9101 no longer exists");
  EXPECT_NONFATAL_FAILURE(view.press("Enter"), "dialog 9101 no longer exists");
  EXPECT_NONFATAL_FAILURE(view.rightClick(0), "dialog 9101 no longer exists");
}

// A script that looks up a control the dialog does not have ends there.
void LookUpAMissingControl() {
  // Expected to record exactly two failures: the missing control and the dialog left open. If the
  // exception did not end the script, or WinDlgBox returned something other than DID_ERROR, a
  // third would be added and the caller's count would no longer match.
  Driver driver;
  driver.onDialog(9101, [](Dialog& d) {
    pmtest::Control(d.hwnd(), 999).setFocus();
    ADD_FAILURE() << "the script went on";
  });
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr), DID_ERROR);
}

TEST_F(DriverTest, ControlGivesTheControlsWidgetOrFailsNamingDialogAndControl) {
  {
    Driver driver;
    Run(driver, [](Dialog& d) {
      // Changes the state through the window call and reads it from the widget, which shows that
      // both refer to the same control.
      WinEnableWindow(WinWindowFromID(d.hwnd(), 11), FALSE);
      EXPECT_FALSE(pmtest::Control(d.hwnd(), 11).isEnabled());
      EXPECT_TRUE(pmtest::Control(d.hwnd(), 12).isEnabled());
      EXPECT_TRUE(pmtest::Control(d.hwnd(), 40).isVisible());
      EXPECT_FALSE(pmtest::Control(d.hwnd(), 43).isVisible());
      EXPECT_NONFATAL_FAILURE(EXPECT_THROW(pmtest::Control(d.hwnd(), 999), pmtest::ControlMissing),
                              "dialog 9101 has no control 999");
      d.press("Esc");
    });
  }
  // The message gives the handle in decimal: 0x7777 is 30583.
  EXPECT_NONFATAL_FAILURE(EXPECT_THROW(pmtest::Control(0x7777, 10), pmtest::ControlMissing),
                          "handle 30583 is no window (asked for its control 10)");
  // Thrown in a script, it ends the script; the dialog goes as one left open.
  testing::TestPartResultArray failures;
  {
    // Collects the failures in an array instead of failing this test, since
    // EXPECT_NONFATAL_FAILURE can take only one and here two are due. The reporter is undone at
    // the end of the block, so the checks after it report normally again.
    testing::ScopedFakeTestPartResultReporter reporter(
        testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    LookUpAMissingControl();
  }
  ASSERT_EQ(failures.size(), 2);
  const std::string first = failures.GetTestPartResult(0).message(), second = failures.GetTestPartResult(1).message();
  EXPECT_NE(first.find("dialog 9101 has no control 999"), std::string::npos) << first;
  EXPECT_NE(second.find("dialog 9101 is still open after its script"), std::string::npos) << second;
}

// ---- Dialogs left loaded ------------------------------------------------------------------

HWND g_forgotten = NULLHANDLE;
// The driver has to exist before the dialog is loaded, because it answers only for dialogs loaded
// during its own life. It reports the forgotten one when it is destroyed, at the end of this
// function, which is why this is a function of its own that the macro can wrap.
void LoadAndForget() {
  Driver driver;
  g_forgotten = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  // A modal run ends it, but nobody destroys it.
  driver.onDialog(9101, [](Dialog& d) { d.press("Esc"); });
  // Ends the modal run but leaves the window in existence; that takes a separate WinDestroyWindow.
  WinProcessDlg(g_forgotten);
}

TEST_F(DriverTest, ADialogLoadedAndNeverDestroyedFailsTheTestNamingIt) {
  EXPECT_NONFATAL_FAILURE(LoadAndForget(), "dialog 9101 was loaded and never destroyed");
  EXPECT_FALSE(WinIsWindow(0, g_forgotten)) << "the driver cleans it up for the next test";
}

TEST_F(DriverTest, DialogsDestroyedInTimeOrLoadedBeforeTheDriverAreFine) {
  // Loaded before the driver exists, so the driver may neither report it nor destroy it. The inner
  // block ends the driver's life before the check that this window is still there.
  const HWND before = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  {
    Driver driver;
    driver.onDialog(9101, [](Dialog& d) { d.press("Enter"); });
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
    // Enter works the default button, 90, and its id becomes the result.
    EXPECT_EQ(WinProcessDlg(dlg), 90u);
    WinDestroyWindow(dlg);
  }
  EXPECT_TRUE(WinIsWindow(0, before));
  WinDestroyWindow(before);
}

TEST_F(DriverTest, TheHelpInstanceWindowIsNoLoadedDialog) {
  testing_common::TempDir dir;
  const std::string library = (dir / "TEST.HLP").string();
  // The library file is empty; the test needs the help instance window and not any help text.
  testing_common::TempDir::write(library, "");
  HELPINIT hi{};
  hi.cb = sizeof hi;
  hi.pszHelpWindowTitle = "Hilfe";
  hi.pszHelpLibraryName = library.c_str();
  HWND help = NULLHANDLE;
  {
    Driver driver;
    help = WinCreateHelpInstance(1, &hi);
    ASSERT_NE(help, NULLHANDLE) << hi.ulReturnCode;
  }
  EXPECT_TRUE(WinIsWindow(0, help)) << "the driver must leave the help instance alone";
  EXPECT_TRUE(WinDestroyHelpInstance(help));
}

// ---- Waiting for posted messages -------------------------------------------------------------

TEST_F(DriverTest, DeliverUntilTakesWhatAnotherThreadPostsInItsOrder) {
  Driver driver;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  // Static, so that the thread's lambda can use the array without capturing it. The messages carry
  // pointers to string literals, which remain valid however late they are delivered.
  static const char* const kTexts[] = {"Seite 1 wird gedruckt", "Seite 2 wird gedruckt", "Druck beendet"};
  g_msgs.clear();
  std::thread printer([dlg] {
    for (const char* t : kTexts) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      WinPostMsg(dlg, WM_USER + 2, MPFROMP(t), MPVOID);
    }
  });
  // Proc appends to g_msgs while this call waits, on this same thread; the other thread only posts
  // and does not touch the log. The pauses between the posts make the call wait for several
  // arrivals instead of finding all three at once.
  EXPECT_TRUE(driver.deliverUntil([] { return Of(WM_USER + 2).size() == 3; }));
  printer.join();
  const auto got = Of(WM_USER + 2);
  ASSERT_EQ(got.size(), 3u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].text, kTexts[i]);
    EXPECT_EQ(got[i].thread, std::this_thread::get_id());
  }
  // A condition that holds already returns at once.
  EXPECT_TRUE(driver.deliverUntil([] { return true; }, 0));
  WinDestroyWindow(dlg);
}

TEST_F(DriverTest, DeliverUntilFailsTheTestWhenTheTimeRunsOut) {
  Driver driver;
  QElapsedTimer waited;
  waited.start();
  bool result = true;
  int asked = 0;
  // The condition can never hold, as the counter only goes up from 0; it also records how often it
  // was asked. The timer was started before the call, so at least the full 60 ms must have passed
  // on it.
  EXPECT_NONFATAL_FAILURE(result = driver.deliverUntil([&] { return ++asked < 0; }, 60), "within 60 ms");
  EXPECT_FALSE(result);
  EXPECT_GE(waited.elapsed(), 60);
  EXPECT_GT(asked, 1) << "the condition is asked again while waiting";
}

// ---- Font dialog ---------------------------------------------------------------------------------

// The record as a dialog fills it for "Ändern": a 40-byte family buffer.
struct FontRecord {
  FONTDLG fd{};
  char family[40] = {};
  // The record points into its own family buffer, so a copy would still refer to the buffer of the
  // original. The buffer starts empty, which means no family has been chosen yet.
  FontRecord(HPS hps, int points) {
    fd.cbSize = sizeof fd;
    fd.hpsScreen = hps;
    fd.pszTitle = "Auswahl der Schriftart";
    fd.pszPreview = "Lexitorium";
    fd.pszFamilyname = family;
    fd.usFamilyBufLen = sizeof family;
    fd.clrFore = CLR_BLACK;
    fd.clrBack = CLR_WHITE;
    // A fixed-point number with whole points in the upper 16 bits and the fraction, here 0, in the
    // lower.
    fd.fxPointSize = MAKEFIXED(points, 0);
    fd.fl = FNTS_CENTER;
    fd.usCodePage = 437;
  }
};

TEST_F(DriverTest, FontDialogWritesTheChosenFamilyAndSizeAndStartsThereNextTime) {
  Driver driver;
  const HWND owner = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Proc, 0, 9101, nullptr);
  const HPS hps = WinGetPS(owner);
  FontRecord r(hps, 10);
  // Answers are queued before the dialog opens, because WinFontDlg does not return until it has
  // been answered.
  driver.chooseFont("Liberation Serif", 14);
  EXPECT_NE(WinFontDlg(HWND_DESKTOP, owner, &r.fd), NULLHANDLE);
  EXPECT_EQ(r.fd.lReturn, DID_OK);
  EXPECT_STREQ(r.family, "Liberation Serif");
  EXPECT_EQ(r.fd.fxPointSize, MAKEFIXED(14, 0));

  // Opened again on the same buffer: it starts at the last choice; cancel
  // leaves buffer and size alone.
  r.fd.fxPointSize = MAKEFIXED(10, 0);
  // The size was put back to 10 while the buffer keeps "Liberation Serif", so the second dialog
  // must take its start from both fields of the record and not from a choice remembered elsewhere.
  driver.cancelFontDialog();
  EXPECT_NE(WinFontDlg(HWND_DESKTOP, owner, &r.fd), NULLHANDLE);
  EXPECT_EQ(r.fd.lReturn, DID_CANCEL);
  EXPECT_STREQ(r.family, "Liberation Serif");
  EXPECT_EQ(r.fd.fxPointSize, MAKEFIXED(10, 0));

  // Holds the state each dialog started with, not what was chosen in it: the first entry shows 10
  // points although 14 were picked.
  const auto& shown = driver.fontDialogs();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].title, "Auswahl der Schriftart");
  EXPECT_EQ(shown[0].preview, "Lexitorium");
  EXPECT_EQ(shown[0].family, QApplication::font().family().toStdString()) << "an empty buffer starts at the default";
  EXPECT_EQ(shown[0].points, 10);
  EXPECT_EQ(shown[1].family, "Liberation Serif");
  EXPECT_EQ(shown[1].points, 10);
  WinReleasePS(hps);
  WinDestroyWindow(owner);
}

TEST_F(DriverTest, FontDialogStartsAtTheFamilyInTheBuffer) {
  struct Case {
    const char* buffer;  // program text
    int points;
    const char* family;  // shown at the start
  };
  const Case cases[] = {
      {"Liberation Mono", 12, "Liberation Mono"},
      {"Courier", 10, "Liberation Mono"},  // the program's face names stand for their families
      {"Tms Rmn", 24, "Liberation Serif"},
      {"Helv", 8, "Liberation Sans"},
  };
  Driver driver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    FontRecord r(NULLHANDLE, c.points);
    std::strcpy(r.family, c.buffer);
    driver.cancelFontDialog();
    EXPECT_NE(WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd), NULLHANDLE);
    ASSERT_FALSE(driver.fontDialogs().empty());
    EXPECT_EQ(driver.fontDialogs().back().family, c.family);
    EXPECT_EQ(driver.fontDialogs().back().points, c.points);
    // Cancelling leaves the program's own name in the buffer; "Courier" is not replaced by the
    // family it stood for.
    EXPECT_STREQ(r.family, c.buffer);
  }
}

// The length counts the terminating null: 8 leaves room for the 7 characters of "Liberat", 1 for
// none at all, and 16 is the first that holds the 15 characters of "Liberation Mono".
TEST_F(DriverTest, FontDialogCutsTheFamilyToTheBuffer) {
  struct Case {
    USHORT length;
    const char* expected;
  };
  Driver driver;
  for (const Case& c : {Case{8, "Liberat"}, Case{1, ""}, Case{15, "Liberation Mon"}, Case{16, "Liberation Mono"}}) {
    SCOPED_TRACE(c.length);
    char buffer[24];
    // The array is longer than any length tested and filled with a mark, so the byte just behind
    // the permitted length shows whether it was written to.
    std::memset(buffer, '#', sizeof buffer);
    buffer[0] = '\0';
    FontRecord r(NULLHANDLE, 10);
    r.fd.pszFamilyname = buffer;
    r.fd.usFamilyBufLen = c.length;
    driver.chooseFont("Liberation Mono", 9);
    WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd);
    EXPECT_EQ(r.fd.lReturn, DID_OK);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.length], '#') << "wrote past the buffer";
  }
}

TEST_F(DriverTest, FontDialogWithoutTitleOrPreviewShowsItsOwnInGerman) {
  Driver driver;
  FontRecord r(NULLHANDLE, 10);
  r.fd.pszTitle = nullptr;
  r.fd.pszPreview = nullptr;
  driver.cancelFontDialog();
  WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd);
  ASSERT_EQ(driver.fontDialogs().size(), 1u);
  std::string german;
  // The expected title is Qt's own German translation, brought into code page 850 like the title
  // the driver reports. Without a loaded translation Qt returns the English text unchanged, which
  // the next check rules out.
  ASSERT_TRUE(cp850::from_utf8(QCoreApplication::translate("QFontDialog", "Select Font").toStdString(), german));
  EXPECT_NE(german, "Select Font");
  EXPECT_EQ(driver.fontDialogs()[0].title, german);
  EXPECT_FALSE(driver.fontDialogs()[0].preview.empty());
}

// With no answer queued the dialog counts as cancelled, so the record stays as it was, and the
// driver reports a failure.
void FontDialogWithoutAnswer() {
  Driver driver;
  FontRecord r(NULLHANDLE, 10);
  std::strcpy(r.family, "Courier");
  WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd);
  EXPECT_EQ(r.fd.lReturn, DID_CANCEL);
  EXPECT_STREQ(r.family, "Courier");
}
void FontAnswerNeverUsed() {
  Driver driver;
  driver.chooseFont("Liberation Serif", 12);
}
// A queued answer naming an unknown family also ends in a cancel, and the buffer stays empty.
void FontThatIsNotListed() {
  Driver driver;
  FontRecord r(NULLHANDLE, 10);
  driver.chooseFont("Keine Solche Schrift", 12);
  WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd);
  EXPECT_EQ(r.fd.lReturn, DID_CANCEL);
  EXPECT_STREQ(r.family, "");
}

// Each helper owns its driver, so failures reported at the driver's destruction still fall inside
// the macro. Each must cause exactly one failure; a wrong result in the helper's own checks would
// add another.
TEST_F(DriverTest, FontDialogAnswersMustMatchTheDialogsShown) {
  EXPECT_NONFATAL_FAILURE(FontDialogWithoutAnswer(), "font dialog \"Auswahl der Schriftart\" has no queued answer");
  EXPECT_NONFATAL_FAILURE(FontAnswerNeverUsed(), "1 font dialog answer(s) never used");
  EXPECT_NONFATAL_FAILURE(FontThatIsNotListed(), "font dialog lists no family \"Keine Solche Schrift\"");
}

TEST_F(DriverTest, FontDialogThatNobodyCanAnswerIsNotShown) {
  EXPECT_EQ(WinFontDlg(HWND_DESKTOP, NULLHANDLE, nullptr), NULLHANDLE);
  // Offscreen and without a driver nobody could ever answer it.
  FontRecord r(NULLHANDLE, 10);
  // An arbitrary mark: when the dialog is refused, the record must come back untouched, including
  // the result field.
  r.fd.lReturn = 12345;
  EXPECT_EQ(WinFontDlg(HWND_DESKTOP, NULLHANDLE, &r.fd), NULLHANDLE);
  EXPECT_EQ(r.fd.lReturn, 12345u);
}

}  // namespace
