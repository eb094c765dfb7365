// Command 210 of the main window as a user gives it (Ctrl+B, the menu, the
// toolbar), and the list editor's changes reaching the file on the next save.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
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

namespace {

struct Entry {
  const char* foreign;
  const char* trans;
};

// A vocabulary file of these entries, each 272 bytes.
std::string vocab(std::initializer_list<Entry> entries) {
  std::string bytes;
  for (const Entry& e : entries) {
    vocrecord r{};
    std::strcpy(r.fremd_vok_1, e.foreign);
    std::strcpy(r.trans_1, e.trans);
    r.input = {1, 2, 2003};
    r.ls = 2;
    r.last_repeat = {1, 1, 1};
    r.status = 22;
    std::string record(VOC_FILE_RECORD, '\0');
    std::memcpy(record.data(), &r, VOC_LINK_OFFSET);
    bytes += record;
  }
  return bytes;
}

// The first foreign form and the first meaning of each record of a file.
std::vector<std::string> entries_of(const std::string& file) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + VOC_FILE_RECORD <= file.size(); at += VOC_FILE_RECORD)
    out.push_back(std::string(file.c_str() + at) + "/" + std::string(file.c_str() + at + 2 * VOC_TEXT));
  return out;
}

}  // namespace

// The program runs in a folder of its own, its current folder.
class EditCommand : public testing_common::InProgram {
 protected:
};

TEST_F(EditCommand, WithoutEntriesCtrlBOnlySaysThereIsNothingToEdit) {
  Driver driver;
  start(driver);
  MainWindow win(hwndFrame);
  // No file open, then a new and empty one.
  win.key("Ctrl+B");
  driver.flush();
  driver.onDialog(DLG_NEWFILE, [](Dialog& d) {
    d.type(NEWFILE_NAME, "NEU");
    d.press(Key::Enter);
  });
  win.key("F2");
  driver.flush();
  ASSERT_EQ(is_file_active, 1);
  win.key("Ctrl+B");
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 2u);
  for (const auto& b : driver.boxes()) {
    EXPECT_EQ(b.text, "Keine Daten zum Bearbeiten vorhanden!");
    EXPECT_EQ(b.title, "Fehler!");
    EXPECT_EQ(b.owner, hwndFrame);
  }
  for (const std::string& s : driver.statusTexts()) EXPECT_EQ(s.find("Vokabeln bearbeiten"), std::string::npos);
}

TEST_F(EditCommand, CtrlBMenuAndToolbarOpenTheListEditor) {
  write("VOK.LXT", vocab({{"uno", "eins"}, {"dos", "zwei"}}));
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  int opened = 0;
  for (int i = 0; i < 3; ++i)
    driver.onDialog(DLG_EDITVOC, [&](Dialog& d) {
      ++opened;
      EXPECT_EQ(win.text(hwndStatus), "Vokabeln bearbeiten...  Aktive Datei: VOK.LXT");
      EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndFrame);
      EXPECT_EQ(d.rowCount(EDITVOC_LIST), 2);
      d.press(Key::Esc);
    });
  win.key("Ctrl+B");
  driver.flush();
  EXPECT_TRUE(win.choose(CMD_EDIT_VOCABULARY));
  driver.flush();
  EXPECT_TRUE(win.toolEnabled(CMD_EDIT_VOCABULARY));
  win.clickTool(CMD_EDIT_VOCABULARY);
  driver.flush();
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(EditCommand, ASortedAndChangedListIsSavedInItsNewOrder) {
  const std::string before = vocab({{"c", "drei"}, {"a", "eins"}, {"b", "zwei"}});
  write("VOK.LXT", before);
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  driver.onDialog(DLG_CHANGE, [](Dialog& c) {
    EXPECT_EQ(c.text(CHANGE_FOREIGN1), "a");
    EXPECT_EQ(c.text(CHANGE_TRANS1), "eins");
    c.clear(CHANGE_TRANS1);
    c.type(CHANGE_TRANS1, "erstens");
    c.click(CHANGE_SAVE);
  });
  driver.onDialog(DLG_EDITVOC, [&](Dialog& d) {
    d.click(EDITVOC_SORT_AL);
    d.clickRow(EDITVOC_LIST, 0);
    d.press(Key::Enter, EDITVOC_LIST);
    d.click(EDITVOC_QUIT);
  });
  win.key("Ctrl+B");
  driver.flush();
  // Nothing reaches the file before it is saved.
  EXPECT_EQ(read("VOK.LXT"), before);
  win.key("Ctrl+S");
  driver.flush();
  EXPECT_EQ(entries_of(read("VOK.LXT")), (std::vector<std::string>{"a/erstens", "b/zwei", "c/drei"}));
  EXPECT_EQ(read("VOK.bak"), before);
  EXPECT_TRUE(driver.boxes().empty());
}
