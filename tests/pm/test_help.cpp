// The help manager: creating and associating the help instance, the help
// messages, F1 on menu items through the help tables, the help window and
// the help library that is built beside the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helplib.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "resources/resources.h"
#include "tests/common/bound.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;

namespace {

// Stands in for the main frame: a window with id 256.
constexpr DlgTemplate kFrame = {256, "Rahmen"_cp, FS_DLGBORDER | FS_TITLEBAR, 100, 40, nullptr, 0};

// The dialogs and the panel each asks for.
struct DialogPanel {
  ULONG dialog, panel;
};
constexpr DialogPanel kDialogPanels[] = {
    {800, 10010},  {900, 20005},  {1300, 50005}, {1400, 20010}, {1500, 20010},
    {1600, 20012}, {1800, 50000}, {1900, 50015}, {2000, 20015}, {2100, 40005},
};

// The creation record as the program fills it at start.
HELPINIT ProgramHelpInit() {
  HELPINIT hi{};
  hi.cb = sizeof(HELPINIT);
  hi.ulReturnCode = 0;
  hi.pszTutorialName = nullptr;
  hi.phtHelpTable = HELPTABLE_RESOURCE(9999);
  hi.hmodHelpTableModule = 0;
  hi.hmodAccelActionBarModule = 0;
  hi.idAccelTable = 0;
  hi.idActionBar = 0;
  hi.pszHelpWindowTitle = "Hilfe"_cp;
  hi.fShowPanelId = 0;
  hi.pszHelpLibraryName = "LEXITO.HLP"_cp;
  return hi;
}

HELPVIEW View(HWND hHelp) {
  HELPVIEW v;
  EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
  return v;
}

ULONG Send(HWND hHelp, ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0) {
  return LONGFROMMR(WinSendMsg(hHelp, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
}

pmhelp::Library BuiltLibrary() {
  pmhelp::Library lib;
  std::string error;
  EXPECT_TRUE(pmhelp::ReadLibrary(std::string(LEXITO_HLP_DIR) + "/LEXITO.HLP", lib, error)) << error;
  return lib;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    static int n = 0;
    path_ = fs::temp_directory_path() / ("lexi_help_" + std::to_string(getpid()) + "_" + std::to_string(++n));
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

class Help : public ::testing::Test {
 protected:
  testing_common::Bound frameTemplate_{RT_DIALOG, kFrame.id, &kFrame};
  void SetUp() override {
    frame_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 256, nullptr);
    ASSERT_NE(frame_, NULLHANDLE);
    WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
  }
  void TearDown() override {
    if (hHelp_) WinDestroyHelpInstance(hHelp_);
    WinDestroyWindow(frame_);
    WinSetHelpLibraryFolder(nullptr);
  }
  // Start-up as the program does it: create, then associate with the frame.
  void Create() {
    hi_ = ProgramHelpInit();
    hHelp_ = WinCreateHelpInstance(1, &hi_);
    ASSERT_NE(hHelp_, NULLHANDLE);
    ASSERT_EQ(hi_.ulReturnCode, 0u);
    ASSERT_TRUE(WinAssociateHelpInstance(hHelp_, frame_));
  }

  HWND frame_ = 0;
  HWND hHelp_ = 0;
  HELPINIT hi_{};
};

// ---- Creation and association ----------------------------------------------------------

TEST_F(Help, CreationFindsTheBuiltLibraryAndAssociatesWithTheFrame) {
  Create();
  EXPECT_EQ(WinQueryHelpInstance(frame_), hHelp_);
  const HELPVIEW v = View(hHelp_);
  EXPECT_FALSE(v.fVisible) << "nothing is shown before help is asked for";
  EXPECT_EQ(v.windowTitle, "Hilfe");
}

TEST_F(Help, MissingLibraryGivesAReturnCodeAndTheProgramGoesOnWithoutHelp) {
  TempFolder empty;
  WinSetHelpLibraryFolder(empty.path().c_str());
  HELPINIT hi = ProgramHelpInit();
  hi.ulReturnCode = 0;
  EXPECT_EQ(WinCreateHelpInstance(1, &hi), NULLHANDLE);
  EXPECT_EQ(hi.ulReturnCode, HMERR_LIBRARY_NOT_FOUND);
  // The program then associates the 0 it got; that is no second failure.
  EXPECT_TRUE(WinAssociateHelpInstance(NULLHANDLE, frame_));
  EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
}

TEST_F(Help, CreationRefusesUnusableRecords) {
  struct Case {
    const char* what;
    void (*change)(HELPINIT&);
    ULONG rc;
  };
  const Case cases[] = {
      {"unknown help table", [](HELPINIT& h) { h.phtHelpTable = HELPTABLE_RESOURCE(1234); }, HMERR_NO_HELP_TABLE},
      {"table not in resource form", [](HELPINIT& h) { h.phtHelpTable = 9999; }, HMERR_BAD_PARAMETER},
      {"no library name", [](HELPINIT& h) { h.pszHelpLibraryName = nullptr; }, HMERR_BAD_PARAMETER},
      {"other library name", [](HELPINIT& h) { h.pszHelpLibraryName = "ANDERS.HLP"; }, HMERR_LIBRARY_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HELPINIT hi = ProgramHelpInit();
    c.change(hi);
    EXPECT_EQ(WinCreateHelpInstance(1, &hi), NULLHANDLE);
    EXPECT_EQ(hi.ulReturnCode, c.rc);
  }
  EXPECT_EQ(WinCreateHelpInstance(1, nullptr), NULLHANDLE);
}

TEST_F(Help, AssociationNeedsAnExistingWindowAndInstance) {
  Create();
  EXPECT_FALSE(WinAssociateHelpInstance(hHelp_, 0x7FFFFFF0));
  EXPECT_FALSE(WinAssociateHelpInstance(frame_, frame_)) << "a window that is no help instance";
  EXPECT_EQ(WinQueryHelpInstance(frame_), hHelp_);
}

TEST_F(Help, DestroyingTheInstanceEndsItsAssociationAndHidesTheWindow) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  const HWND gone = hHelp_;
  hHelp_ = 0;
  EXPECT_TRUE(WinDestroyHelpInstance(gone));
  EXPECT_FALSE(WinDestroyHelpInstance(gone));
  EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
  EXPECT_FALSE(WinIsWindow(1, gone));
  EXPECT_NE(WinHelpForMenuItem(frame_, 405), 0u);
}

TEST_F(Help, TheLibraryIsLookedForBesideTheProgram) {
  WinSetHelpLibraryFolder(nullptr);
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(WinQueryHelpLibraryPath("LEXITO.HLP"), (exe.parent_path() / "LEXITO.HLP").string());
  EXPECT_EQ(WinQueryHelpLibraryPath("/anders/wo/X.HLP"), "/anders/wo/X.HLP");
  WinSetHelpLibraryFolder("/tmp/hier");
  EXPECT_EQ(WinQueryHelpLibraryPath("LEXITO.HLP"), "/tmp/hier/LEXITO.HLP");
}

// ---- Reading the library when help is first asked for ------------------------------------

TEST_F(Help, TheLibraryIsReadAtTheFirstRequestNotAtCreation) {
  TempFolder dir;
  dir.write("LEXITO.HLP", ".. panel 4474 \"Erste Fassung\"\nAlt.\n");
  WinSetHelpLibraryFolder(dir.path().c_str());
  Create();
  EXPECT_FALSE(View(hHelp_).fLibraryRead);
  // Changed after creation: the request shows what the file holds now.
  dir.write("LEXITO.HLP", ".. panel 4474 \"Zweite Fassung\"\nNeu.\n");
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fLibraryRead);
  EXPECT_EQ(v.title, "Zweite Fassung");
  // Once read, the library is kept.
  fs::remove(fs::path(dir.path()) / "LEXITO.HLP");
  EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 4474, HM_RESOURCEID), 0u);
}

TEST_F(Help, ALibraryGoneOrDamagedAtTheFirstRequestIsAFailedRequest) {
  TempFolder dir;
  dir.write("LEXITO.HLP", ".. panel 4474 \"Titel\"\nText.\n");
  WinSetHelpLibraryFolder(dir.path().c_str());
  Create();
  fs::remove(fs::path(dir.path()) / "LEXITO.HLP");
  EXPECT_EQ(Send(hHelp_, HM_HELP_INDEX), HMERR_LIBRARY_NOT_FOUND);
  dir.write("LEXITO.HLP", "Text ohne Hilfetext davor\n");
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_LIBRARY_UNREADABLE);
  EXPECT_FALSE(View(hHelp_).fVisible);
  // Repaired, the next request reads it.
  dir.write("LEXITO.HLP", ".. panel 4474 \"Titel\"\nText.\n");
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  EXPECT_TRUE(View(hHelp_).fVisible);
}

// ---- Help messages ---------------------------------------------------------------------------

TEST_F(Help, EveryDialogPanelIsShown) {
  Create();
  for (const DialogPanel& d : kDialogPanels) {
    SCOPED_TRACE("dialog " + std::to_string(d.dialog));
    ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, d.panel, HM_RESOURCEID), 0u);
    const HELPVIEW v = View(hHelp_);
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.page, HelpPage::Panel);
    EXPECT_EQ(v.idPanel, d.panel);
    EXPECT_FALSE(v.title.empty());
    EXPECT_NE(v.text.find(v.title), std::string::npos) << "the page starts with its title";
  }
}

TEST_F(Help, ExtendedHelpShowsTheMainWindowOverview) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_EQ(v.idPanel, 4474u);
  EXPECT_EQ(v.title, "Lexitorium – Überblick");
}

TEST_F(Help, ExtendedHelpNeedsAnAssociatedWindowInTheHelpTable) {
  hi_ = ProgramHelpInit();
  hHelp_ = WinCreateHelpInstance(1, &hi_);
  ASSERT_NE(hHelp_, NULLHANDLE);
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_NO_HELP_IN_CHAIN);
  // A window whose id the table does not list has no extended help.
  HWND other = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 800, nullptr);
  ASSERT_TRUE(WinAssociateHelpInstance(hHelp_, other));
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_NO_EXT_HELP);
  EXPECT_FALSE(View(hHelp_).fVisible);
  WinDestroyWindow(other);
}

TEST_F(Help, IndexListsEveryPanelOfTheLibrary) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_HELP_INDEX), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::Index);
  const pmhelp::Library lib = BuiltLibrary();
  EXPECT_EQ(v.indexEntries, static_cast<int>(lib.panels.size()));
  for (const auto& [id, p] : lib.panels) EXPECT_NE(v.text.find(p.title), std::string::npos) << id;
}

TEST_F(Help, PanelZeroIsThePageOnUsingTheHelp) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 0, 0), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::UsingHelp);
  EXPECT_EQ(v.idPanel, 0u);
  EXPECT_NE(v.text.find("Hilfe benutzen"), std::string::npos);
}

TEST_F(Help, UnknownPanelsAndFormsAreRefusedAndTheWindowKeepsItsPage) {
  Create();
  struct Case {
    ULONG mp1, mp2, rc;
  };
  const Case cases[] = {
      {12345, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND},
      {10011, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND},
      {10010, 1, HMERR_BAD_PARAMETER},  // a panel name instead of a number
      {0, 1, HMERR_BAD_PARAMETER},
  };
  for (const Case& c : cases) EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, c.mp1, c.mp2), c.rc) << c.mp1;
  EXPECT_FALSE(View(hHelp_).fVisible);
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 20012, HM_RESOURCEID), 0u);
  EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 12345, HM_RESOURCEID), HMERR_PANEL_NOT_FOUND);
  EXPECT_EQ(View(hHelp_).idPanel, 20012u);
}

TEST_F(Help, WithoutAnInstanceARequestHasNoEffectAndReportsNoError) {
  Create();
  const HWND none = NULLHANDLE;
  EXPECT_EQ(Send(none, HM_DISPLAY_HELP, 10010, HM_RESOURCEID), 0u);
  EXPECT_EQ(Send(none, HM_EXT_HELP), 0u);
  EXPECT_EQ(Send(none, HM_HELP_INDEX), 0u);
  EXPECT_FALSE(View(hHelp_).fVisible) << "the existing instance was not asked";
}

// ---- F1 on menu items ----------------------------------------------------------------------

TEST_F(Help, F1OnAMenuItemShowsTheItemsPanelOrTheFramesExtendedHelp) {
  Create();
  struct Case {
    USHORT item;
    ULONG panel;
  };
  const Case cases[] = {
      {405, 40005}, {710, 4474}, {100, 10000}, {105, 10005}, {110, 10010}, {115, 10015}, {117, 10020},
      {130, 10030}, {200, 20000}, {205, 20005}, {210, 20010}, {505, 50005}, {510, 50010}, {700, 4464},
      {705, 4469},  {715, 4479},  {720, 4484},
      {118, 4474},  // no entry: extended help
      {500, 4474},  // no entry: extended help
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    ASSERT_EQ(WinHelpForMenuItem(frame_, c.item), 0u);
    EXPECT_EQ(View(hHelp_).idPanel, c.panel);
  }
  // "~Allgemeines" and F1 on it give the same panel.
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 10010, HM_RESOURCEID), 0u);
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  const ULONG fromCommand = View(hHelp_).idPanel;
  ASSERT_EQ(WinHelpForMenuItem(frame_, 710), 0u);
  EXPECT_EQ(View(hHelp_).idPanel, fromCommand);
}

TEST_F(Help, F1OnAMenuOfAWindowWithoutHelpShowsNothing) {
  Create();
  HWND other = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 800, nullptr);
  EXPECT_EQ(WinHelpForMenuItem(other, 405), HMERR_NO_HELP_IN_CHAIN);
  EXPECT_FALSE(View(hHelp_).fVisible);
  WinDestroyWindow(other);
}

// ---- A dialog asks for its panel --------------------------------------------------------------

HWND g_help = 0;
ULONG g_helpResult = 0xDEAD;

MRESULT NewFileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_HELP) {
    g_helpResult = LONGFROMMR(WinSendMsg(g_help, HM_DISPLAY_HELP, MPFROMLONG(10010), MPFROMLONG(HM_RESOURCEID)));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Help, TheHelpButtonOfAModalDialogShowsItsPanelInAWindowThatTakesInput) {
  Create();
  g_help = hHelp_;
  g_helpResult = 0xDEAD;
  Driver driver;
  driver.onDialog(800, [&](Dialog& d) {
    d.click(809);  // "~Hilfe"
    EXPECT_EQ(g_helpResult, 0u);
    const HELPVIEW v = View(hHelp_);
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.idPanel, 10010u);
    // The help window is not blocked by the modal dialog.
    pm::Window* dlg = pm::Find(d.hwnd());
    pm::Window* help = pm::Find(hHelp_);
    ASSERT_TRUE(dlg && dlg->widget && help && help->widget);
    EXPECT_TRUE(dlg->widget->windowHandle()->isAncestorOf(help->widget->windowHandle(), QWindow::IncludeTransients));
    EXPECT_FALSE(d.dismissed()) << "the dialog stays open";
    d.click(806);
  });
  WinDlgBox(HWND_DESKTOP, frame_, NewFileProc, 0, 800, nullptr);
  EXPECT_TRUE(driver.boxes().empty());
  g_help = 0;
}

// ---- The help window --------------------------------------------------------------------------

TEST_F(Help, LinksLeadToTheirPanelsAndBackAgain) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 10010));
  EXPECT_EQ(View(hHelp_).idPanel, 10010u);
  EXPECT_FALSE(WinHelpFollowLink(hHelp_, 50015)) << "panel 10010 has no link to 50015";
  EXPECT_EQ(View(hHelp_).idPanel, 10010u);
  ASSERT_EQ(Send(hHelp_, HM_HELP_INDEX), 0u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 50015));
  EXPECT_EQ(View(hHelp_).idPanel, 50015u);
}

TEST_F(Help, UmlautsAndArrowsReachTheWindowIntact) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 10005, HM_RESOURCEID), 0u);
  EXPECT_EQ(View(hHelp_).title, "Vokabeldatei öffnen");
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 40005, HM_RESOURCEID), 0u);
  const std::string text = View(hHelp_).text;
  EXPECT_NE(text.find("Papiergröße"), std::string::npos);
  EXPECT_NE(text.find("Alphabetisch ↑"), std::string::npos);
}

TEST_F(Help, TheWindowRendersToAnImage) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 20005, HM_RESOURCEID), 0u);
  const std::string png = ::testing::TempDir() + "help_window.png";
  ASSERT_TRUE(WinSaveWindowImage(hHelp_, png.c_str()));
  QImage img(QString::fromStdString(png));
  EXPECT_GE(img.width(), 600);
  EXPECT_GE(img.height(), 400);
}

// ---- The library format ---------------------------------------------------------------------------

TEST(HelpFormat, PanelsParagraphsListsHeadingsNotesAndLinks) {
  const std::string text =
      "# Kommentar\n"
      ".. panel 7 \"Sieben\"\n"
      "Erste Zeile\n"
      "und zweite.\n"
      "\n"
      "== Unterpunkt\n"
      "- **Fett** und [[8]]\n"
      "  weiter im Punkt\n"
      "- zweiter Punkt mit [[8|eigenem Text]]\n"
      "> Hinweis <b>\n"
      ".. panel 8 \"Acht & Co\"\n"
      "Verweis auf [[9]].\n";
  pmhelp::Library lib;
  std::string error;
  ASSERT_TRUE(pmhelp::ParseLibrary(text, lib, error)) << error;
  ASSERT_EQ(lib.panels.size(), 2u);
  const pmhelp::Panel& p = lib.panels.at(7);
  ASSERT_EQ(p.blocks.size(), 5u);
  EXPECT_EQ(p.blocks[0].kind, pmhelp::BlockKind::Paragraph);
  EXPECT_EQ(p.blocks[0].text, "Erste Zeile und zweite.");
  EXPECT_EQ(p.blocks[1].kind, pmhelp::BlockKind::Heading);
  EXPECT_EQ(p.blocks[2].kind, pmhelp::BlockKind::ListItem);
  EXPECT_EQ(p.blocks[2].text, "**Fett** und [[8]] weiter im Punkt");
  EXPECT_EQ(p.blocks[4].kind, pmhelp::BlockKind::Note);
  EXPECT_EQ(p.links, (std::vector<ULONG>{8, 8}));
  EXPECT_EQ(pmhelp::PlainText(lib, p.blocks[2].text), "Fett und Acht & Co weiter im Punkt");

  const std::string html = pmhelp::PanelHtml(lib, p);
  EXPECT_NE(html.find("<h2>Sieben</h2>"), std::string::npos);
  EXPECT_NE(html.find("<b>Fett</b>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"panel:8\">Acht &amp; Co</a>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"panel:8\">eigenem Text</a>"), std::string::npos);
  EXPECT_NE(html.find("Hinweis &lt;b&gt;"), std::string::npos);
  EXPECT_EQ(html.find("<ul>"), html.rfind("<ul>")) << "one list for both items";
  // A link to a panel that is not there is plain text.
  const std::string html8 = pmhelp::PanelHtml(lib, lib.panels.at(8));
  EXPECT_EQ(html8.find("panel:9"), std::string::npos);
  EXPECT_NE(html8.find("Verweis auf 9."), std::string::npos);
}

TEST(HelpFormat, DamagedLibrariesAreRefused) {
  const char* damaged[] = {
      "Text vor dem ersten Hilfetext\n.. panel 1 \"Eins\"\nText\n",
      ".. panel 1 \"Eins\"\nText\n.. panel 1 \"Noch eins\"\nText\n",
      ".. panel 1 \"Eins\"\nEin [[2 ohne Ende\n",
      ".. panel 1 \"Eins\"\nEin **fetter Rest\n",
      ".. panel 1 \"Eins\"\nEin [[zwei]]\n",
      ".. panel eins \"Eins\"\nText\n",
      ".. panel 1 Eins\nText\n",
      ".. panel 1 \"\"\nText\n",
      ".. panel 0 \"Null\"\nText\n",
      ".. seite 1 \"Eins\"\nText\n",
      "# nur ein Kommentar\n",
  };
  for (const char* text : damaged) {
    pmhelp::Library lib;
    std::string error;
    EXPECT_FALSE(pmhelp::ParseLibrary(text, lib, error)) << text;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(lib.panels.empty());
  }
}

}  // namespace
