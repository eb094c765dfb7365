// The help library built beside the program: every panel the program asks
// for is there with a real text, every link leads somewhere, and the help
// table gives the main window and its menu items their panels. And the
// program's help as its help manager shows it: the help instance made as
// the program makes it at start, every dialog's panel, the main window's
// overview, F1 on the menu items, the index and the texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pm/base/cp850.h"
#include "pm/help/helplib.h"
#include "pm/help/helpmgr.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "shell/help.h"
#include "tests/common/bound.h"
#include "ui/shared.h"

namespace {

// The dialogs and the panel each asks for.
struct DialogPanel {
  ULONG dialog, panel;
};
constexpr DialogPanel kDialogPanels[] = {
    {DLG_NEWFILE, HELP_NEWFILE},
    {900, 20005},
    {1300, 50005},
    {1400, 20010},
    {1500, 20010},
    {1600, 20012},
    {1800, 50000},
    {1900, 50015},
    {2000, 20015},
    {2100, 40005},
    {DLG_IMPORT, HELP_IMPORT},
    {DLG_DUE, HELP_DUE},
    {DLG_CHOOSE, HELP_CHOOSE},
    {DLG_CARDS, HELP_CARDS},
    {DLG_CHOICE, HELP_CHOICE},
};

pmhelp::Library BuiltLibrary() {
  pmhelp::Library lib;
  std::string error;
  EXPECT_TRUE(pmhelp::ReadLibrary(std::string(LEXITO_HLP_DIR) + "/LEXITO.HLP", lib, error)) << error;
  return lib;
}

TEST(HelpLibrary, EveryPanelTheProgramAsksForHasATitleAndARealText) {
  const pmhelp::Library lib = BuiltLibrary();
  std::set<ULONG> wanted;
  const HELPTABLE* table = &HelpTable();
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < table->count; ++i) {
    SCOPED_TRACE("help table entry " + std::to_string(i));
    wanted.insert(table->entries[i].idExtPanel);
    const HELPSUBTABLE* sub = table->entries[i].idSubTable == HelpSubTable().id ? &HelpSubTable() : nullptr;
    EXPECT_NE(sub, nullptr);
    if (sub == nullptr) continue;
    for (std::size_t k = 0; k < sub->count; ++k) wanted.insert(sub->items[k].idPanel);
  }
  for (const DialogPanel& d : kDialogPanels) wanted.insert(d.panel);
  EXPECT_EQ(wanted.size(), 31u);
  for (ULONG id : wanted) {
    SCOPED_TRACE("panel " + std::to_string(id));
    auto it = lib.panels.find(id);
    EXPECT_NE(it, lib.panels.end());
    if (it == lib.panels.end()) continue;
    EXPECT_FALSE(it->second.title.empty());
    std::string text;
    for (const pmhelp::Block& b : it->second.blocks) text += pmhelp::PlainText(lib, b.text) + "\n";
    EXPECT_GE(text.size(), 300u) << "a real text, not a stub";
  }
}

TEST(HelpLibrary, EveryLinkLeadsToAPanelAndTitlesAreUnique) {
  const pmhelp::Library lib = BuiltLibrary();
  std::set<std::string> titles;
  for (const auto& [id, p] : lib.panels) {
    SCOPED_TRACE("panel " + std::to_string(id));
    EXPECT_TRUE(titles.insert(p.title).second) << "title twice: " << p.title;
    for (ULONG target : p.links) EXPECT_TRUE(lib.panels.count(target)) << "links to " << target;
  }
}

TEST(HelpLibrary, TheTableHasTheMainFrameEntryAndTheMenuItems) {
  const HELPTABLE* table = &HelpTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 1u);
  EXPECT_EQ(table->entries[0].idAppWindow, 256);
  EXPECT_EQ(table->entries[0].idSubTable, 256);
  EXPECT_EQ(table->entries[0].idExtPanel, 4474);
  const HELPSUBTABLE* sub = &HelpSubTable();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->count, 26u);
  for (std::size_t k = 0; k < sub->count; ++k) {
    EXPECT_NE(sub->items[k].idItem, 118);
    EXPECT_NE(sub->items[k].idItem, 500);
  }
  const void* none = nullptr;
  EXPECT_EQ(DosGetResource(0, RT_HELPTABLE, 256, &none), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(DosGetResource(0, RT_HELPSUBTABLE, 9999, &none), ERROR_RESOURCE_NOT_FOUND);
}

// ---- The program's help in its help window ------------------------------------------------

// Stands in for the main frame: a window with the main window's id.
constexpr DlgTemplate kFrame = {ID_MAINWINDOW, "Rahmen"_cp, FS_DLGBORDER | FS_TITLEBAR, 100, 40, nullptr, 0};

HELPVIEW View() {
  HELPVIEW v;
  EXPECT_TRUE(WinQueryHelpView(hHelp, &v));
  return v;
}

ULONG Send(ULONG msg, ULONG mp1 = 0, ULONG mp2 = 0) {
  return LONGFROMMR(WinSendMsg(hHelp, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
}

// The help instance as the program makes it at start, on the library built
// beside the program, associated with the frame stand-in.
class ProgramHelp : public ::testing::Test {
 protected:
  testing_common::Bound frameTemplate_{RT_DIALOG, kFrame.id, &kFrame};
  void SetUp() override {
    hwndFrame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, kFrame.id, nullptr);
    ASSERT_NE(hwndFrame, NULLHANDLE);
    WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
    Create_Help_Instance();
    ASSERT_NE(hHelp, NULLHANDLE);
  }
  void TearDown() override {
    if (hHelp) WinDestroyHelpInstance(hHelp);
    hHelp = NULLHANDLE;
    if (hwndFrame) WinDestroyWindow(hwndFrame);
    hwndFrame = NULLHANDLE;
    WinSetHelpLibraryFolder(nullptr);
  }
};

TEST_F(ProgramHelp, TheProgramsRecordCreatesAnInstanceTitledHilfeOnTheBuiltLibrary) {
  EXPECT_EQ(HelpInit.ulReturnCode, 0u);
  EXPECT_EQ(HelpInit.phtHelpTable, HELPTABLE_RESOURCE(9999));
  EXPECT_STREQ(HelpInit.pszHelpLibraryName, "LEXITO.HLP");
  EXPECT_EQ(WinQueryHelpInstance(hwndFrame), hHelp);
  HELPVIEW v = View();
  EXPECT_FALSE(v.fVisible);
  EXPECT_EQ(v.windowTitle, "Hilfe");
  // Panel numbers are not shown in the window.
  ASSERT_EQ(Send(HM_DISPLAY_HELP, 10010, HM_RESOURCEID), 0u);
  EXPECT_EQ(View().text.find("10010"), std::string::npos);
}

TEST_F(ProgramHelp, EveryDialogPanelIsShown) {
  for (const DialogPanel& d : kDialogPanels) {
    SCOPED_TRACE("dialog " + std::to_string(d.dialog));
    EXPECT_EQ(Send(HM_DISPLAY_HELP, d.panel, HM_RESOURCEID), 0u);
    const HELPVIEW v = View();
    EXPECT_TRUE(v.fVisible);
    EXPECT_EQ(v.page, HelpPage::Panel);
    EXPECT_EQ(v.idPanel, d.panel);
    EXPECT_FALSE(v.title.empty());
    EXPECT_NE(v.text.find(v.title), std::string::npos) << "the page starts with its title";
  }
}

TEST_F(ProgramHelp, ExtendedHelpOfTheMainWindowIsTheOverview) {
  ASSERT_EQ(Send(HM_EXT_HELP), 0u);
  const HELPVIEW v = View();
  EXPECT_EQ(v.idPanel, 4474u);
  EXPECT_EQ(v.title, "Lexitorium – Überblick");
  // F1 outside the menu shows the same.
  ASSERT_EQ(Send(HM_HELP_INDEX), 0u);
  ASSERT_EQ(WinHelpForWindow(hwndFrame), 0u);
  EXPECT_EQ(View().idPanel, 4474u);
}

TEST_F(ProgramHelp, F1OnAMenuItemShowsTheItemsPanelOrTheOverview) {
  struct Case {
    USHORT item;
    ULONG panel;
  };
  const Case cases[] = {
      {405, 40005}, {710, 4474},  {100, 10000}, {105, 10005}, {110, 10010}, {115, 10015}, {117, 10020},
      {130, 10030}, {200, 20000}, {205, 20005}, {210, 20010}, {505, 50005}, {510, 50010}, {700, 4464},
      {705, 4469},  {715, 4479},  {720, 4484},  {120, 10035}, {121, 10040}, {515, 50030},
      {118, 4474},  {500, 4474},  // no entry: extended help
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item));
    EXPECT_EQ(WinHelpForMenuItem(hwndFrame, c.item), 0u);
    EXPECT_EQ(View().idPanel, c.panel);
  }
  // "~Allgemeines" and F1 on it give the same panel.
  ASSERT_EQ(Send(HM_DISPLAY_HELP, 10010, HM_RESOURCEID), 0u);
  ASSERT_EQ(Send(HM_EXT_HELP), 0u);
  const ULONG fromCommand = View().idPanel;
  ASSERT_EQ(WinHelpForMenuItem(hwndFrame, 710), 0u);
  EXPECT_EQ(View().idPanel, fromCommand);
}

TEST_F(ProgramHelp, IndexListsEveryPanelOfTheBuiltLibrary) {
  ASSERT_EQ(Send(HM_HELP_INDEX), 0u);
  const HELPVIEW v = View();
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::Index);
  const pmhelp::Library lib = BuiltLibrary();
  EXPECT_EQ(v.indexEntries, static_cast<int>(lib.panels.size()));
  for (const auto& [id, p] : lib.panels) {
    SCOPED_TRACE("panel " + std::to_string(id));
    EXPECT_NE(v.text.find(p.title), std::string::npos);
  }
}

TEST_F(ProgramHelp, TheOverviewLeadsOnAndTheIndexReachesTheQueryPanels) {
  ASSERT_EQ(Send(HM_EXT_HELP), 0u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp, 10010));
  EXPECT_EQ(View().idPanel, 10010u);
  EXPECT_FALSE(WinHelpFollowLink(hHelp, 50015)) << "panel 10010 has no link to 50015";
  ASSERT_EQ(Send(HM_HELP_INDEX), 0u);
  EXPECT_TRUE(WinHelpFollowLink(hHelp, 50015));
  EXPECT_EQ(View().idPanel, 50015u);
}

TEST_F(ProgramHelp, UmlautsAndArrowsOfTheTextsReachTheWindow) {
  ASSERT_EQ(Send(HM_DISPLAY_HELP, 10005, HM_RESOURCEID), 0u);
  EXPECT_EQ(View().title, "Vokabeldatei öffnen");
  ASSERT_EQ(Send(HM_DISPLAY_HELP, 40005, HM_RESOURCEID), 0u);
  const std::string text = View().text;
  EXPECT_NE(text.find("Papiergröße"), std::string::npos);
  EXPECT_NE(text.find("Alphabetisch ↑"), std::string::npos);
}

}  // namespace
