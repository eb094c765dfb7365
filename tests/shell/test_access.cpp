// What screen readers and the keyboard find in the main window: the names of
// the toolbar buttons, and F1 anywhere in the window.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QToolButton>
#include <QWidget>
#include <string>

#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "pm/win/menu.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "store/dbank.h"
#include "tests/common/tempdir.h"
#include "ui/shared.h"

using pmtest::Driver;
using pmtest::MainWindow;

namespace {

// Starts the real main window in a temporary folder for each test and asks it what a screen reader
// or a key press would meet. A profile with the default options is written before the start, so
// the window finds one. The window and its help are then reached through the globals hwndFrame and
// hHelp, and the teardown ends the window before the pool and the help folder are given up.
class Access : public testing_common::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
    Load_Std_Options();
    Write_Options(0);
    static char name[] = "lexitorium";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(Start_Main_Window(1, argv), 0);
    driver_.flush();
  }
  void TearDown() override {
    // Skipped when there is no window, such as after a failed start, since the teardown runs even
    // then.
    if (hwndFrame) End_Main_Window();
    Release_Pool();
    WinSetHelpLibraryFolder(nullptr);
    InTempDir::TearDown();
  }
  Driver driver_;
};

// The menu item's text as the user reads it: no mnemonic, dots or shortcut.
std::string Plain(std::string shown) {
  // Without a tab, find gives npos and the whole text stays; "&Drucken...\tCtrl+P" becomes
  // "Drucken".
  shown = shown.substr(0, shown.find('\t'));
  std::string out;
  for (char c : shown)
    if (c != '&' && c != '.') out += c;
  return out;
}

TEST_F(Access, ToolbarButtonsAreNamedAsTheirMenuItems) {
  MainWindow w(hwndFrame);
  std::vector<QToolButton*> buttons;
  for (QWidget* top : QApplication::topLevelWidgets())
    for (QToolButton* b : top->findChildren<QToolButton*>())
      if (b->property("pm_item").isValid()) buttons.push_back(b);
  ASSERT_EQ(buttons.size(), w.toolItems().size());
  // The fixed count keeps two equally empty lists from passing.
  ASSERT_EQ(buttons.size(), 10u);
  for (QToolButton* b : buttons) {
    const auto item = static_cast<USHORT>(b->property("pm_item").toUInt());
    SCOPED_TRACE("toolbar item " + std::to_string(item));
    const std::string expected = Plain(w.menuText(item));
    // An empty text would otherwise match an unnamed button.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(b->toolTip().toStdString(), expected);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), expected);
    EXPECT_EQ(a->role(), QAccessible::Button);
  }
}

TEST_F(Access, F1WithNoPulldownOpenShowsTheMainWindowsOverview) {
  MainWindow w(hwndFrame);
  w.key("F1");
  HELPVIEW v;
  ASSERT_TRUE(WinQueryHelpView(hHelp, &v));
  EXPECT_TRUE(v.fVisible);
  EXPECT_EQ(v.page, HelpPage::Panel);
  EXPECT_EQ(v.idPanel, 4474u);
}

}  // namespace
