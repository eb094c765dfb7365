// The help manager on its own: creating and associating a help instance, the
// help messages, F1 on menu items and elsewhere through the help tables, the
// help window and the help library format. Everything here is the test's
// own: a small library written into a temporary folder, a help table and
// subtable, a frame stand-in and a dialog.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <QWindow>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosres.h"
#include "pm/help/helplib.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "tests/common/tempdir.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;

namespace {

// ---- What the tests bring along ---------------------------------------------------------

// The library: an overview (the frame's extended help) that links to the
// first panel, panels for menu items and the dialog, umlauts and arrows.
constexpr char kLibraryName[] = "PRUEFUNG.HLP";
// The panel ids run in a different order from the titles, so the index test can tell sorting by
// title from sorting by number: 140 "Abfragen" must come first and 100 "Programm im Überblick"
// last. The links matter too: 100 leads to 110, 110 to 130 and 140 to 100, while 120 has none.
const char kLibrary[] =
    "# Hilfe der Prüfung\n"
    ".. panel 100 \"Programm im Überblick\"\n"
    "Das Fenster zeigt die Übersicht. Weiter mit [[110]].\n"
    "\n"
    ".. panel 110 \"Datei öffnen\"\n"
    "Sortiert wird Alphabetisch ↑ oder nach Eingabedatum ↓.\n"
    "Siehe auch [[130|die neue Datei]].\n"
    "\n"
    ".. panel 120 \"Drucken\"\n"
    "Papiergröße und Schrift wählen.\n"
    "\n"
    ".. panel 130 \"Neue Datei\"\n"
    "Der Name braucht mindestens drei Zeichen.\n"
    "\n"
    ".. panel 140 \"Abfragen\"\n"
    "Zurück zum [[100]].\n";

// Stands in for the application window: a window with id 256.
constexpr USHORT kFrameId = 256;
// The id ties this window to kTable: extended help is looked up by the window's id against
// idAppWindow. No controls are needed.
constexpr DlgTemplate kFrame = {kFrameId, "Rahmen"_cp, FS_DLGBORDER | FS_TITLEBAR, 100, 40, nullptr, 0};

// A dialog with a help button; its id is in no help table.
constexpr USHORT kDialogId = 9200;
// The button carries BS_HELP, so a click reaches the dialog procedure as WM_HELP instead of
// WM_COMMAND; NewFileProc relies on that.
constexpr USHORT kHelpButton = 9;
constexpr DlgControl kDialogControls[] = {
    {.kind = CtlKind::PushButton, .id = DID_CANCEL, .text = "Abbrechen"_cp, .x = 4, .y = 4, .cx = 50, .cy = 14,
     .style = WS_VISIBLE | WS_TABSTOP},
    {.kind = CtlKind::PushButton, .id = kHelpButton, .text = "~Hilfe"_cp, .x = 60, .y = 4, .cx = 50, .cy = 14,
     .style = WS_VISIBLE | WS_TABSTOP | BS_HELP},
};
constexpr DlgTemplate kDialog = {kDialogId, "Neue Datei"_cp, FS_DLGBORDER, 120, 30, kDialogControls,
                                 std::size(kDialogControls)};

// Help table 500: the frame's menu items 10 to 13 have panels of their own;
// every other item, and F1 elsewhere in the frame, gets the overview.
constexpr USHORT kTableId = 500;
// Each pair is a menu item id and its panel id, so F1 on item 10 shows panel 110.
constexpr HELPSUBITEM kMenuItems[] = {{10, 110}, {11, 120}, {12, 130}, {13, 140}};
constexpr HELPSUBTABLE kSubTable = {300, kMenuItems, std::size(kMenuItems)};
// idSubTable is resolved through the bound resources, so 300 must match the id of kSubTable.
// idExtPanel is what a menu item without an entry falls back to.
constexpr HELPTABLEENTRY kEntries[] = {{.idAppWindow = kFrameId, .idSubTable = 300, .idExtPanel = 100}};
constexpr HELPTABLE kTable = {kTableId, kEntries, std::size(kEntries)};
// Help table 501 names a subtable that is not there.
constexpr HELPTABLEENTRY kBrokenEntries[] = {{.idAppWindow = kFrameId, .idSubTable = 301, .idExtPanel = 100}};
// Window id and extended panel are the same as in the good table, which leaves the absent subtable
// 301 as the reason for a refusal.
constexpr HELPTABLE kBrokenTable = {501, kBrokenEntries, std::size(kBrokenEntries)};

// Binding and unbinding both name this array, so it must outlive each test, as must the templates
// and tables its entries point to.
const RESOURCE kResources[] = {
    {RT_DIALOG, kFrame.id, &kFrame},
    {RT_DIALOG, kDialog.id, &kDialog},
    {RT_HELPTABLE, kTable.id, &kTable},
    {RT_HELPSUBTABLE, kSubTable.id, &kSubTable},
    {RT_HELPTABLE, kBrokenTable.id, &kBrokenTable},
};

// The creation record of the tests' help.
HELPINIT TestHelpInit() {
  // Zeroing leaves the fields not set below at null, and ulReturnCode at 0.
  HELPINIT hi{};
  hi.cb = sizeof(HELPINIT);
  // The macro puts the id into resource form. A bare kTableId in this field is refused with
  // HMERR_BAD_PARAMETER, as a case further down shows.
  hi.phtHelpTable = HELPTABLE_RESOURCE(kTableId);
  hi.pszHelpWindowTitle = "Hilfe zur Prüfung"_cp;
  hi.pszHelpLibraryName = kLibraryName;
  return hi;
}

// EXPECT rather than ASSERT, because gtest's ASSERT macros cannot be used in a function that
// returns a value. A failed query marks the test as failed and the caller still gets a view back.
HELPVIEW View(HWND hHelp) {
  HELPVIEW v;
  EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
  return v;
}

// The result is 0 on success and an HMERR code otherwise. The zero defaults serve HM_EXT_HELP and
// HM_HELP_INDEX, which are sent here without parameters.
ULONG Send(HWND hHelp, ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0) {
  return LONGFROMMR(WinSendMsg(hHelp, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
}

// The library lies in a folder of its own, where the help manager is told
// to look; the frame stand-in is loaded.
class Help : public ::testing::Test {
 protected:
  // The order counts: the resources must be bound before WinLoadDlg looks up the frame's template
  // by id, and library and folder must be in place before a test creates an instance, since
  // creation already checks that the file exists.
  void SetUp() override {
    ASSERT_EQ(DosBindResources(kResources, std::size(kResources)), NO_ERROR);
    writeLibrary(kLibrary);
    WinSetHelpLibraryFolder(dir_.path().c_str());
    frame_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, kFrameId, nullptr);
    ASSERT_NE(frame_, NULLHANDLE);
  }
  // gtest calls this even after an ASSERT in SetUp failed, so each handle is tested for 0 first.
  // The instance goes before the windows it is associated with, and the dialog before the frame
  // that may own it.
  void TearDown() override {
    if (hHelp_) WinDestroyHelpInstance(hHelp_);
    for (HWND w : {dialog_, frame_})
      if (w) WinDestroyWindow(w);
    // The folder setting is global to the process; null restores the search beside the program, so
    // the next test does not inherit this one's folder.
    WinSetHelpLibraryFolder(nullptr);
    DosUnbindResources(kResources);
  }
  // Start-up as a program does it: create, then associate with the frame.
  void Create() {
    hi_ = TestHelpInit();
    hHelp_ = WinCreateHelpInstance(1, &hi_);
    // A failing ASSERT leaves only Create, not the test that called it; that test then runs on
    // with whatever handle is there.
    ASSERT_NE(hHelp_, NULLHANDLE);
    ASSERT_EQ(hi_.ulReturnCode, 0u);
    ASSERT_TRUE(WinAssociateHelpInstance(hHelp_, frame_));
  }
  // The dialog, owned by the given window.
  HWND LoadDialog(HWND owner) {
    // The owner decides whether the dialog finds help: with frame_ it shares the frame's instance,
    // with HWND_DESKTOP it has none. Only one handle is kept for TearDown, so a test needing a
    // second dialog must load and destroy that one itself.
    dialog_ = WinLoadDlg(HWND_DESKTOP, owner, nullptr, 0, kDialogId, nullptr);
    EXPECT_NE(dialog_, NULLHANDLE);
    return dialog_;
  }
  // Overwrites the file under the same name, which lets a test change or repair the library
  // between creation and a request.
  void writeLibrary(const std::string& text) const { testing_common::TempDir::write(dir_ / kLibraryName, text); }

  testing_common::TempDir dir_;
  HWND frame_ = 0;
  HWND dialog_ = 0;
  HWND hHelp_ = 0;
  HELPINIT hi_{};
};

// ---- Creation and association ----------------------------------------------------------

TEST_F(Help, CreationFindsTheLibraryAndAssociatesWithTheFrame) {
  Create();
  EXPECT_EQ(WinQueryHelpInstance(frame_), hHelp_);
  const HELPVIEW v = View(hHelp_);
  EXPECT_FALSE(v.fVisible) << "nothing is shown before help is asked for";
  // The title went in as code page 850 text and comes back as UTF-8, so the umlaut also checks the
  // conversion.
  EXPECT_EQ(v.windowTitle, "Hilfe zur Prüfung");
}

TEST_F(Help, MissingLibraryGivesAReturnCodeAndTheProgramGoesOnWithoutHelp) {
  testing_common::TempDir empty;
  // Replaces the folder set in SetUp, which does hold the library, with one that has none.
  WinSetHelpLibraryFolder(empty.path().c_str());
  HELPINIT hi = TestHelpInit();
  // A record starts with 0 here; presetting another value shows that a failed creation really
  // writes the field.
  hi.ulReturnCode = 0x4711;
  EXPECT_EQ(WinCreateHelpInstance(1, &hi), NULLHANDLE);
  EXPECT_EQ(hi.ulReturnCode, HMERR_LIBRARY_NOT_FOUND);
  // A program then associates the 0 it got; that is no second failure.
  EXPECT_TRUE(WinAssociateHelpInstance(NULLHANDLE, frame_));
  EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
}

TEST_F(Help, CreationRefusesUnusableRecords) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing and so convert to this plain function pointer.
    void (*change)(HELPINIT&);
    ULONG rc;
  };
  const Case cases[] = {
      {"unknown help table", [](HELPINIT& h) { h.phtHelpTable = HELPTABLE_RESOURCE(1234); }, HMERR_NO_HELP_TABLE},
      {"subtable missing", [](HELPINIT& h) { h.phtHelpTable = HELPTABLE_RESOURCE(501); }, HMERR_NO_HELP_TABLE},
      {"table not in resource form", [](HELPINIT& h) { h.phtHelpTable = kTableId; }, HMERR_BAD_PARAMETER},
      {"no library name", [](HELPINIT& h) { h.pszHelpLibraryName = nullptr; }, HMERR_BAD_PARAMETER},
      {"empty library name", [](HELPINIT& h) { h.pszHelpLibraryName = ""; }, HMERR_BAD_PARAMETER},
      {"other library name", [](HELPINIT& h) { h.pszHelpLibraryName = "ANDERS.HLP"; }, HMERR_LIBRARY_NOT_FOUND},
      {"library name of a folder", [](HELPINIT& h) { h.pszHelpLibraryName = "/tmp"; }, HMERR_LIBRARY_NOT_FOUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for every case. Reusing one would pile up the changes, and the unknown table
    // of the first case would hide all later reasons for refusal.
    HELPINIT hi = TestHelpInit();
    c.change(hi);
    EXPECT_EQ(WinCreateHelpInstance(1, &hi), NULLHANDLE);
    EXPECT_EQ(hi.ulReturnCode, c.rc);
  }
  // Without a record there is nowhere to put a return code, so the null handle is the whole
  // answer.
  EXPECT_EQ(WinCreateHelpInstance(1, nullptr), NULLHANDLE);
}

TEST_F(Help, AssociationNeedsAnExistingWindowAndInstance) {
  Create();
  EXPECT_FALSE(WinAssociateHelpInstance(hHelp_, 0x7FFFFFF0));
  EXPECT_FALSE(WinAssociateHelpInstance(frame_, frame_)) << "a window that is no help instance";
  // The two refused calls must leave the association made by Create as it was.
  EXPECT_EQ(WinQueryHelpInstance(frame_), hHelp_);
}

TEST_F(Help, WindowsOwnedByTheAssociatedWindowShareItsInstance) {
  Create();
  // The dialog has no association of its own; the query gets its answer by following the owner to
  // the frame.
  const HWND owned = LoadDialog(frame_);
  EXPECT_EQ(WinQueryHelpInstance(owned), hHelp_);
  const HWND stranger = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, kDialogId, nullptr);
  EXPECT_EQ(WinQueryHelpInstance(stranger), NULLHANDLE);
  // Loaded without LoadDialog, so the fixture does not know this window and the test has to
  // destroy it.
  WinDestroyWindow(stranger);
}

TEST_F(Help, DestroyingTheInstanceEndsItsAssociationAndHidesTheWindow) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  const HWND gone = hHelp_;
  // Cleared before the call so that TearDown does not destroy the instance a second time.
  hHelp_ = 0;
  EXPECT_TRUE(WinDestroyHelpInstance(gone));
  EXPECT_FALSE(WinDestroyHelpInstance(gone));
  EXPECT_EQ(WinQueryHelpInstance(frame_), NULLHANDLE);
  EXPECT_FALSE(WinIsWindow(1, gone));
  // Item 10 has a panel in the subtable, but with the association gone the search ends before any
  // table is consulted.
  EXPECT_EQ(WinHelpForMenuItem(frame_, 10), HMERR_NO_HELP_IN_CHAIN);
}

TEST_F(Help, TheLibraryIsLookedForBesideTheProgram) {
  // Drops the folder set in SetUp, which would otherwise take precedence over the program's own.
  WinSetHelpLibraryFolder(nullptr);
  // On Linux this link names the running executable, here the test program itself.
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(WinQueryHelpLibraryPath(kLibraryName), (exe.parent_path() / kLibraryName).string());
  // An absolute name is taken as it stands, with no folder put in front.
  EXPECT_EQ(WinQueryHelpLibraryPath("/anders/wo/X.HLP"), "/anders/wo/X.HLP");
  // The name is program text; the path is UTF-8.
  EXPECT_EQ(WinQueryHelpLibraryPath("/anders/wo/Übung.HLP"_cp), "/anders/wo/Übung.HLP");
  // The test creates neither this folder nor a file in it: a folder that was set is joined with
  // the name without the library having to be there.
  WinSetHelpLibraryFolder("/tmp/hier");
  EXPECT_EQ(WinQueryHelpLibraryPath(kLibraryName), std::string("/tmp/hier/") + kLibraryName);
}

// ---- Reading the library when help is first asked for ------------------------------------

TEST_F(Help, TheLibraryIsReadAtTheFirstRequestNotAtCreation) {
  // A readable file must exist at this point, or creation would fail with HMERR_LIBRARY_NOT_FOUND.
  writeLibrary(".. panel 100 \"Erste Fassung\"\nAlt.\n");
  Create();
  EXPECT_FALSE(View(hHelp_).fLibraryRead);
  // Changed after creation: the request shows what the file holds now.
  writeLibrary(".. panel 100 \"Zweite Fassung\"\nNeu.\n");
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fLibraryRead);
  EXPECT_EQ(v.title, "Zweite Fassung");
  // Once read, the library is kept.
  fs::remove(dir_ / kLibraryName);
  // The file is gone by now, so panel 100 can only come from what the first request read.
  EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 100, HM_RESOURCEID), 0u);
  EXPECT_EQ(View(hHelp_).title, "Zweite Fassung");
}

TEST_F(Help, ALibraryGoneOrDamagedAtTheFirstRequestIsAFailedRequest) {
  Create();
  fs::remove(dir_ / kLibraryName);
  // Creation succeeded while the file was there, so the same code now comes back from the request
  // instead of from ulReturnCode.
  EXPECT_EQ(Send(hHelp_, HM_HELP_INDEX), HMERR_LIBRARY_NOT_FOUND);
  writeLibrary("Text ohne Hilfetext davor\n");
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_LIBRARY_UNREADABLE);
  EXPECT_FALSE(View(hHelp_).fVisible);
  // A failed read leaves this flag unset, which is what allows the next request to try again.
  EXPECT_FALSE(View(hHelp_).fLibraryRead);
  // Repaired, the next request reads it.
  writeLibrary(kLibrary);
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  EXPECT_TRUE(View(hHelp_).fVisible);
}

// ---- Help messages ---------------------------------------------------------------------------

TEST_F(Help, APanelIsShownWithItsTitleAndText) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 120, HM_RESOURCEID), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::Panel);
  EXPECT_EQ(v.idPanel, 120u);
  EXPECT_EQ(v.title, "Drucken");
  // Position 0 means that nothing precedes the title in the page's text.
  EXPECT_EQ(v.text.find("Drucken"), 0u) << "the page starts with its title";
  EXPECT_NE(v.text.find("Schrift wählen."), std::string::npos);
}

TEST_F(Help, ExtendedHelpShowsThePanelTheTableNamesForTheWindow) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.idPanel, 100u);
  EXPECT_EQ(v.title, "Programm im Überblick");
}

TEST_F(Help, ExtendedHelpNeedsAnAssociatedWindowInTheHelpTable) {
  // Written out instead of calling Create, which would associate the frame and so skip the first
  // state tested: an instance with no window at all.
  hi_ = TestHelpInit();
  hHelp_ = WinCreateHelpInstance(1, &hi_);
  ASSERT_NE(hHelp_, NULLHANDLE);
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_NO_HELP_IN_CHAIN);
  // A window whose id the table does not list has no extended help.
  ASSERT_TRUE(WinAssociateHelpInstance(hHelp_, LoadDialog(HWND_DESKTOP)));
  // The two errors differ: here a window is associated but its id 9200 has no table entry, while
  // above there was no window to look up.
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_NO_EXT_HELP);
  EXPECT_FALSE(View(hHelp_).fVisible);
  // Associated with a window that is gone again: no window in the chain.
  WinDestroyWindow(dialog_);
  // The window is already destroyed; a handle left here would be destroyed again in TearDown.
  dialog_ = 0;
  EXPECT_EQ(Send(hHelp_, HM_EXT_HELP), HMERR_NO_HELP_IN_CHAIN);
}

TEST_F(Help, IndexListsEveryPanelOfTheLibraryInAlphabeticalOrder) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_HELP_INDEX), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::Index);
  // One entry for each of the five panels in kLibrary.
  EXPECT_EQ(v.indexEntries, 5);
  // Starting from 0 with a strict comparison also demands that some text stands ahead of the first
  // title.
  std::size_t last = 0;
  for (const char* title : {"Abfragen", "Datei öffnen", "Drucken", "Neue Datei", "Programm im Überblick"}) {
    SCOPED_TRACE(title);
    const std::size_t at = v.text.find(title);
    EXPECT_NE(at, std::string::npos);
    EXPECT_GT(at, last);
    // npos is the largest size_t; taking it over would make every later title fail as well and
    // bury the one that is missing.
    if (at != std::string::npos) last = at;
  }
}

TEST_F(Help, PanelZeroIsThePageOnUsingTheHelp) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 0, 0), 0u);
  const HELPVIEW v = View(hHelp_);
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::UsingHelp);
  EXPECT_EQ(v.idPanel, 0u);
  EXPECT_NE(v.text.find("Hilfe benutzen"), std::string::npos);
  EXPECT_FALSE(v.fLibraryRead) << "the page on using the help needs no library";
}

TEST_F(Help, UnknownPanelsAndFormsAreRefusedAndTheWindowKeepsItsPage) {
  Create();
  struct Case {
    const char* what;
    ULONG mp1, mp2, rc;
  };
  // 111 lies right after the existing 110, so the lookup must match exactly and not settle for a
  // neighbour. With 1 in mp2 the request is refused for its form, even though panel 110 exists.
  const Case cases[] = {
      {"panel not in the library", 12345, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND},
      {"panel next to one that is there", 111, HM_RESOURCEID, HMERR_PANEL_NOT_FOUND},
      {"a panel name instead of a number", 110, 1, HMERR_BAD_PARAMETER},
      {"panel 0 by name", 0, 1, HMERR_BAD_PARAMETER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, c.mp1, c.mp2), c.rc);
  }
  // None of the refusals may open a window that has not been shown yet. The steps below repeat
  // this with a page on display, which has to stay at 130.
  EXPECT_FALSE(View(hHelp_).fVisible);
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 130, HM_RESOURCEID), 0u);
  EXPECT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 12345, HM_RESOURCEID), HMERR_PANEL_NOT_FOUND);
  EXPECT_EQ(View(hHelp_).idPanel, 130u);
}

TEST_F(Help, WithoutAnInstanceARequestHasNoEffectAndReportsNoError) {
  Create();
  const HWND none = NULLHANDLE;
  // The result 0 is also what success gives, so a program that runs without help needs no check
  // before sending.
  EXPECT_EQ(Send(none, HM_DISPLAY_HELP, 110, HM_RESOURCEID), 0u);
  EXPECT_EQ(Send(none, HM_EXT_HELP), 0u);
  EXPECT_EQ(Send(none, HM_HELP_INDEX), 0u);
  EXPECT_FALSE(View(hHelp_).fVisible) << "the existing instance was not asked";
}

// ---- F1 on menu items and elsewhere ---------------------------------------------------------

TEST_F(Help, F1OnAMenuItemShowsTheItemsPanelOrTheFramesExtendedHelp) {
  Create();
  struct Case {
    USHORT item;
    ULONG panel;
  };
  // Item 10 goes through entry {10, 110} to panel 110. Item 14 has no entry and falls back to
  // idExtPanel, which is 100; that counts as success too, so the call returns 0 in every case.
  const Case cases[] = {
      {10, 110}, {11, 120}, {12, 130}, {13, 140},
      {14, 100},  // no entry: extended help
      {300, 100},  // the subtable's id is no item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    EXPECT_EQ(WinHelpForMenuItem(frame_, c.item), 0u);
    EXPECT_EQ(View(hHelp_).idPanel, c.panel);
  }
}

TEST_F(Help, F1ElsewhereShowsTheExtendedHelpOfTheWindowThatCarriesTheAssociation) {
  Create();
  ASSERT_EQ(WinHelpForWindow(frame_), 0u);
  EXPECT_TRUE(View(hHelp_).fVisible);
  EXPECT_EQ(View(hHelp_).idPanel, 100u);
  // In a window the frame owns, the frame's entry decides.
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 120, HM_RESOURCEID), 0u);
  EXPECT_EQ(WinHelpForWindow(LoadDialog(frame_)), 0u);
  EXPECT_EQ(View(hHelp_).idPanel, 100u);
}

TEST_F(Help, F1InAWindowWithoutHelpShowsNothing) {
  Create();
  const HWND stranger = LoadDialog(HWND_DESKTOP);
  // The subtable knows item 10, but a window owned by the desktop has no path to the instance that
  // uses it.
  EXPECT_EQ(WinHelpForMenuItem(stranger, 10), HMERR_NO_HELP_IN_CHAIN);
  EXPECT_EQ(WinHelpForWindow(stranger), HMERR_NO_HELP_IN_CHAIN);
  EXPECT_FALSE(View(hHelp_).fVisible);
  // Associated, but its id is not in the table.
  ASSERT_TRUE(WinAssociateHelpInstance(hHelp_, stranger));
  // Now the instance is found, yet without a table entry for id 9200 there is no subtable to
  // search and no extended panel to fall back to.
  EXPECT_EQ(WinHelpForMenuItem(stranger, 10), HMERR_NO_EXT_HELP);
  EXPECT_EQ(WinHelpForWindow(stranger), HMERR_NO_EXT_HELP);
  EXPECT_FALSE(View(hHelp_).fVisible);
}

// ---- A dialog asks for its panel --------------------------------------------------------------

HWND g_help = 0;
// Starts with a value other than 0, so that finding 0 later proves the dialog procedure handled
// WM_HELP and the request succeeded.
ULONG g_helpResult = 0xDEAD;

// A window procedure is a plain function and cannot capture the fixture, hence the globals.
// WM_HELP ends here and does not reach the default procedure; all other messages do.
MRESULT NewFileProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_HELP) {
    g_helpResult = LONGFROMMR(WinSendMsg(g_help, HM_DISPLAY_HELP, MPFROMLONG(130), MPFROMLONG(HM_RESOURCEID)));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Help, TheHelpButtonOfAModalDialogShowsItsPanelInAWindowThatTakesInput) {
  Create();
  g_help = hHelp_;
  g_helpResult = 0xDEAD;
  Driver driver;
  // Registered beforehand because WinDlgBox returns only once the dialog is dismissed; the steps
  // in this lambda run while it is open.
  driver.onDialog(kDialogId, [&](Dialog& d) {
    d.click(kHelpButton);
    EXPECT_EQ(g_helpResult, 0u);
    const HELPVIEW v = View(hHelp_);
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.idPanel, 130u);
    // The help window is not blocked by the modal dialog.
    pm::Window* dlg = pm::Find(d.hwnd());
    pm::Window* help = pm::Find(hHelp_);
    ASSERT_TRUE(dlg && dlg->widget && help && help->widget);
    // Qt blocks input to windows outside a modal window's own family. The help window stays usable
    // only if the dialog is among its ancestors, counting transient parents.
    EXPECT_TRUE(dlg->widget->windowHandle()->isAncestorOf(help->widget->windowHandle(), QWindow::IncludeTransients));
    EXPECT_FALSE(d.dismissed()) << "the dialog stays open";
    // Ends the modal loop; without it WinDlgBox below would not return.
    d.click(DID_CANCEL);
  });
  WinDlgBox(HWND_DESKTOP, frame_, NewFileProc, 0, kDialogId, nullptr);
  EXPECT_TRUE(driver.boxes().empty());
  // TearDown destroys the instance, so the handle must not stay behind in a global.
  g_help = 0;
}

// ---- The help window --------------------------------------------------------------------------

TEST_F(Help, LinksLeadToTheirPanelsAndBackAgain) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_EXT_HELP), 0u);
  // Works because the page on display, panel 100, contains [[110]]; a link is followed from the
  // current page.
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 110));
  EXPECT_EQ(View(hHelp_).idPanel, 110u);
  // Panel 140 exists in the library, but a link counts only if the current page has it. The
  // refusal leaves the page unchanged.
  EXPECT_FALSE(WinHelpFollowLink(hHelp_, 140)) << "panel 110 has no link to 140";
  EXPECT_EQ(View(hHelp_).idPanel, 110u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 130)) << "a link with a text of its own";
  EXPECT_EQ(View(hHelp_).idPanel, 130u);
  ASSERT_EQ(Send(hHelp_, HM_HELP_INDEX), 0u);
  // The index page offers its entries as links, so 140 is reachable from here although it was
  // refused from panel 110.
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 140));
  EXPECT_EQ(View(hHelp_).idPanel, 140u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp_, 100));
  EXPECT_EQ(View(hHelp_).idPanel, 100u);
}

TEST_F(Help, UmlautsAndArrowsReachTheWindowIntact) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 110, HM_RESOURCEID), 0u);
  HELPVIEW v = View(hHelp_);
  EXPECT_EQ(v.title, "Datei öffnen");
  EXPECT_NE(v.text.find("Alphabetisch ↑ oder nach Eingabedatum ↓"), std::string::npos);
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 120, HM_RESOURCEID), 0u);
  EXPECT_NE(View(hHelp_).text.find("Papiergröße"), std::string::npos);
}

TEST_F(Help, TheWindowRendersToAnImage) {
  Create();
  ASSERT_EQ(Send(hHelp_, HM_DISPLAY_HELP, 110, HM_RESOURCEID), 0u);
  const std::string png = (dir_ / "help_window.png").string();
  ASSERT_TRUE(WinSaveWindowImage(hHelp_, png.c_str()));
  QImage img(QString::fromStdString(png));
  // An image that failed to load has width 0, so the size checks cover reading the file as well.
  EXPECT_GE(img.width(), 600);
  EXPECT_GE(img.height(), 400);
}

// ---- The library format ---------------------------------------------------------------------------

TEST(HelpFormat, PanelsParagraphsListsHeadingsNotesAndLinks) {
  // Besides the block forms, the text carries characters that need escaping in HTML, in the title
  // of panel 8 and in the note, and a link to panel 9, which is not defined. Such a link does not
  // make the library unreadable.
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
  // Traced through panel 7: two lines joined into one paragraph, the heading, two list items and
  // the note make five. The indented line continues the first item and is no block of its own.
  ASSERT_EQ(p.blocks.size(), 5u);
  EXPECT_EQ(p.blocks[0].kind, pmhelp::BlockKind::Paragraph);
  EXPECT_EQ(p.blocks[0].text, "Erste Zeile und zweite.");
  EXPECT_EQ(p.blocks[1].kind, pmhelp::BlockKind::Heading);
  EXPECT_EQ(p.blocks[2].kind, pmhelp::BlockKind::ListItem);
  EXPECT_EQ(p.blocks[2].text, "**Fett** und [[8]] weiter im Punkt");
  EXPECT_EQ(p.blocks[4].kind, pmhelp::BlockKind::Note);
  // Links are kept in reading order and repeated ones stay: each list item contributes one 8.
  EXPECT_EQ(p.links, (std::vector<ULONG>{8, 8}));
  // A link without a text of its own shows the title of its target, so [[8]] becomes "Acht & Co".
  // The bold marks disappear.
  EXPECT_EQ(pmhelp::PlainText(lib, p.blocks[2].text), "Fett und Acht & Co weiter im Punkt");
  // A single '*' or '[' is text, also beside and inside a link.
  EXPECT_EQ(pmhelp::PlainText(lib, "a*b[c [[8]] d*e"), "a*b[c Acht & Co d*e");
  // Inside the link everything after the bar up to the closing brackets is its text, giving
  // "x*y[z". The lone "*[" stays, and only the paired stars around f are taken as markup.
  EXPECT_EQ(pmhelp::PlainText(lib, "[[8|x*y[z]] *[ **f**"), "x*y[z *[ f");

  const std::string html = pmhelp::PanelHtml(lib, p);
  EXPECT_NE(html.find("<h2>Sieben</h2>"), std::string::npos);
  EXPECT_NE(html.find("<b>Fett</b>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"panel:8\">Acht &amp; Co</a>"), std::string::npos);
  EXPECT_NE(html.find("<a href=\"panel:8\">eigenem Text</a>"), std::string::npos);
  EXPECT_NE(html.find("Hinweis &lt;b&gt;"), std::string::npos);
  // First and last occurrence coincide, so the items were not each wrapped in a list of their own.
  EXPECT_EQ(html.find("<ul>"), html.rfind("<ul>")) << "one list for both items";
  // A link to a panel that is not there is plain text.
  const std::string html8 = pmhelp::PanelHtml(lib, lib.panels.at(8));
  EXPECT_EQ(html8.find("panel:9"), std::string::npos);
  EXPECT_NE(html8.find("Verweis auf 9."), std::string::npos);
}

TEST(HelpFormat, DamagedLibrariesAreRefused) {
  // Each text breaks one rule: text before a panel, a repeated id, an unclosed link, unclosed
  // bold, a link or panel id that is no number, a title without quotes or empty, id 0, an unknown
  // directive, no panel at all. Id 0 cannot be used because the help manager shows its own page
  // for it.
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
    SCOPED_TRACE(text);
    pmhelp::Library lib;
    std::string error;
    EXPECT_FALSE(pmhelp::ParseLibrary(text, lib, error));
    EXPECT_FALSE(error.empty());
    // Refusal is all or nothing. In the text with the repeated id the first panel is well formed,
    // and even so nothing of it may remain in the library.
    EXPECT_TRUE(lib.panels.empty());
  }
}

}  // namespace
