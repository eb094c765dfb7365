// The main frame built as main builds it: subclass procedure and frame
// formatting, menus, toolbar, accelerators, enabling, status line, start size.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/frame.h"
#include "pm/win/gpi.h"
#include "pm/win/menu.h"
#include "resources/ids.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/paint.h"
#include "shell/stline.h"
#include "store/vocfile.h"
#include "ui/shared.h"

using pmtest::MainWindow;

namespace {

struct Seen {
  ULONG msg;
  USHORT a, b;  // low and high word of mp1, or of mp2 for WM_COMMAND's source
  HWND hwnd2;
};
std::vector<Seen> g_seen;
bool g_frameKnownAtCreate = true;
bool g_failCreate = false;

std::vector<Seen> Commands() {
  std::vector<Seen> out;
  for (const Seen& s : g_seen)
    if (s.msg == WM_COMMAND) out.push_back(s);
  return out;
}

// A client procedure that does what the program's does with the frame, and
// notes what reaches it.
MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  Init_Toolbar();
  switch (msg) {
    case WM_CREATE:
      g_frameKnownAtCreate = hwndClient != NULLHANDLE;
      g_seen.push_back({msg, 0, 0, 0});
      return MRFROMLONG(g_failCreate ? TRUE : FALSE);
    case WM_INITMENU:
      g_seen.push_back({msg, SHORT1FROMMP(mp1), 0, HWNDFROMMP(mp2)});
      Init_Menu(HWNDFROMMP(mp2));
      return MRVOID;
    case WM_COMMAND:
      g_seen.push_back({msg, SHORT1FROMMP(mp1), SHORT1FROMMP(mp2), 0});
      return MRVOID;
    case WM_CLOSE:
      g_seen.push_back({msg, 0, 0, 0});
      return MRVOID;
    case WM_PAINT:
      Paint_Client_Window(hwnd);
      return MRVOID;
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The frame as main creates it.
class Frame : public testing::Test {
 protected:
  void SetUp() override {
    g_seen.clear();
    is_file_active = 0;
    ASSERT_TRUE(WinRegisterClass(hab, "TestClient", ClientProc, CS_SIZEREDRAW, 0));
  }
  void TearDown() override {
    if (hHelp) WinDestroyHelpInstance(hHelp);
    hHelp = NULLHANDLE;
    WinSetHelpLibraryFolder(nullptr);
    if (hwndFrame) WinDestroyWindow(hwndFrame);
    hwndFrame = hwndClient = hwndStatus = hwndMenu = hwndToolbar = NULLHANDLE;
    is_file_active = 0;
    driver.flush();
  }
  void Build(int screenWidth = 1024, int screenHeight = 768) {
    pmtest::FakeScreen screen(screenWidth, screenHeight);
    ASSERT_NE(Create_Main_Frame("TestClient"), NULLHANDLE);
    ASSERT_NE(hwndStatus, NULLHANDLE);
    ASSERT_NE(hwndToolbar, NULLHANDLE);
    ASSERT_NE(hwndMenu, NULLHANDLE);
    driver.flush();
  }
  pmtest::Driver driver;
};

// ---- Creation --------------------------------------------------------------------

TEST_F(Frame, ClientGetsCreateBeforeTheFrameIsKnownAndAFailedCreateGivesNoFrame) {
  Build();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front().msg, WM_CREATE);
  EXPECT_FALSE(g_frameKnownAtCreate);
  EXPECT_EQ(WinWindowFromID(hwndFrame, FID_CLIENT), hwndClient);
  EXPECT_EQ(WinQueryWindow(hwndClient, QW_PARENT), hwndFrame);

  g_failCreate = true;
  ULONG fl = 0xCD13;
  HWND client = 1234;
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "TestClient", "x", 0, NULLHANDLE, 256, &client),
            NULLHANDLE);
  EXPECT_EQ(client, NULLHANDLE);
  g_failCreate = false;
  EXPECT_EQ(WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, "NoSuchClass", "x", 0, NULLHANDLE, 256, &client),
            NULLHANDLE);
}

TEST(FrameStart, ScreenSizeIsTheScreenDividedByOnePointSixAndOnePointEight) {
  struct Case {
    int sx, sy;
    LONG cx, cy;
  };
  for (const Case& c : {Case{1024, 768, 640, 426}, Case{800, 600, 500, 333}, Case{1280, 1024, 800, 568},
                        Case{1366, 768, 853, 426}, Case{1920, 1080, 1200, 600}}) {
    SCOPED_TRACE(testing::Message() << "screen " << c.sx << "x" << c.sy);
    pmtest::FakeScreen screen(c.sx, c.sy);
    LONG cx = -1, cy = -1;
    ScreenSize(&cx, &cy);
    EXPECT_EQ(cx, c.cx);
    EXPECT_EQ(cy, c.cy);
  }
}

TEST_F(Frame, FrameHasTheStartSizeAtTwoHundredFromTheLowerLeftAndKeepsIt) {
  Build(1024, 768);
  MainWindow w(hwndFrame);
  EXPECT_EQ(w.frameSize().cx, 640);
  EXPECT_EQ(w.frameSize().cy, 426);
  EXPECT_EQ(w.title(), "LEXITORIUM - ein Vokabeltrainer für OS/2");
  EXPECT_FALSE(w.resizable());
  EXPECT_FALSE(w.maximisable());
  {
    // y counts from the bottom of the screen: 768 - 200 - 426 from the top.
    pmtest::FakeScreen screen(1024, 768);
    WinSetWindowPos(hwndFrame, NULLHANDLE, 200, 200, 640, 426, SWP_MOVE);
    EXPECT_EQ(w.framePlace().x, 200);
    EXPECT_EQ(w.framePlace().y, 142);
  }
  RECTL r;
  ASSERT_TRUE(WinQueryWindowRect(hwndFrame, &r));
  EXPECT_EQ(r.xRight - r.xLeft, 640);
  EXPECT_EQ(r.yTop - r.yBottom, 426);
}

// ---- Frame formatting ---------------------------------------------------------------

// The standard frame procedure as the subclass sees it: fixed entries.
struct FakeFrame {
  std::vector<SWP> entries;
  LONG count = 0;
} g_fake;

MRESULT FakeFrameProc(HWND, ULONG msg, MPARAM mp1, MPARAM) {
  if (msg == WM_QUERYFRAMECTLCOUNT) return MRFROMLONG(static_cast<ULONG>(g_fake.count));
  if (msg == WM_FORMATFRAME) {
    auto* swp = static_cast<PSWP>(mp1);
    for (std::size_t i = 0; i < g_fake.entries.size(); ++i) swp[i] = g_fake.entries[i];
    return MRFROMLONG(static_cast<ULONG>(g_fake.count));
  }
  return MRVOID;
}

// A toolbar that needs 40 pixels and notes the width it was asked at.
LONG g_askedWidth = 0;
MRESULT FortyHighToolbar(HWND, ULONG msg, MPARAM mp1, MPARAM) {
  if (msg == WM_ADJUSTWINDOWPOS) {
    auto* s = static_cast<PSWP>(mp1);
    g_askedWidth = s->cx;
    s->cy = 40;
  }
  return MRVOID;
}

class Formatting : public Frame {
 protected:
  void SetUp() override {
    Frame::SetUp();
    Build();
    WinSetWindowPtr(hwndFrame, QWL_USER, reinterpret_cast<PVOID>(FakeFrameProc));
    WinSubclassWindow(hwndToolbar, FortyHighToolbar);
    g_askedWidth = 0;
  }
  SWP Menu() const { return {4, 300, 600, 20, SWP_SIZE | SWP_MOVE | SWP_SHOW, HWND_TOP, hwndMenu}; }
  SWP Client() const { return {4, 4, 600, 296, SWP_SIZE | SWP_MOVE | SWP_SHOW, HWND_BOTTOM, hwndClient}; }
  // Runs WM_FORMATFRAME on an array with room for two more entries.
  ULONG Format(std::vector<SWP>& swp) {
    swp.assign(g_fake.entries.size() + 2, SWP{-1, -1, -1, -1, 0, 0, 0});
    RECTL r{0, 0, 608, 324};
    return LONGFROMMR(WinSendMsg(hwndFrame, WM_FORMATFRAME, MPFROMP(swp.data()), MPFROMP(&r)));
  }
};

TEST_F(Formatting, WorkedExamplePutsToolbarUnderTheMenuAndStatusLineAtTheBottom) {
  g_fake.entries = {Menu(), Client()};
  g_fake.count = 2;
  std::vector<SWP> swp;
  ASSERT_EQ(Format(swp), 4u);
  EXPECT_EQ(g_askedWidth, 600);

  const SWP& client = swp[1];
  EXPECT_EQ(client.hwnd, hwndClient);
  EXPECT_EQ(client.x, 4);
  EXPECT_EQ(client.y, 24);
  EXPECT_EQ(client.cx, 600);
  EXPECT_EQ(client.cy, 236);

  const SWP& status = swp[2];
  EXPECT_EQ(status.hwnd, hwndStatus);
  EXPECT_EQ(status.hwndInsertBehind, HWND_TOP);
  EXPECT_EQ(status.fl, SWP_MOVE | SWP_SIZE);
  EXPECT_EQ(status.x, 4);
  EXPECT_EQ(status.y, 4);
  EXPECT_EQ(status.cx, 600);
  EXPECT_EQ(status.cy, 20);

  const SWP& tool = swp[3];
  EXPECT_EQ(tool.hwnd, hwndToolbar);
  EXPECT_EQ(tool.hwndInsertBehind, HWND_TOP);
  EXPECT_EQ(tool.fl, Menu().fl);
  EXPECT_EQ(tool.x, 4);
  EXPECT_EQ(tool.y, 260);
  EXPECT_EQ(tool.cx, 600);
  EXPECT_EQ(tool.cy, 40);

  // The menu bar's own entry is left as it was.
  EXPECT_EQ(swp[0].y, 300);
  EXPECT_EQ(swp[0].cy, 20);
}

TEST_F(Formatting, EntriesInAnyOrderAmongOthersAreFound) {
  const SWP title{4, 320, 600, 18, SWP_SIZE | SWP_MOVE, HWND_TOP, 99999};
  g_fake.entries = {Client(), title, Menu()};
  g_fake.count = 3;
  std::vector<SWP> swp;
  ASSERT_EQ(Format(swp), 5u);
  EXPECT_EQ(swp[0].y, 24);
  EXPECT_EQ(swp[0].cy, 236);
  EXPECT_EQ(swp[3].hwnd, hwndStatus);
  EXPECT_EQ(swp[4].hwnd, hwndToolbar);
  EXPECT_EQ(swp[4].y, 260);
}

TEST_F(Formatting, MissingClientOrMenuAddsNothing) {
  struct Case {
    const char* what;
    std::vector<SWP> entries;
    LONG count;
  };
  const SWP other{0, 0, 10, 10, SWP_SIZE, HWND_TOP, 99999};
  const std::vector<Case> cases = {
      {"no client", {Menu(), other}, 2},
      {"no menu", {other, Client()}, 2},
      {"nothing", {}, 0},
      // The menu stands behind the n entries the frame reported: not searched.
      {"menu past the count", {Client(), Menu()}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_fake.entries = c.entries;
    g_fake.count = c.count;
    std::vector<SWP> swp;
    EXPECT_EQ(Format(swp), static_cast<ULONG>(c.count));
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(swp[i].y, c.entries[i].y) << "entry " << i;
      EXPECT_EQ(swp[i].cy, c.entries[i].cy) << "entry " << i;
    }
    EXPECT_EQ(swp[c.entries.size()].hwnd, NULLHANDLE);
    EXPECT_EQ(swp[c.entries.size() + 1].hwnd, NULLHANDLE);
    EXPECT_EQ(g_askedWidth, 0);
  }
}

TEST_F(Formatting, ControlCountIsTheFramesOwnPlusTwo) {
  for (LONG own : {0, 2, 5}) {
    SCOPED_TRACE(testing::Message() << own << " of the frame's own");
    g_fake.count = own;
    EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)), static_cast<ULONG>(own + 2));
  }
}

TEST_F(Frame, RealFrameCountsMenuAndClientPlusTwo) {
  Build();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndFrame, WM_QUERYFRAMECTLCOUNT, MPVOID, MPVOID)), 4u);
}

// ---- The real layout ------------------------------------------------------------------

TEST_F(Frame, MenuToolbarClientAndStatusLineStackFromTopToBottom) {
  for (int screenWidth : {1024, 320}) {
    SCOPED_TRACE(testing::Message() << "screen " << screenWidth << " wide");
    Build(screenWidth, 768);
    MainWindow w(hwndFrame);
    const auto f = w.frameSize();
    const auto menu = w.place(hwndMenu), tool = w.place(hwndToolbar), client = w.place(hwndClient),
               status = w.place(hwndStatus);
    EXPECT_EQ(menu.y, 0);
    EXPECT_GT(menu.cy, 0);
    EXPECT_EQ(tool.y, menu.y + menu.cy);
    EXPECT_EQ(client.y, tool.y + tool.cy);
    EXPECT_EQ(status.y, client.y + client.cy);
    EXPECT_EQ(status.y + status.cy, f.cy);
    EXPECT_EQ(status.cy, menu.cy);
    for (const auto& [what, r] : {std::pair{"menu", menu}, {"toolbar", tool}, {"client", client}, {"status", status}}) {
      SCOPED_TRACE(what);
      EXPECT_EQ(r.x, 0);
      EXPECT_EQ(r.cx, f.cx);
    }
    // The toolbar is as high as its buttons need at this width: one row of
    // 36-pixel buttons on a wide frame, more rows on a narrow one.
    SWP ask{0, 0, f.cx, 0, 0, 0, 0};
    WinSendMsg(hwndToolbar, WM_ADJUSTWINDOWPOS, MPFROMP(&ask), MPVOID);
    EXPECT_EQ(tool.cy, ask.cy);
    if (screenWidth == 1024) {
      EXPECT_EQ(tool.cy, 40);
    } else {
      EXPECT_GT(tool.cy, 40);
    }
    EXPECT_TRUE(WinIsWindowVisible(hwndStatus));
    WinDestroyWindow(hwndFrame);
    hwndFrame = NULLHANDLE;
  }
}

// ---- Status line ----------------------------------------------------------------------

TEST_F(Frame, StatusTextMessageGoesToTheStatusLineOthersToTheStandardProcedure) {
  Build();
  MainWindow w(hwndFrame);
  EXPECT_EQ(w.text(hwndStatus), " Willkommen zu Lexitorium");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndFrame, WM_STATUSTEXT, MPFROMP("Neue Datei erstellen"), MPVOID)), 0u);
  EXPECT_EQ(w.text(hwndStatus), "Neue Datei erstellen  Aktive Datei: keine");

  PostStatusText("Vokabel-Datei wurde geöffnet"_cp);
  w.flush();
  EXPECT_EQ(w.text(hwndStatus), "Vokabel-Datei wurde geöffnet  Aktive Datei: keine"_cp);
  ASSERT_EQ(driver.statusTexts().size(), 2u);

  // A command sent to the frame reaches the client through the old procedure.
  WinSendMsg(hwndFrame, WM_COMMAND, MPFROMSHORT(720), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].a, 720);
}

TEST_F(Frame, StatusLineShowsTheActiveFileOrKeine) {
  Build();
  MainWindow w(hwndFrame);
  std::strcpy(Current_File, "/home/anna/VOK/SPANISCH.LXT");
  Extract_Filename();
  is_file_active = 1;
  PostStatusText("Vokabel-Datei wurde gesichert");
  w.flush();
  EXPECT_EQ(w.text(hwndStatus), "Vokabel-Datei wurde gesichert  Aktive Datei: SPANISCH.LXT");

  is_file_active = 0;
  // Posted from another thread, shown on the user-interface thread.
  std::thread([] { PostStatusText("Vokabel-Datei wurde geschlossen"); }).join();
  w.flush();
  EXPECT_EQ(w.text(hwndStatus), "Vokabel-Datei wurde geschlossen  Aktive Datei: keine");
  EXPECT_STREQ(Current_File_Only, "keine");

  // A text too long for the line is cut, never overflows.
  const std::string long_text(150, 'x');
  Status_Text(long_text.c_str());
  EXPECT_EQ(std::strlen(ausgabe), sizeof ausgabe - 1);
  EXPECT_EQ(w.text(hwndStatus), std::string(99, 'x'));
  EXPECT_EQ(driver.statusTexts().size(), 3u);
}

// ---- Menus ----------------------------------------------------------------------------

TEST_F(Frame, MenuBarShowsEveryItemWithMnemonicAndShortcutText) {
  Build();
  MainWindow w(hwndFrame);
  const std::vector<std::pair<USHORT, const char*>> items = {
      {100, "&Datei"},
      {105, "Ö&ffnen\tStrg+O"},
      {110, "&Neu\tF2"},
      {115, "&Schließen\tAlt+F3"},
      {117, "S&ichern\tStrg+S"},
      {118, "&Exportieren...\tStrg+E"},
      {120, "&Importieren..."},
      {121, "Für &andere Programme exportieren..."},
      {405, "&Drucken...\tStrg+P"},
      {130, "E&xit\tAlt+X"},
      {200, "&Bearbeiten"},
      {205, "&Neu Einträge\tStrg+N"},
      {210, "&Vokabeln bearbeiten\tStrg+B"},
      {500, "&Abfragen"},
      {505, "&Deutsch-Fremdsprache\tF5"},
      {510, "&Fremdsprache-Deutsch\tF6"},
      {515, "&Fällige Vokabeln..."},
      {700, "&Hilfe"},
      {705, "Hilfe&index"},
      {710, "&Allgemeines"},
      {715, "Hilfe &benutzen"},
      {720, "&Produktinformation"},
  };
  for (const auto& [id, text] : items) {
    SCOPED_TRACE("item " + std::to_string(id));
    EXPECT_EQ(w.menuText(id), text);
  }
}

TEST_F(Frame, ToolbarHoldsTheTenButtonsInOrder) {
  Build();
  MainWindow w(hwndFrame);
  EXPECT_EQ(w.toolItems(), (std::vector<USHORT>{110, 105, 115, 130, 210, 205, 405, 505, 510, 710}));
}

struct Rule {
  USHORT id;
  bool withFile, withoutFile;
  USHORT pulldown;
};
constexpr Rule kRules[] = {
    {105, false, true, 100}, {110, false, true, 100}, {115, true, false, 100}, {117, true, false, 100},
    {118, true, false, 100}, {405, true, false, 100}, {130, true, true, 100},  {205, true, false, 200},
    {210, true, false, 200}, {505, true, false, 500}, {510, true, false, 500}, {705, true, true, 700},
    {710, true, true, 700},  {715, true, true, 700},  {720, true, true, 700},  {120, true, false, 100},
    {515, true, false, 500}, {121, true, false, 100},
};
constexpr USHORT kTools[] = {110, 105, 115, 130, 210, 205, 405, 505, 510, 710};

TEST_F(Frame, ToolbarFollowsTheFileStateWithTheNextMessageToTheClient) {
  Build();
  MainWindow w(hwndFrame);
  for (int file : {0, 1, 0}) {
    SCOPED_TRACE(file ? "with a file" : "without a file");
    is_file_active = static_cast<USHORT>(file);
    WinSendMsg(hwndClient, WM_NULL, MPVOID, MPVOID);
    for (USHORT id : kTools) {
      SCOPED_TRACE("button " + std::to_string(id));
      for (const Rule& r : kRules) {
        if (r.id == id) {
          EXPECT_EQ(w.toolEnabled(id), file ? r.withFile : r.withoutFile);
        }
      }
    }
  }
}

TEST_F(Frame, PulldownFollowsTheFileStateEachTimeItOpens) {
  Build();
  MainWindow w(hwndFrame);
  for (int file : {0, 1, 0}) {
    SCOPED_TRACE(file ? "with a file" : "without a file");
    is_file_active = static_cast<USHORT>(file);
    for (const Rule& r : kRules) {
      SCOPED_TRACE("item " + std::to_string(r.id));
      g_seen.clear();
      const bool expected = file ? r.withFile : r.withoutFile;
      EXPECT_EQ(w.choose(r.id), expected);
      EXPECT_FALSE(g_seen.empty());
      if (g_seen.empty()) continue;
      // WM_INITMENU came first, with the pull-down's id and window.
      EXPECT_EQ(g_seen.front().msg, WM_INITMENU);
      EXPECT_EQ(g_seen.front().a, r.pulldown);
      EXPECT_NE(g_seen.front().hwnd2, NULLHANDLE);
      const auto cmds = Commands();
      if (expected) {
        EXPECT_EQ(cmds.size(), 1u);
        if (cmds.empty()) continue;
        EXPECT_EQ(cmds[0].a, r.id);
        EXPECT_EQ(cmds[0].b, CMDSRC_MENU);
      } else {
        EXPECT_TRUE(cmds.empty());
      }
    }
  }
}

TEST_F(Frame, MenuAttributesAreFoundInSubmenusOnlyWhenAsked) {
  Build();
  auto query = [](USHORT id, BOOL sub) {
    return SHORT1FROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMATTR,
                                   MPFROM2SHORT(static_cast<SHORT>(id), static_cast<SHORT>(sub)),
                                   MPFROMSHORT(MIA_DISABLED)));
  };
  EXPECT_TRUE(LONGFROMMR(
      WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(405, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
  EXPECT_EQ(query(405, TRUE), MIA_DISABLED);
  EXPECT_FALSE(
      LONGFROMMR(WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(405, FALSE), MPFROM2SHORT(MIA_DISABLED, 0))));
  EXPECT_EQ(query(405, TRUE), MIA_DISABLED);
  // Unknown ids are ignored.
  EXPECT_FALSE(LONGFROMMR(
      WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(999, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED))));
  EXPECT_EQ(query(999, TRUE), 0);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndMenu, MM_QUERYITEMCOUNT, MPVOID, MPVOID)), 4u);
}

TEST_F(Frame, ToolbarButtonsSendTheirCommandsOnlyWhenEnabled) {
  Build();
  MainWindow w(hwndFrame);
  for (int file : {0, 1}) {
    SCOPED_TRACE(file ? "with a file" : "without a file");
    is_file_active = static_cast<USHORT>(file);
    WinSendMsg(hwndClient, WM_NULL, MPVOID, MPVOID);
    for (const USHORT id : kTools) {
      SCOPED_TRACE("button " + std::to_string(id));
      g_seen.clear();
      const bool enabled = w.toolEnabled(id);
      w.clickTool(id);
      const auto cmds = Commands();
      if (enabled) {
        EXPECT_EQ(cmds.size(), 1u);
        if (cmds.empty()) continue;
        EXPECT_EQ(cmds[0].a, id);
        EXPECT_EQ(cmds[0].b, CMDSRC_MENU);
      } else {
        EXPECT_TRUE(cmds.empty());
      }
    }
  }
}

// ---- Accelerators ---------------------------------------------------------------------

TEST_F(Frame, TheElevenAcceleratorsSendTheirCommandsWhateverTheFileState) {
  Build();
  MainWindow w(hwndFrame);
  const std::vector<std::pair<const char*, USHORT>> keys = {
      {"Alt+X", 130},  {"Ctrl+O", 105}, {"F2", 110}, {"Alt+F3", 115}, {"Ctrl+S", 117}, {"Ctrl+E", 118},
      {"Ctrl+N", 205}, {"Ctrl+B", 210}, {"F5", 505}, {"F6", 510},     {"Ctrl+L", 730},
  };
  for (int file : {0, 1}) {
    SCOPED_TRACE(file ? "with a file" : "without a file");
    is_file_active = static_cast<USHORT>(file);
    for (const auto& [key, cmd] : keys) {
      SCOPED_TRACE(key);
      g_seen.clear();
      w.key(key);
      const auto cmds = Commands();
      EXPECT_EQ(cmds.size(), 1u);
      if (cmds.empty()) continue;
      EXPECT_EQ(cmds[0].a, cmd);
      EXPECT_EQ(cmds[0].b, CMDSRC_ACCELERATOR);
    }
  }
}

TEST_F(Frame, OtherKeysSendNoCommand) {
  Build();
  MainWindow w(hwndFrame);
  is_file_active = 1;
  for (const char* key : {"Ctrl+P", "Ctrl+Shift+O", "Alt+O", "Ctrl+X", "Shift+F2", "Ctrl+F5", "F3", "F7", "X"}) {
    SCOPED_TRACE(key);
    g_seen.clear();
    w.key(key);
    EXPECT_TRUE(Commands().empty());
  }
}

// ---- Close, quit, help ----------------------------------------------------------------

TEST_F(Frame, CloseButtonReachesTheClientAndTheDefaultCloseEndsTheLoop) {
  Build();
  MainWindow w(hwndFrame);
  w.close();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.back().msg, WM_CLOSE);
  EXPECT_TRUE(WinIsWindowVisible(hwndFrame));

  WinDefWindowProc(hwndClient, WM_CLOSE, MPVOID, MPVOID);
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
  EXPECT_EQ(q.msg, WM_QUIT);
}

HWND g_helpFrame = 0;
std::vector<USHORT> g_helpItems;
void HelpHook(HWND frame, USHORT mode, USHORT item) {
  g_helpFrame = frame;
  g_helpItems.push_back(mode == HLPM_MENU ? item : 0);
}

TEST_F(Frame, F1OnAHighlightedMenuItemAsksForItsHelp) {
  Build();
  MainWindow w(hwndFrame);
  const PFNHELPHOOK previous = WinSetHelpHook(HelpHook);
  g_helpItems.clear();
  // Greyed items too: without a file, 405 and 115 are greyed.
  for (int file : {1, 0}) {
    is_file_active = static_cast<USHORT>(file);
    for (USHORT id : {405, 710, 115}) w.helpOn(id);
  }
  WinSetHelpHook(previous);
  EXPECT_EQ(g_helpFrame, hwndFrame);
  EXPECT_EQ(g_helpItems, (std::vector<USHORT>{405, 710, 115, 405, 710, 115}));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(Frame, WithoutAHookF1OnAMenuItemShowsItsPanelFromTheFramesHelpInstance) {
  Build();
  MainWindow w(hwndFrame);
  WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
  Create_Help_Instance();  // as main does once the frame is there
  ASSERT_NE(hHelp, NULLHANDLE);
  EXPECT_EQ(HelpInit.ulReturnCode, 0u);
  EXPECT_EQ(WinQueryHelpInstance(hwndFrame), hHelp);
  for (const auto& [item, panel] : {std::pair<USHORT, ULONG>{405, 40005}, {710, 4474}, {105, 10005}}) {
    SCOPED_TRACE("item " + std::to_string(item));
    w.helpOn(item);
    HELPVIEW v;
    EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.idPanel, panel);
  }
}

// ---- The whole window -------------------------------------------------------------------

// Renders the main window as a user sees it on a 1024 x 768 screen and
// keeps the picture (main-window.png in the working directory).
TEST_F(Frame, MainWindowShowsMenuToolbarBannerAndStatusLine) {
  Build(1024, 768);
  MainWindow w(hwndFrame);
  PostStatusText("Vokabel-Datei wurde geöffnet"_cp);
  w.flush();
  ASSERT_TRUE(w.save("main-window.png"));
  QImage img(QStringLiteral("main-window.png"));
  ASSERT_FALSE(img.isNull());
  ASSERT_EQ(img.width(), 640);
  ASSERT_EQ(img.height(), 426);

  const auto client = w.place(hwndClient);
  // Pale grey where the banner is not.
  EXPECT_EQ(img.pixelColor(client.x + 3, client.y + 3), QColor(0xCC, 0xCC, 0xCC));
  // The dark grey face lies up and left of the client's centre.
  long n = 0, sx = 0, sy = 0;
  int black = 0;
  for (int y = client.y; y < client.y + client.cy; ++y) {
    for (int x = client.x; x < client.x + client.cx; ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c == QColor(0x80, 0x80, 0x80)) ++n, sx += x, sy += y;
      if (c == QColor(0, 0, 0)) ++black;
    }
  }
  ASSERT_GT(n, 1000);
  EXPECT_GT(black, 1000);
  const long cx = client.x + client.cx / 2, cy = client.y + client.cy / 2;
  EXPECT_NEAR(sx / n, cx - 16, 12);
  EXPECT_NEAR(sy / n, cy - 16, 12);
}

}  // namespace
