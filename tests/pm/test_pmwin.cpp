// The window services: controls, their messages and notifications, default
// dialog behaviour, modal runs, message boxes and posting across threads,
// driven as a user would through the test driver.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontInfo>
#include <QRect>
#include <QWidget>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "tests/common/bound.h"

using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;

namespace {

// A dialog with one control of every kind.
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
// clang-format off
constexpr DlgControl kAllControls[] = {
    {.kind = CtlKind::StaticText, .id = 10, .text = "~Name"_cp, .x = 4, .y = 150, .cx = 60, .cy = 8, .style = WS_VISIBLE},
    {.kind = CtlKind::EntryField, .id = 11, .text = nullptr, .x = 4, .y = 138, .cx = 120, .cy = 10,
     .style = kTab | ES_MARGIN | WS_GROUP},
    {.kind = CtlKind::EntryField, .id = 12, .text = "fest"_cp, .x = 130, .y = 138, .cx = 60, .cy = 10,
     .style = kTab | ES_MARGIN | ES_READONLY},
    {.kind = CtlKind::GroupBox, .id = 20, .text = "Stufe"_cp, .x = 4, .y = 90, .cx = 60, .cy = 44,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 21, .text = "1"_cp, .x = 8, .y = 116, .cx = 40, .cy = 8, .style = kTab},
    {.kind = CtlKind::RadioButton, .id = 22, .text = "2"_cp, .x = 8, .y = 106, .cx = 40, .cy = 8, .style = WS_VISIBLE},
    {.kind = CtlKind::RadioButton, .id = 23, .text = "3"_cp, .x = 8, .y = 96, .cx = 40, .cy = 8, .style = WS_VISIBLE},
    {.kind = CtlKind::FilledRect, .id = 30, .text = nullptr, .x = 68, .y = 90, .cx = 2, .cy = 44,
     .style = WS_VISIBLE | WS_GROUP, .fg = RGB(38, 142, 210)},
    {.kind = CtlKind::RadioButton, .id = 31, .text = "A"_cp, .x = 74, .y = 116, .cx = 40, .cy = 8, .style = kTab},
    {.kind = CtlKind::RadioButton, .id = 32, .text = "B"_cp, .x = 74, .y = 106, .cx = 40, .cy = 8, .style = WS_VISIBLE},
    {.kind = CtlKind::CheckBox, .id = 40, .text = "~Sichern"_cp, .x = 74, .y = 94, .cx = 60, .cy = 8,
     .style = kTab | WS_GROUP},
    {.kind = CtlKind::ListBox, .id = 50, .text = nullptr, .x = 140, .y = 60, .cx = 100, .cy = 74,
     .style = kTab | LS_MULTIPLESEL | LS_EXTENDEDSEL, .font = "9.Courier"},
    {.kind = CtlKind::ListBox, .id = 51, .text = nullptr, .x = 244, .y = 60, .cx = 60, .cy = 74, .style = kTab},
    {.kind = CtlKind::DropDown, .id = 60, .text = nullptr, .x = 4, .y = 70, .cx = 120, .cy = 12, .style = kTab},
    {.kind = CtlKind::Slider, .id = 70, .text = nullptr, .x = 4, .y = 50, .cx = 120, .cy = 14, .style = kTab,
     .increments = 100},
    {.kind = CtlKind::Frame, .id = 80, .text = nullptr, .x = 2, .y = 2, .cx = 306, .cy = 40, .style = WS_VISIBLE},
    {.kind = CtlKind::PushButton, .id = 90, .text = "~OK"_cp, .x = 6, .y = 6, .cx = 50, .cy = 14,
     .style = kTab | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = 91, .text = "A & B"_cp, .x = 60, .y = 6, .cx = 50, .cy = 14, .style = kTab},
    {.kind = CtlKind::PushButton, .id = 92, .text = "~Hilfe"_cp, .x = 114, .y = 6, .cx = 50, .cy = 14,
     .style = kTab | BS_HELP, .bg = RGB(200, 200, 0)},
    {.kind = CtlKind::PushButton, .id = 93, .text = "~Weiter"_cp, .x = 168, .y = 6, .cx = 50, .cy = 14,
     .style = kTab | BS_NOPOINTERFOCUS},
    {.kind = CtlKind::PushButton, .id = 94, .text = "~Neu"_cp, .x = 222, .y = 6, .cx = 50, .cy = 14, .style = kTab},
};
// clang-format on
constexpr DlgTemplate kTestDlg = {9001, "Test"_cp, FS_DLGBORDER, 312, 160, kAllControls, std::size(kAllControls)};

// A small second dialog, opened from the first.
// clang-format off
constexpr DlgControl kInnerControls[] = {
    {.kind = CtlKind::EntryField, .id = 101, .text = nullptr, .x = 4, .y = 30, .cx = 100, .cy = 10, .style = kTab | ES_MARGIN},
    {.kind = CtlKind::PushButton, .id = 102, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14,
     .style = kTab | BS_DEFAULT},
};
// clang-format on
constexpr DlgTemplate kInnerDlg = {9002, "Innen"_cp, FS_DLGBORDER, 110, 46, kInnerControls, std::size(kInnerControls)};

// One message as a dialog procedure received it, reduced to plain values. A test can thus check it
// after the run, when the windows and whatever the parameters pointed to may be gone.
struct Msg {
  HWND hwnd;
  USHORT dialog;  // id of the dialog that received it
  ULONG msg;
  USHORT lo1, hi1;  // mp1
  ULONG mp2;
  std::thread::id thread;
  std::string text;  // mp1 as a text, for WM_USER messages
};

// What the test dialog procedure saw, and how it behaves.
struct Log {
  // In order of arrival, with the messages of a nested dialog in between. The dialog field tells
  // the two apart.
  std::vector<Msg> msgs;
  bool ignoreCancel = false;  // command 2 does not reach WinDefDlgProc
  bool keepOpen = false;      // no command reaches WinDefDlgProc
  ULONG innerResult = 0;      // result of the nested dialog opened by 94
  HWND innerOwnerSeen = 0;
};
// Shared by TestProc and InnerProc, which can be handed no context of a test's own. SetUp replaces
// it as a whole. Scripts clear just msgs, so a flag set before the run stays in force until its
// end.
Log g_log;

// Returns copies, so a result that has been kept is untouched when the log is cleared or grows.
std::vector<Msg> Of(ULONG msg) {
  std::vector<Msg> out;
  for (const Msg& m : g_log.msgs)
    if (m.msg == msg) out.push_back(m);
  return out;
}

std::vector<std::pair<USHORT, USHORT>> Controls() {  // (id, code) of WM_CONTROL, in order
  std::vector<std::pair<USHORT, USHORT>> out;
  for (const Msg& m : Of(WM_CONTROL)) out.emplace_back(m.lo1, m.hi1);
  return out;
}

// Procedure of the small dialog. It logs keys and commands and nothing else, so its start and its
// notifications do not show up among the messages of the outer dialog.
MRESULT InnerProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CHAR || msg == WM_COMMAND)
    g_log.msgs.push_back({hwnd,
                          WinQueryWindowUShort(hwnd, QWS_ID),
                          msg,
                          SHORT1FROMMP(mp1),
                          SHORT2FROMMP(mp1),
                          LONGFROMMP(mp2),
                          std::this_thread::get_id(),
                          {}});
  if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == 102) {
    char buf[40];
    WinQueryDlgItemText(hwnd, 101, sizeof buf, buf);
    // The result is the length of the text in field 101, which no default handling would give:
    // "vier" ends the dialog with 4, while WinDefDlgProc would have ended it with the button's id,
    // 102.
    WinDismissDlg(hwnd, static_cast<ULONG>(std::strlen(buf)));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT TestProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Msg m{hwnd,
        WinQueryWindowUShort(hwnd, QWS_ID),
        msg,
        SHORT1FROMMP(mp1),
        SHORT2FROMMP(mp1),
        LONGFROMMP(mp2),
        std::this_thread::get_id(),
        {}};
  // Below WM_USER mp1 holds ids and flags, which must not be followed as a pointer. From WM_USER
  // up a sender in these tests passes either null or a zero-terminated text, and the text is
  // copied here.
  if (msg >= WM_USER && PVOIDFROMMP(mp1)) m.text = static_cast<const char*>(PVOIDFROMMP(mp1));
  // Logged before it is handled, so command 94 stands ahead of everything the nested dialog adds
  // while WinDlgBox below is still running.
  g_log.msgs.push_back(m);
  if (msg == WM_COMMAND) {
    const USHORT cmd = SHORT1FROMMP(mp1);
    if (cmd == 94) {
      // Returns when the nested dialog has been dismissed. A script that clicks 94 therefore finds
      // innerResult filled in as soon as its click returns.
      g_log.innerResult = WinDlgBox(HWND_DESKTOP, hwnd, InnerProc, 0, 9002, nullptr);
      return MRVOID;
    }
    // WinDefDlgProc ends the dialog on a command, so swallowing the command here is what keeps it
    // open. Command 94 never gets this far.
    if (g_log.keepOpen || (cmd == DID_CANCEL && g_log.ignoreCancel)) return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

const RESOURCE kTestResources[] = {{RT_DIALOG, kTestDlg.id, &kTestDlg}, {RT_DIALOG, kInnerDlg.id, &kInnerDlg}};

class PmWin : public testing::Test {
 protected:
  void SetUp() override {
    // The flags must be back at false as well, or a test that set keepOpen would leave the next
    // one with a dialog no button can close.
    g_log = Log{};
    ASSERT_EQ(DosBindResources(kTestResources, std::size(kTestResources)), NO_ERROR);
  }
  void TearDown() override { DosUnbindResources(kTestResources); }
  // Runs the test dialog modally with the script; returns its result.
  ULONG Run(Driver& driver, pmtest::Script script) {
    // The script has to be registered before WinDlgBox, which returns only once the dialog has
    // been dismissed. A script that comes back without ending the dialog makes the driver report a
    // failure and end the run with DID_ERROR.
    driver.onDialog(9001, std::move(script));
    return WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  }
};

// ---- Templates -----------------------------------------------------------------

TEST_F(PmWin, ControlsAreFoundByIdAndPlacedFromTheLowerLeftInDialogUnits) {
  // Loads the dialog without a modal run, so no driver or script is needed. In return the test has
  // to destroy the window itself, since the fixture just unbinds the templates.
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  for (const DlgControl& c : kAllControls) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    HWND h = WinWindowFromID(dlg, c.id);
    EXPECT_NE(h, NULLHANDLE);
    // Checks both directions: id to window and window back to id.
    EXPECT_EQ(WinQueryWindowUShort(h, QWS_ID), c.id);
  }
  EXPECT_EQ(WinWindowFromID(dlg, 999), NULLHANDLE);
  // The label (y 150) stands above its field (y 138); the buttons (y 6) at the bottom.
  auto rect = [dlg](USHORT id) { return pmtest::Control(dlg, id).geometry(); };
  // The template counts y upwards from the bottom edge, Qt downwards from the top. The label with
  // the larger y, 150 against 138, must therefore have the smaller pixel position.
  EXPECT_LT(rect(10).bottom(), rect(11).top());
  EXPECT_GT(rect(90).top(), rect(70).bottom());
  // Both axes scale with the dialog font; a control twice as wide in units
  // is twice as wide in pixels (to rounding).
  EXPECT_NEAR(rect(11).width(), 2 * rect(12).width(), 2);
  const QWidget* d = pm::Find(dlg)->widget;
  // Frame 80 reaches from x 2 to 308 and from y 2 to 42 in a template of 312 by 160, so its right
  // and lower edges in pixels must lie within the dialog.
  EXPECT_GE(d->width(), rect(80).right());
  EXPECT_GE(d->height(), rect(80).bottom());
  WinDestroyWindow(dlg);
  EXPECT_FALSE(WinIsWindow(0, dlg));
}

TEST_F(PmWin, FontsAndColoursComeFromTheTemplate) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  auto widget = [dlg](USHORT id) { return &pmtest::Control(dlg, id); };
  const QFont list = widget(50)->font();
  // The template says "9.Courier": point size, dot, face name. The face is replaced by a
  // Liberation font of the same kind, the size is kept.
  EXPECT_EQ(list.family().toStdString(), "Liberation Mono");
  EXPECT_EQ(list.pointSize(), 9);
  EXPECT_TRUE(QFontInfo(list).fixedPitch());
  const QFont serif = pm::FontFromName("18.Tms Rmn", widget(10)->font());
  EXPECT_EQ(serif.family().toStdString(), "Liberation Serif");
  EXPECT_EQ(serif.pointSize(), 18);
  // A style follows the face name after a blank and must not be taken for part of the family.
  const QFont italic = pm::FontFromName("36.Tms Rmn Italic", widget(10)->font());
  EXPECT_TRUE(italic.italic());
  EXPECT_EQ(italic.pointSize(), 36);
  // Controls without a font of their own use the dialog's.
  EXPECT_EQ(widget(11)->font(), pm::Find(dlg)->widget->font());
  // The palette role depends on the kind of control: a push button's bg is its Button colour,
  // while a filled rectangle, being all ground, has its fg as Window colour.
  EXPECT_EQ(widget(92)->palette().color(QPalette::Button), QColor(200, 200, 0));
  EXPECT_EQ(widget(30)->palette().color(QPalette::Window), QColor(38, 142, 210));
  WinDestroyWindow(dlg);
}

TEST_F(PmWin, InitDlgComesFirstAndTheFocusGoesToTheFirstTabStop) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    // Static text 10 comes first in the template but has no WS_TABSTOP, so the focus passes it
    // over and lands in field 11.
    EXPECT_EQ(d.focused(), 11);
    d.press(Key::Esc);
  });
  ASSERT_FALSE(g_log.msgs.empty());
  // TestProc logs each message it gets, so this also rules out that any other one arrives ahead of
  // WM_INITDLG.
  EXPECT_EQ(g_log.msgs.front().msg, WM_INITDLG);
}

TEST_F(PmWin, TabOrderIsTemplateOrder) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    // Focusable controls in template order; radio and list rows by tab too.
    std::vector<USHORT> seen;
    // The focus is read before each Tab, so the first entry is the control the dialog opened with,
    // and thirteen rounds end at 93. Radio buttons 22, 23 and 32 are missing from the list because
    // they have no WS_TABSTOP; the arrow keys reach them. The read-only field 12 and button 93,
    // which takes no focus from the pointer, are still tab stops.
    for (int i = 0; i < 13; ++i) {
      seen.push_back(d.focused());
      d.press(Key::Tab);
    }
    const std::vector<USHORT> expected = {11, 12, 21, 31, 40, 50, 51, 60, 70, 90, 91, 92, 93};
    EXPECT_EQ(seen, expected);
    d.press(Key::Esc);
  });
}

// ---- Entry fields ----------------------------------------------------------------

TEST_F(PmWin, EntryFieldRoundTripsCodePage850TextAndKeepsItsLimit) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    EXPECT_EQ(d.textLimit(11), 32);  // until told otherwise
    WinSendDlgItemMsg(d.hwnd(), 11, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
    EXPECT_EQ(d.textLimit(11), 39);
    d.type(11, "Grüße äöüß é");
    // text() gives the bytes the program would read, in code page 850, hence the _cp literal.
    // shown() gives what stands on the screen as UTF-8, hence the plain one.
    EXPECT_EQ(d.text(11), std::string("Grüße äöüß é"_cp));
    EXPECT_EQ(d.shown(11), "Grüße äöüß é");

    // The 40th character is refused.
    d.clear(11);
    // 38 letters and the "ä" make 39, so "ö" and "ü" no longer fit. Each character is one byte in
    // code page 850, so the limit counts characters and bytes alike.
    d.type(11, std::string(38, 'x') + "äöü");
    EXPECT_EQ(d.text(11), std::string(38, 'x') + "ä"_cp);
    EXPECT_EQ(d.text(11).size(), 39u);

    // A character code page 850 does not hold is refused, not stored as '?'.
    d.clear(11);
    // The three characters are dropped one by one and the letters around them stay, so "abc"
    // remains.
    d.type(11, "a€b→cł");
    EXPECT_EQ(d.text(11), "abc");

    // Set from the program and read back byte for byte, arrows included.
    WinSetDlgItemText(d.hwnd(), 11, "Zul. \x18\x19 \x84\x94\x81\xE1\x82");
    EXPECT_EQ(d.shown(11), "Zul. ↑↓ äöüßé");
    EXPECT_EQ(d.text(11), "Zul. \x18\x19 \x84\x94\x81\xE1\x82");
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, EntryFieldReportsChangeAndFocus) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    d.focus(11);
    // Cleared after the focus has moved, so that the EN_SETFOCUS of field 11 is not among the
    // notifications looked at below.
    g_log.msgs.clear();
    d.type(11, "ab");
    d.focus(60);
    using P = std::pair<USHORT, USHORT>;
    const auto seen = Controls();
    // One EN_CHANGE for each typed character, so "ab" gives two.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), P{11, EN_CHANGE}), 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_NE(std::find(seen.begin(), seen.end(), P{11, EN_KILLFOCUS}), seen.end());
    g_log.msgs.clear();
    d.focus(11);
    // The whole list is compared, so the drop-down list 60 must not report anything when it loses
    // the focus to the field.
    EXPECT_EQ(Controls(), (std::vector<P>{{11, EN_SETFOCUS}}));
    // mp2 is the field's window.
    EXPECT_EQ(Of(WM_CONTROL).back().mp2, WinWindowFromID(d.hwnd(), 11));
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, ReadOnlyFieldTakesNoTyping) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    EXPECT_TRUE(d.readOnly(12));
    // The driver types as a user does, and the style stops that. The text set from the template
    // stays as it was.
    d.type(12, "xyz");
    EXPECT_EQ(d.text(12), "fest");
    WinSendDlgItemMsg(d.hwnd(), 12, EM_SETREADONLY, MPFROMSHORT(FALSE), MPVOID);
    d.type(12, "!");
    // With the flag off the same typing works, and the character is added behind the text already
    // there.
    EXPECT_EQ(d.text(12), "fest!");
    WinSendDlgItemMsg(d.hwnd(), 11, EM_SETREADONLY, MPFROMSHORT(TRUE), MPVOID);
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(d.hwnd(), 11, EM_QUERYREADONLY, MPVOID, MPVOID)), TRUE);
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, QueryTextCutsToTheBufferAndTerminates) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  WinSetDlgItemText(dlg, 11, "ABCDEFG");
  struct Case {
    LONG size;
    const char* expected;
  };
  // The size counts the terminating zero: 3 leaves room for "AB", 7 for "ABCDEF", and 8 is the
  // first to hold all seven letters. A size of 1 gives an empty string, not an unterminated
  // buffer.
  for (const Case& c : {Case{1, ""}, Case{3, "AB"}, Case{7, "ABCDEF"}, Case{8, "ABCDEFG"}, Case{255, "ABCDEFG"}}) {
    SCOPED_TRACE("buffer of " + std::to_string(c.size));
    char buf[300];
    // The filler makes an overrun visible: buf[c.size] is the first byte behind the size passed in
    // and must still be '#'. With 300 bytes even the case of 255 has such a byte.
    std::memset(buf, '#', sizeof buf);
    const ULONG n = WinQueryDlgItemText(dlg, 11, c.size, buf);
    EXPECT_STREQ(buf, c.expected);
    // The returned count leaves out the terminating zero and is that of the text after cutting,
    // not of the full text.
    EXPECT_EQ(n, std::strlen(c.expected));
    EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
  }
  // Window text of the other kinds: static text, button, dialog title.
  char buf[40];
  WinQueryDlgItemText(dlg, 10, sizeof buf, buf);
  // The marker comes back as '~', the way the program wrote it, although the widget itself holds
  // Qt's '&'.
  EXPECT_STREQ(buf, "~Name");
  WinSetDlgItemText(dlg, 90, "~Los"_cp);
  WinQueryDlgItemText(dlg, 90, sizeof buf, buf);
  EXPECT_STREQ(buf, "~Los");
  WinQueryWindowText(dlg, sizeof buf, buf);
  EXPECT_STREQ(buf, "Test");
  WinDestroyWindow(dlg);
}

TEST_F(PmWin, DialogItemShortsAreDecimalText) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  char buf[16];
  WinSetDlgItemShort(dlg, 11, 65535, FALSE);
  WinQueryDlgItemText(dlg, 11, sizeof buf, buf);
  EXPECT_STREQ(buf, "65535");
  // As a USHORT, -5 is 65531. The last argument decides that it is written as "-5" again.
  WinSetDlgItemShort(dlg, 11, static_cast<USHORT>(-5), TRUE);
  WinQueryDlgItemText(dlg, 11, sizeof buf, buf);
  EXPECT_STREQ(buf, "-5");

  struct Case {
    const char* text;
    BOOL fSigned;
    BOOL ok;
    SHORT value;
  };
  // The same text can be valid for one sign and not for the other: 40000 fits an unsigned short,
  // where the SHORT then holds -25536, but exceeds the signed maximum of 32767. 70000 is too large
  // for both. Blanks around the digits are accepted, letters behind them are not.
  const Case cases[] = {
      {"42", FALSE, TRUE, 42},
      {" 7 ", FALSE, TRUE, 7},
      {"-12", TRUE, TRUE, -12},
      {"-12", FALSE, FALSE, 0},
      {"", FALSE, FALSE, 0},
      {"12a", FALSE, FALSE, 0},
      {"40000", FALSE, TRUE, static_cast<SHORT>(40000)},
      {"40000", TRUE, FALSE, 0},
      {"70000", FALSE, FALSE, 0},
      {"abc", TRUE, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.text << (c.fSigned ? "\" signed" : "\" unsigned"));
    WinSetDlgItemText(dlg, 11, c.text);
    // A marker value: when the query fails, the caller's variable must still hold 1234.
    SHORT v = 1234;
    EXPECT_EQ(WinQueryDlgItemShort(dlg, 11, &v, c.fSigned), c.ok);
    EXPECT_EQ(v, c.ok ? c.value : 1234);
  }
  WinDestroyWindow(dlg);
}

// ---- Buttons -----------------------------------------------------------------------

TEST_F(PmWin, PushButtonsSendCommandsAndTheHelpButtonRaisesHelp) {
  Driver driver;
  // Without this the first click would end the dialog in WinDefDlgProc. The script must then
  // dismiss it by its own call.
  g_log.keepOpen = true;
  Run(driver, [](Dialog& d) {
    g_log.msgs.clear();
    d.click(91);
    // A failing ASSERT_ leaves just the script, not the test. The dialog is then still open, which
    // the driver reports as a further failure before it ends the run.
    ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(Of(WM_COMMAND)[0].lo1, 91);
    // The low short of mp2 names where the command came from, here a push button.
    EXPECT_EQ(Of(WM_COMMAND)[0].mp2 & 0xFFFF, CMDSRC_PUSHBUTTON);
    g_log.msgs.clear();
    d.click(92);
    // BS_HELP turns the click into WM_HELP with the button's id, in place of a command and not in
    // addition to it.
    EXPECT_TRUE(Of(WM_COMMAND).empty());
    ASSERT_EQ(Of(WM_HELP).size(), 1u);
    EXPECT_EQ(Of(WM_HELP)[0].lo1, 92);
    // A disabled button sends nothing.
    WinEnableWindow(WinWindowFromID(d.hwnd(), 91), FALSE);
    EXPECT_FALSE(d.enabled(91));
    g_log.msgs.clear();
    // BM_CLICK goes to the button directly, without the driver's mouse, so it is the control
    // itself that has to turn the click down.
    WinSendDlgItemMsg(d.hwnd(), 91, BM_CLICK, MPVOID, MPVOID);
    EXPECT_TRUE(Of(WM_COMMAND).empty());
    WinDismissDlg(d.hwnd(), 5);
  });
}

TEST_F(PmWin, ButtonWithoutPointerFocusLeavesTheFocusWhereItIs) {
  Driver driver;
  g_log.keepOpen = true;
  Run(driver, [](Dialog& d) {
    d.focus(11);
    d.click(93);
    // The click works as usual and sends command 93, but the text cursor stays in the field.
    // Button 91, without BS_NOPOINTERFOCUS, is the counterpart that does take the focus.
    EXPECT_EQ(d.focused(), 11);
    EXPECT_EQ(Of(WM_COMMAND).back().lo1, 93);
    d.click(91);
    EXPECT_EQ(d.focused(), 91);
    WinDismissDlg(d.hwnd(), 1);
  });
}

TEST_F(PmWin, MnemonicMarkersShowAsUnderlinedLetters) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    // Qt marks the mnemonic with '&', so '~' is translated on the way in. An '&' in the text has
    // to be doubled, or Qt would read it as a marker too.
    EXPECT_EQ(d.shown(90), "&OK");
    EXPECT_EQ(d.shown(91), "A && B");  // a literal '&' stays one
    EXPECT_EQ(d.shown(10), "&Name");
    EXPECT_EQ(d.shown(40), "&Sichern");
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, RadioButtonsExcludeEachOtherOnlyWithinTheirTemplateGroup) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    // The reply is an unsigned short. The cast brings "none checked" back as -1 instead of 65535.
    auto index = [h](USHORT id) {
      return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(h, id, BM_QUERYCHECKINDEX, MPVOID, MPVOID)));
    };
    EXPECT_EQ(index(20), -1);
    // One button in each group is checked first, so the steps below can show that a change in one
    // group leaves the other alone.
    d.check(31);
    d.check(22);
    EXPECT_TRUE(d.checked(22));
    EXPECT_TRUE(d.checked(31));  // the other group keeps its button
    d.check(21);
    EXPECT_TRUE(d.checked(21));
    EXPECT_FALSE(d.checked(22));
    EXPECT_FALSE(d.checked(23));
    EXPECT_TRUE(d.checked(31));
    // Counted from the group box: "1" is place 1.
    EXPECT_EQ(index(20), 1);
    // Any member of the group may be asked, not just the control that opens it. Places count from
    // that opening control: 20 is 0, so 21, 22 and 23 are 1, 2 and 3.
    EXPECT_EQ(index(23), 1);
    EXPECT_EQ(index(31), 1);  // filled rectangle 30 opens the second group
    d.check(32);
    // The same count in the second group: 30 is 0, 31 is 1, 32 is 2.
    EXPECT_EQ(index(30), 2);
    EXPECT_TRUE(d.checked(21));
    // Clicking the checked button again keeps it checked and reports again.
    g_log.msgs.clear();
    d.check(32);
    EXPECT_TRUE(d.checked(32));
    EXPECT_EQ(Controls(), (std::vector<std::pair<USHORT, USHORT>>{{32, BN_CLICKED}}));
    // Set by the program.
    WinSendDlgItemMsg(h, 23, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    // Setting a check by message keeps the group exclusive as a click does: 21 loses its mark, and
    // 23 is place 3.
    EXPECT_EQ(index(20), 3);
    EXPECT_FALSE(d.checked(21));
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(h, 23, BM_QUERYCHECK, MPVOID, MPVOID)), 1);
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(h, 21, BM_QUERYCHECK, MPVOID, MPVOID)), 0);
    d.press(Key::Esc);
  });
}

// The keyboard's way through a group of radio buttons: the arrow keys move
// to the next or previous button of the template group, round the end, and
// check it; Tab enters the group at its checked button.
TEST_F(PmWin, ArrowKeysChooseWithinTheGroupAndTabEntersAtTheCheckedButton) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    d.check(31);
    // The walk starts here at 21. Down and Right go forward, Up and Left back. The third step
    // wraps from 23 to 21 and the fourth from 21 back to 23.
    d.check(21);
    struct {
      const char* key;
      USHORT now;
    } steps[] = {{"Down", 22}, {"Right", 23}, {"Down", 21}, {"Up", 23}, {"Left", 22}, {"Left", 21}};
    for (const auto& step : steps) {
      SCOPED_TRACE(step.key);
      g_log.msgs.clear();
      d.press(step.key);
      EXPECT_EQ(d.focused(), step.now);
      // All three buttons are looked at after each key, so a step that checks the new button
      // without clearing the old one is noticed.
      for (USHORT id : {21, 22, 23}) EXPECT_EQ(d.checked(id), id == step.now) << id;
      EXPECT_EQ(Controls(), (std::vector<std::pair<USHORT, USHORT>>{{step.now, BN_CLICKED}}));
      // A key the button has used must not go on to the dialog as a key press. Its release may
      // still arrive.
      for (const Msg& m : Of(WM_CHAR)) EXPECT_TRUE(m.lo1 & KC_KEYUP) << "the button has used the key";
    }
    EXPECT_TRUE(d.checked(31)) << "the other group stays as it was";
    // The second argument names the control that gets the key. Button 32 has no WS_TABSTOP, yet
    // the arrow reaches it within the group.
    d.press("Down", 31);
    EXPECT_EQ(d.focused(), 32);
    EXPECT_TRUE(d.checked(32));
    EXPECT_TRUE(d.checked(21));

    // Checked by the program, 23 is where Tab comes into the group, both ways.
    WinSendDlgItemMsg(d.hwnd(), 23, BM_SETCHECK, MPFROMSHORT(1), MPVOID);
    // Field 12 is the last tab stop before the first group, so the next Tab must enter that group.
    d.focus(12);
    d.press(Key::Tab);
    EXPECT_EQ(d.focused(), 23);
    d.press(Key::Tab);
    // Both groups are entered at a button without WS_TABSTOP of its own, 23 and 32, since the
    // checked button takes the place of the one the template names.
    EXPECT_EQ(d.focused(), 32);
    d.press("Shift+Tab");
    EXPECT_EQ(d.focused(), 23);
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, CheckBoxTogglesOnClickAndReports) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    // The focus is moved before the log is cleared, so the list compared below holds the two
    // clicks and nothing else.
    d.focus(40);
    g_log.msgs.clear();
    d.click(40);
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(h, 40, BM_QUERYCHECK, MPVOID, MPVOID)), 1);
    d.click(40);
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(h, 40, BM_QUERYCHECK, MPVOID, MPVOID)), 0);
    EXPECT_EQ(Controls(), (std::vector<std::pair<USHORT, USHORT>>{{40, BN_CLICKED}, {40, BN_CLICKED}}));
    g_log.msgs.clear();
    // The reply is 0, the state before the call; the box was left unchecked by the second click.
    EXPECT_EQ(SHORT1FROMMR(WinSendDlgItemMsg(h, 40, BM_SETCHECK, MPFROMSHORT(1), MPVOID)), 0);
    EXPECT_TRUE(d.checked(40));
    EXPECT_TRUE(Controls().empty());  // setting by program is no click
    d.press(Key::Esc);
  });
}

// ---- List boxes ------------------------------------------------------------------------

SHORT Lm(HWND dlg, USHORT id, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
  // The cast to a signed SHORT lets replies be compared with LIT_NONE, which would not match as an
  // unsigned value.
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, msg, mp1, mp2)));
}

// Walks the selection as the program does; a walk that does not move on
// stops after more steps than there are rows.
std::vector<SHORT> WalkSelection(HWND dlg, USHORT id) {
  std::vector<SHORT> out;
  const int rows = Lm(dlg, id, LM_QUERYITEMCOUNT);
  // LIT_FIRST asks for the first selected row, any index for the next one after it. With rows 1, 4
  // and 6 selected the replies are 1, 4, 6 and LIT_NONE. If a reply repeated itself, the walk
  // would end with one entry more than there are rows, and the comparison in the test would fail.
  for (SHORT i = Lm(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST));
       i != LIT_NONE && static_cast<int>(out.size()) <= rows; i = Lm(dlg, id, LM_QUERYSELECTION, MPFROMSHORT(i)))
    out.push_back(i);
  return out;
}

// Appends n rows, "Zeile 0" onwards, and checks that each reply is the index of the new row. That
// holds only for a list that is empty beforehand. The string lives for one pass of the loop, so
// the list has to keep its own copy.
void Fill(HWND dlg, USHORT id, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = "Zeile " + std::to_string(i);
    EXPECT_EQ(Lm(dlg, id, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(row.c_str())), i);
  }
}

TEST_F(PmWin, ListBoxItemsInsertDeleteAndCount) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  Fill(dlg, 50, 5);
  EXPECT_EQ(Lm(dlg, 50, LM_QUERYITEMCOUNT), 5);
  // A delete answers with the number of rows left, not with an index.
  EXPECT_EQ(Lm(dlg, 50, LM_DELETEITEM, MPFROMSHORT(1)), 4);
  char buf[8];
  // mp1 packs the row and the buffer size, mp2 is the buffer. After the delete row 1 is "Zeile 2":
  // seven characters, which with the zero fill the eight bytes exactly.
  EXPECT_EQ(Lm(dlg, 50, LM_QUERYITEMTEXT, MPFROM2SHORT(1, sizeof buf), buf), 7);
  EXPECT_STREQ(buf, "Zeile 2");
  EXPECT_EQ(Lm(dlg, 50, LM_INSERTITEM, MPFROMSHORT(0), MPFROMP("\x18 Alphabetisch \x84")), 0);
  // Wraps a loaded dialog to read its controls as a script would, though no modal run is going on.
  pmtest::Dialog view(dlg);
  EXPECT_EQ(view.row(50, 0), "\x18 Alphabetisch \x84");
  WinSendDlgItemMsg(dlg, 50, LM_DELETEALL, MPVOID, MPVOID);
  EXPECT_EQ(Lm(dlg, 50, LM_QUERYITEMCOUNT), 0);
  // An emptied list has no first selected row, and the query must say so instead of naming row 0.
  EXPECT_EQ(Lm(dlg, 50, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), LIT_NONE);
  WinDestroyWindow(dlg);
}

TEST_F(PmWin, ListBoxMultipleSelectionIsWalkedInOrder) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 50, 8);
    // Selected by the user with ctrl+click, in any order.
    d.selectRows(50, {4, 1, 6});
    // Clicked as 4, 1, 6 but reported in row order, because the selection is a property of the
    // rows and not a history of clicks.
    EXPECT_EQ(d.selection(50), (std::vector<int>{1, 4, 6}));
    EXPECT_EQ(WalkSelection(h, 50), (std::vector<SHORT>{1, 4, 6}));
    // From a given index: the next selected one after it.
    EXPECT_EQ(Lm(h, 50, LM_QUERYSELECTION, MPFROMSHORT(1)), 4);
    // 6 is the last selected row, so the query that starts from it ends the walk.
    EXPECT_EQ(Lm(h, 50, LM_QUERYSELECTION, MPFROMSHORT(6)), LIT_NONE);
    // By the program: add and remove single rows, then none at all.
    WinSendDlgItemMsg(h, 50, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
    // Each message changes one row and leaves the others: {1, 4, 6} gains 0 and loses 4, which
    // gives {0, 1, 6}.
    WinSendDlgItemMsg(h, 50, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(FALSE));
    EXPECT_EQ(WalkSelection(h, 50), (std::vector<SHORT>{0, 1, 6}));
    // LIT_NONE in place of an index clears every row at once.
    WinSendDlgItemMsg(h, 50, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE));
    EXPECT_TRUE(WalkSelection(h, 50).empty());
    // Deleting rows moves the selection with them.
    d.selectRows(50, {2, 5});
    // Row 2 goes together with its mark. The row that was 5 moves up to 4 and stays selected.
    Lm(h, 50, LM_DELETEITEM, MPFROMSHORT(2));
    EXPECT_EQ(WalkSelection(h, 50), (std::vector<SHORT>{4}));
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, SingleSelectionListKeepsOneRow) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 51, 5);
    WinSendDlgItemMsg(h, 51, LM_SELECTITEM, MPFROMSHORT(2), MPFROMSHORT(TRUE));
    // List 51 has no LS_MULTIPLESEL, so selecting row 4 takes the mark from row 2, although
    // nothing was sent to deselect it.
    WinSendDlgItemMsg(h, 51, LM_SELECTITEM, MPFROMSHORT(4), MPFROMSHORT(TRUE));
    EXPECT_EQ(WalkSelection(h, 51), (std::vector<SHORT>{4}));
    d.clickRow(51, 1);
    EXPECT_EQ(WalkSelection(h, 51), (std::vector<SHORT>{1}));
    d.press(Key::Esc);
  });
}

TEST_F(PmWin, ListBoxReportsEnterDoubleClickAndMouseButton2) {
  Driver driver;
  g_log.keepOpen = true;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    Fill(h, 50, 4);
    d.selectRows(50, {1, 3});
    using P = std::pair<USHORT, USHORT>;
    auto count = [](P what) {
      const auto seen = Controls();
      return std::count(seen.begin(), seen.end(), what);
    };
    g_log.msgs.clear();
    d.press(Key::Enter, 50);
    // Enter in the list is reported as LN_ENTER, the same code a double click gives, and goes no
    // further. Passed on, it would press button 90.
    EXPECT_EQ(count({50, LN_ENTER}), 1);
    EXPECT_TRUE(Of(WM_COMMAND).empty()) << "Enter on the list must not press the default button";
    g_log.msgs.clear();
    d.doubleClickRow(50, 2);
    EXPECT_EQ(count({50, LN_ENTER}), 1);
    d.selectRows(50, {0, 3});
    // Two rows are marked, so a right click that selected the row under the pointer would change
    // this list.
    const std::vector<int> before = d.selection(50);
    g_log.msgs.clear();
    d.rightClick(50);
    EXPECT_EQ(count({50, WM_BUTTON2CLICK}), 1);
    EXPECT_EQ(WM_BUTTON2CLICK, 1046u);
    EXPECT_EQ(d.selection(50), before) << "mouse button 2 must leave the marks alone";
    // Mouse button 2 on the dialog itself.
    g_log.msgs.clear();
    // Id 0 stands for the dialog itself. Here the click arrives as a message of its own, whereas
    // from the list it came as a code within WM_CONTROL.
    d.rightClick(0);
    EXPECT_EQ(Of(WM_BUTTON2CLICK).size(), 1u);
    WinDismissDlg(h, 1);
  });
}

TEST_F(PmWin, DropDownListShowsAnyTextAndReportsAChoice) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    for (const char* t : {"Alphabetisch \x18", "Lernstatus \x18", "Eingabedatum \x19"})
      WinSendDlgItemMsg(h, 60, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(t));
    EXPECT_EQ(Lm(h, 60, LM_QUERYITEMCOUNT), 3);
    // The text need not be one of the three rows. The field shows it as given.
    WinSetDlgItemText(h, 60, "Unbekannt");
    EXPECT_EQ(d.text(60), "Unbekannt");
    g_log.msgs.clear();
    d.chooseItem(60, 2);
    // The choice replaces the free text with the row's own bytes. text() returns the raw 0x19,
    // shown() the arrow.
    EXPECT_EQ(d.text(60), "Eingabedatum \x19");
    EXPECT_EQ(d.shown(60), "Eingabedatum ↓");
    EXPECT_EQ(Controls(), (std::vector<std::pair<USHORT, USHORT>>{{60, CBN_LBSELECT}}));
    EXPECT_EQ(Lm(h, 60, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST)), 2);
    d.press(Key::Esc);
  });
}

// ---- Slider --------------------------------------------------------------------------------

TEST_F(PmWin, SliderTakesPositionsAndReportsTrackingAndChange) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    const HWND h = d.hwnd();
    g_log.msgs.clear();
    WinSendDlgItemMsg(h, 70, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMSHORT(42));
    EXPECT_EQ(d.slider(70), 42);
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(h, 70, SLM_QUERYSLIDERINFO, MPVOID, MPVOID)), 42u);
    // A position set by the program sends no notification, so a procedure may set the slider
    // without answering its own change.
    EXPECT_TRUE(Controls().empty());
    WinSendDlgItemMsg(h, 70, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMSHORT(150));
    EXPECT_EQ(d.slider(70), 99);  // 100 increments: 0 to 99

    // The log was not cleared after the set to 150. That its first entry below is SLN_SLIDERTRACK
    // with 7 shows that the limited set, too, was silent.
    d.dragSlider(70, 7);
    const auto notes = Of(WM_CONTROL);
    ASSERT_GE(notes.size(), 2u);
    // A drag reports its movement first and the final position last. Both carry the position in
    // the low short of mp2.
    EXPECT_EQ(notes.front().hi1, SLN_SLIDERTRACK);
    EXPECT_EQ(notes.front().mp2 & 0xFFFF, 7u);
    EXPECT_EQ(notes.back().hi1, SLN_CHANGE);
    EXPECT_EQ(notes.back().mp2 & 0xFFFF, 7u);

    d.focus(70);
    g_log.msgs.clear();
    d.press(Key::Up, 70);
    const auto keyed = Of(WM_CONTROL);
    // A key moves the arm one step, 7 to 8, and reports that as a finished change at once, without
    // tracking.
    EXPECT_EQ(keyed.size(), 1u);
    if (!keyed.empty()) {
      EXPECT_EQ(keyed[0].hi1, SLN_CHANGE);
      EXPECT_EQ(keyed[0].mp2 & 0xFFFF, 8u);
    }
    d.press(Key::Esc);
  });
}

// A slider of five positions, as its template says.
// clang-format off
constexpr DlgControl kFiveSteps[] = {
    {.kind = CtlKind::Slider, .id = 70, .text = nullptr, .x = 4, .y = 24, .cx = 120, .cy = 14, .style = kTab,
     .increments = 5},
    {.kind = CtlKind::PushButton, .id = 90, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14,
     .style = kTab | BS_DEFAULT},
};
// clang-format on
constexpr DlgTemplate kFiveStepsDlg = {9003, "Stufen"_cp, FS_DLGBORDER, 130, 44, kFiveSteps, std::size(kFiveSteps)};

TEST_F(PmWin, SliderTakesItsRangeFromTheTemplate) {
  // The fixture binds just the two templates in kTestResources. This one is bound for the length
  // of the test and must be in place before WinDlgBox asks for it.
  const testing_common::Bound bound(RT_DIALOG, kFiveStepsDlg.id, &kFiveStepsDlg);
  Driver driver;
  driver.onDialog(kFiveStepsDlg.id, [](Dialog& d) {
    const HWND h = d.hwnd();
    WinSendDlgItemMsg(h, 70, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMSHORT(3));
    EXPECT_EQ(d.slider(70), 3);
    WinSendDlgItemMsg(h, 70, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE), MPFROMSHORT(99));
    EXPECT_EQ(d.slider(70), 4) << "the last of five positions";
    d.dragSlider(70, 1);
    // The query reads the position the drag left behind, and the five keys below start from it.
    EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(h, 70, SLM_QUERYSLIDERINFO, MPVOID, MPVOID)), 1u);
    d.focus(70);
    g_log.msgs.clear();
    for (int i = 0; i < 5; ++i) d.press(Key::Up, 70);
    EXPECT_EQ(d.slider(70), 4) << "the keys stop at the last position";
    const auto keyed = Of(WM_CONTROL);
    // From 1, five presses give 2, 3 and 4. The last two find the arm at the end and report
    // nothing, hence three notifications and not five.
    ASSERT_EQ(keyed.size(), 3u);
    EXPECT_EQ(keyed.back().hi1, SLN_CHANGE);
    EXPECT_EQ(keyed.back().mp2 & 0xFFFF, 4u);
    d.press(Key::Esc);
  });
  WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, kFiveStepsDlg.id, nullptr);
}

// ---- Static controls, enabling, showing -----------------------------------------------------------

TEST_F(PmWin, StaticTextShowsArrowsAndTakesNewText) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  pmtest::Dialog view(dlg);
  WinSetDlgItemText(dlg, 10, "\x18=aufsteigend");
  EXPECT_EQ(view.shown(10), "↑=aufsteigend");
  // The arrow is a matter of display. The program reads back the byte it set.
  EXPECT_EQ(view.text(10), "\x18=aufsteigend");
  // A group box takes its heading through the same call as static text.
  WinSetDlgItemText(dlg, 20, "Lernstatus");
  EXPECT_EQ(view.text(20), "Lernstatus");
  WinSetWindowText(dlg, "Neuer Titel");
  EXPECT_EQ(pm::Find(dlg)->widget->windowTitle().toStdString(), "Neuer Titel");
  WinDestroyWindow(dlg);
}

TEST_F(PmWin, EnableShowAndHeldUpdates) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  const HWND field = WinWindowFromID(dlg, 11);
  pmtest::Dialog view(dlg);
  // A control counts as visible only within a shown dialog, and with no modal run nothing else in
  // this test shows it.
  WinShowWindow(dlg, TRUE);
  EXPECT_TRUE(view.visible(11));
  WinEnableWindow(field, FALSE);
  EXPECT_FALSE(view.enabled(11));
  WinEnableWindow(field, TRUE);
  EXPECT_TRUE(view.enabled(11));

  // Held updates: counts as not visible, but the control is not hidden.
  WinEnableWindowUpdate(field, FALSE);
  EXPECT_FALSE(WinIsWindowVisible(field));
  EXPECT_FALSE(pmtest::Control(dlg, 11).isHidden());
  // The text is set while updates are held, and must be there once they are released.
  WinSetWindowText(field, "neu");
  // Showing the window also ends the hold, so no separate WinEnableWindowUpdate with TRUE is
  // needed.
  WinShowWindow(field, TRUE);
  EXPECT_TRUE(WinIsWindowVisible(field));
  EXPECT_TRUE(pmtest::Control(dlg, 11).updatesEnabled());
  EXPECT_EQ(view.text(11), "neu");
  WinShowWindow(field, FALSE);
  EXPECT_FALSE(WinIsWindowVisible(field));
  WinDestroyWindow(dlg);
}

TEST_F(PmWin, SetFocusMovesTheKeyboardFocus) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(d.hwnd(), 40));
    EXPECT_EQ(d.focused(), 40);
    // The window services and the driver must name the same control; each has its own way of
    // finding the focus.
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(d.hwnd(), 40));
    d.press(Key::Esc);
  });
}

// ---- Default dialog behaviour ---------------------------------------------------------------------

TEST_F(PmWin, EnterPressesTheDefaultButtonAndItsCommandEndsTheDialog) {
  Driver driver;
  const ULONG r = Run(driver, [](Dialog& d) {
    d.type(11, "abc");
    // The focus is in field 11, which has no use for Enter, so the key goes to the button with
    // BS_DEFAULT.
    d.press(Key::Enter);
    // The dialog counts as dismissed while the script is still running; the run itself ends after
    // the script returns.
    EXPECT_TRUE(d.dismissed());
  });
  // The result is the id of the command, which WinDefDlgProc passes on when it ends the dialog.
  EXPECT_EQ(r, 90u);
  ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(Of(WM_COMMAND)[0].lo1, 90);
}

TEST_F(PmWin, EnterOnAFocusedPushButtonPressesThatButton) {
  Driver driver;
  const ULONG r = Run(driver, [](Dialog& d) {
    d.focus(91);
    // Button 90 has BS_DEFAULT, but a push button that holds the focus takes precedence over it.
    d.press(Key::Enter);
  });
  EXPECT_EQ(r, 91u);
}

TEST_F(PmWin, EscSendsCommandTwoWhichEndsTheDialogInTheDefaultProcedure) {
  Driver driver;
  // Esc is sent to the entry field, which must let it through to the dialog.
  const ULONG r = Run(driver, [](Dialog& d) { d.press(Key::Esc, 11); });
  EXPECT_EQ(r, DID_CANCEL);
  ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
  EXPECT_EQ(Of(WM_COMMAND)[0].lo1, DID_CANCEL);
}

TEST_F(PmWin, EscIgnoredByTheProcedureLeavesTheDialogOpen) {
  Driver driver;
  g_log.ignoreCancel = true;
  const ULONG r = Run(driver, [](Dialog& d) {
    d.press(Key::Esc);
    EXPECT_FALSE(d.dismissed());
    // ignoreCancel holds back just the cancel command, so any other button still ends the run, and
    // its id is the result.
    d.click(91);
  });
  EXPECT_EQ(r, 91u);
}

TEST_F(PmWin, F1RaisesHelpForTheFocusedControl) {
  Driver driver;
  g_log.keepOpen = true;
  Run(driver, [](Dialog& d) {
    d.focus(40);
    d.press(Key::F1);
    ASSERT_EQ(Of(WM_HELP).size(), 1u);
    // The help message names the control that had the focus, as the help button's message names
    // the button.
    EXPECT_EQ(Of(WM_HELP)[0].lo1, 40);
    EXPECT_FALSE(d.dismissed());
    EXPECT_TRUE(Of(WM_COMMAND).empty());
    WinDismissDlg(d.hwnd(), 1);
  });
}

TEST_F(PmWin, KeyReleasesReachTheDialogProcedureWithTheirFlags) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    Fill(d.hwnd(), 50, 3);
    g_log.msgs.clear();
    d.press(Key::Delete, 50);
    d.press(Key::Esc);
  });
  // Taken after the run, so the log also holds the Esc key. The two filters therefore look for the
  // virtual key and do not count all entries.
  const auto chars = Of(WM_CHAR);
  auto isDeleteUp = [](const Msg& m) {
    // mp1's low short holds the flags and mp2's high short the virtual key. Delete stands for no
    // character, so KC_CHAR must be off.
    return (m.lo1 & KC_KEYUP) && !(m.lo1 & KC_CHAR) && (m.lo1 & KC_VIRTUALKEY) && (m.mp2 >> 16) == VK_DELETE;
  };
  auto isDeleteDown = [](const Msg& m) { return !(m.lo1 & KC_KEYUP) && (m.mp2 >> 16) == VK_DELETE; };
  EXPECT_EQ(std::count_if(chars.begin(), chars.end(), isDeleteUp), 1);
  EXPECT_EQ(std::count_if(chars.begin(), chars.end(), isDeleteDown), 1);
}

TEST_F(PmWin, TypedCharactersCarryTheirCodePage850Byte) {
  Driver driver;
  Run(driver, [](Dialog& d) {
    d.focus(40);  // a check box takes no letters, so they reach the dialog
    g_log.msgs.clear();
    d.type(40, "ü");
    d.press(Key::Esc);
  });
  const auto chars = Of(WM_CHAR);
  ASSERT_FALSE(chars.empty());
  // The first entry is the key going down, the one that carries the character.
  EXPECT_TRUE(chars[0].lo1 & KC_CHAR);
  // One byte, 0x81, and not the two bytes the letter has in UTF-8.
  EXPECT_EQ(chars[0].mp2 & 0xFFFF, 0x81u);  // ü in code page 850
}

// ---- Modal runs -----------------------------------------------------------------------------------

TEST_F(PmWin, NestedModalRunsReturnTheirOwnResults) {
  Driver driver;
  // The nested dialog's script is registered before the outer run starts, because it opens in the
  // middle of the outer script's click on 94.
  driver.onDialog(9002, [](Dialog& inner) {
    EXPECT_EQ(inner.id(), 9002u);
    inner.type(101, "vier");
    inner.press(Key::Enter);
  });
  const ULONG r = Run(driver, [](Dialog& d) {
    d.click(94);
    EXPECT_FALSE(d.dismissed());
    // "vier" has four characters, and InnerProc returns the length. The outer run goes on after it
    // and ends with a result of its own, 90.
    EXPECT_EQ(g_log.innerResult, 4u);
    d.click(90);
  });
  EXPECT_EQ(r, 90u);
}

TEST_F(PmWin, KeysTheNestedDialogLeavesGoToItsOwner) {
  Driver driver;
  driver.onDialog(9002, [](Dialog& inner) {
    // The push button has no use for Delete, and InnerProc hands the message to WinDefDlgProc,
    // which passes it on to the owner.
    inner.press(Key::Delete, 102);
    inner.press(Key::Enter, 101);
  });
  Run(driver, [](Dialog& d) {
    g_log.msgs.clear();
    d.click(94);
    d.press(Key::Esc);
  });
  // Both procedures log WM_CHAR, so the release also stands in the log under 9002. Counting just
  // dialog 9001 shows that the owner got it, and got it once.
  int deleteUpAtOuter = 0;
  for (const Msg& m : Of(WM_CHAR))
    if (m.dialog == 9001 && (m.lo1 & KC_KEYUP) && (m.mp2 >> 16) == VK_DELETE) ++deleteUpAtOuter;
  EXPECT_EQ(deleteUpAtOuter, 1);
}

// Fails only through the driver: shared with EXPECT_NONFATAL_FAILURE.
ULONG g_leftOpenResult = 0;
// With keepOpen set nothing the script does could end the dialog, so the driver has to step in.
void RunLeftOpen() {
  Driver driver;
  g_log.keepOpen = true;
  driver.onDialog(9001, [](Dialog& d) { d.type(11, "x"); });
  g_leftOpenResult = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
}
void RunWithoutScript() {
  Driver driver;
  g_leftOpenResult = WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
}

TEST_F(PmWin, ADialogLeftOpenOrWithoutScriptFailsTheTestInsteadOfWaiting) {
  // The macro expects exactly one failure with this text and keeps it from failing the test.
  // DID_ERROR shows that the driver also ended the run, which would otherwise wait for a user.
  EXPECT_NONFATAL_FAILURE(RunLeftOpen(), "still open after its script");
  EXPECT_EQ(g_leftOpenResult, DID_ERROR);
  EXPECT_NONFATAL_FAILURE(RunWithoutScript(), "no script answers");
  EXPECT_EQ(g_leftOpenResult, DID_ERROR);
}

TEST_F(PmWin, LoadProcessDestroyRunsTheSameModalLoop) {
  Driver driver;
  driver.onDialog(9001, [](Dialog& d) { d.click(91); });
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  // Loading and processing are two steps here, and destroying the window is left to the caller.
  // WinDlgBox does the job in one call.
  EXPECT_EQ(WinProcessDlg(dlg), 91u);
  EXPECT_TRUE(WinIsWindow(0, dlg));  // still there until destroyed
  g_log.msgs.clear();
  EXPECT_TRUE(WinDestroyWindow(dlg));
  // One WM_DESTROY, delivered while the window still has its procedure.
  EXPECT_EQ(Of(WM_DESTROY).size(), 1u);
  EXPECT_FALSE(WinIsWindow(0, dlg));
  // A message to a handle that no longer stands for a window is answered with an empty result.
  EXPECT_EQ(WinSendMsg(dlg, WM_COMMAND, MPVOID, MPVOID), MRVOID);
}

TEST_F(PmWin, DismissedDuringInitTheRunEndsAtOnce) {
  Driver driver;  // no script: the run must not start
  auto proc = [](HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) -> MRESULT {
    if (msg == WM_INITDLG) {
      // The dialog is dismissed before its modal loop begins. If the loop started all the same,
      // the driver would report the missing script as a failure.
      WinDismissDlg(hwnd, 33);
      return MRVOID;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
  };
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, proc, 0, 9001, nullptr), 33u);
}

// ---- Posting ------------------------------------------------------------------------------------------

TEST_F(PmWin, PostFromAnotherThreadIsHandledOnTheUserInterfaceThread) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  // Just the pointer is posted, so the text must still exist when the queue runs, after the worker
  // has ended. TestProc copies it on arrival.
  static const char kText[] = "Vokabel wurde gesichert";
  g_log.msgs.clear();
  BOOL posted = FALSE, toNobody = TRUE;
  // The worker writes both results through references. They may be read only after the join, which
  // also makes sure that the post has been made.
  std::thread worker([&] {
    posted = WinPostMsg(dlg, WM_USER + 2, MPFROMP(kText), MPVOID);
    toNobody = WinPostMsg(NULLHANDLE, WM_USER + 2, MPFROMP(kText), MPVOID);
  });
  worker.join();
  EXPECT_TRUE(posted);
  EXPECT_FALSE(toNobody);
  EXPECT_TRUE(Of(WM_USER + 2).empty()) << "a posted message waits for the queue";
  // Runs the queue on this thread, the one the window belongs to. The thread id in the log shows
  // that the procedure ran here and not on the worker.
  QCoreApplication::sendPostedEvents();
  const auto got = Of(WM_USER + 2);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].thread, std::this_thread::get_id());
  EXPECT_EQ(got[0].text, kText);
  // Posted to a window that is gone by the time the queue runs: dropped.
  WinPostMsg(dlg, WM_USER + 3, MPVOID, MPVOID);
  WinDestroyWindow(dlg);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(Of(WM_USER + 3).empty());
}

TEST_F(PmWin, PostsKeepTheirOrder) {
  HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, TestProc, 0, 9001, nullptr);
  g_log.msgs.clear();
  for (ULONG i = 0; i < 5; ++i) WinPostMsg(dlg, WM_USER + 10 + i, MPVOID, MPVOID);
  QCoreApplication::sendPostedEvents();
  std::vector<ULONG> order;
  // Turns each message back into its loop index. The log is taken unfiltered, so a message of any
  // other kind would show as an extra entry.
  for (const Msg& m : g_log.msgs) order.push_back(m.msg - WM_USER - 10);
  EXPECT_EQ(order, (std::vector<ULONG>{0, 1, 2, 3, 4}));
  WinDestroyWindow(dlg);
}

// ---- Message boxes -----------------------------------------------------------------------------------

TEST(PmMessageBox, StylesGiveTheirButtonsAndResults) {
  struct Case {
    ULONG style;
    std::vector<std::string> buttons;
    ULONG answer;
  };
  const Case cases[] = {
      {16448, {"&OK"}, MBID_OK},
      {16432, {"&OK"}, MBID_OK},
      {16416, {"&OK"}, MBID_OK},
      {16417, {"&OK", "&Abbrechen"}, MBID_CANCEL},
      {16417, {"&OK", "&Abbrechen"}, MBID_OK},
      {16404, {"&Ja", "&Nein"}, MBID_YES},
      {16404, {"&Ja", "&Nein"}, MBID_NO},
  };
  // Splits the decimal styles of the table into their parts, for instance 16448 = 0x4000 + 0x40
  // with MB_OK adding nothing, or 16404 = 0x4000 + 0x10 + 0x4.
  EXPECT_EQ(16448u, MB_OK | MB_ERROR | MB_MOVEABLE);
  EXPECT_EQ(16432u, MB_OK | MB_INFORMATION | MB_MOVEABLE);
  EXPECT_EQ(16416u, MB_OK | MB_WARNING | MB_MOVEABLE);
  EXPECT_EQ(16417u, MB_OKCANCEL | MB_WARNING | MB_MOVEABLE);
  EXPECT_EQ(16404u, MB_YESNO | MB_QUERY | MB_MOVEABLE);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ", answer " << c.answer);
    // A fresh driver for each case, so its list of boxes starts empty and no answer is left over
    // from the case before.
    Driver driver;
    // A box with one button is answered by the driver on its own. An answer must be queued only
    // where there is a choice.
    if (c.buttons.size() > 1) driver.answer(c.answer);
    EXPECT_EQ(WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Text"_cp, "Titel"_cp, 263, c.style), c.answer);
    EXPECT_EQ(driver.boxes().size(), 1u);
    // An EXPECT_ goes on after a failure, so without this the lines below would read the first
    // element of an empty list.
    if (driver.boxes().empty()) continue;
    EXPECT_EQ(driver.boxes()[0].buttons, c.buttons);
    EXPECT_EQ(driver.boxes()[0].answer, c.answer);
  }
}

TEST(PmMessageBox, LogKeepsOwnerTitleTextStyleAndIdOfEveryBox) {
  // These tests have no fixture to bind templates, and the owner window has to be loaded from one.
  const testing_common::Bound inner(RT_DIALOG, kInnerDlg.id, &kInnerDlg);
  HWND owner = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kInnerDlg.id, nullptr);
  ASSERT_NE(owner, NULLHANDLE);
  Driver driver;
  // Queued before two boxes. The first has just an OK button and does not use the answer up, so it
  // is still there for the question.
  driver.answer(MBID_NO);
  WinMessageBox(HWND_DESKTOP, owner, "Kein gültiger Dateiname!"_cp, "Fehler!"_cp, 263, 16448);
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Wollen Sie wirklich schon aufhören?"_cp, "Ende"_cp, 263, 16404),
            MBID_NO);
  ASSERT_EQ(driver.boxes().size(), 2u);
  const auto& a = driver.boxes()[0];
  EXPECT_EQ(a.owner, owner);
  EXPECT_EQ(a.title, "Fehler!");
  // The log keeps the code page 850 bytes the program passed, with "ü" as 0x81.
  EXPECT_EQ(a.text, "Kein g\x81ltiger Dateiname!");
  EXPECT_EQ(a.style, 16448u);
  EXPECT_EQ(a.id, 263u);
  const auto& b = driver.boxes()[1];
  EXPECT_EQ(b.owner, NULLHANDLE);
  EXPECT_EQ(b.text, std::string("Wollen Sie wirklich schon aufhören?"_cp));
  EXPECT_EQ(b.answer, MBID_NO);
  WinDestroyWindow(owner);
}

void AskWithoutAnswer() {
  Driver driver;
  WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Frage"_cp, "Titel"_cp, 263, 16404);
}
void AnswerThatIsNoButton() {
  Driver driver;
  // The style 16404 offers yes and no. Cancel, whose value is the 2 in the expected failure text,
  // matches neither button.
  driver.answer(MBID_CANCEL);
  WinMessageBox(HWND_DESKTOP, NULLHANDLE, "Frage"_cp, "Titel"_cp, 263, 16404);
}

TEST(PmMessageBox, AQuestionWithoutASuitableAnswerFailsTheTest) {
  // Both mistakes in a test's script must end as one reported failure each, and not as a box that
  // waits for someone to click.
  EXPECT_NONFATAL_FAILURE(AskWithoutAnswer(), "has no queued answer");
  EXPECT_NONFATAL_FAILURE(AnswerThatIsNoButton(), "has no button for answer 2");
}

TEST(PmMessageBox, QtsOwnTextsAreGerman) {
  // translate() returns the English source text when no translation is loaded, so this holds only
  // if the German Qt texts were installed before the tests run.
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Abbrechen");
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Open").toStdString(), "Öffnen");
}

TEST(PmStatus, StatusTextsAreLogged) {
  Driver driver;
  WinNoteStatusText("Datei wurde angelegt  Aktive Datei: ABC.LXT");
  WinNoteStatusText(" Willkommen zu Lexitorium");
  // The texts are kept in order and character for character, with the double blank in the first
  // and the leading blank in the second.
  EXPECT_EQ(driver.statusTexts(),
            (std::vector<std::string>{"Datei wurde angelegt  Aktive Datei: ABC.LXT", " Willkommen zu Lexitorium"}));
}

}  // namespace
