// Command 405 in the running program, on stand-in print queues that print
// into PDF files: menu and toolbar (no accelerator), the status line during
// and after a job, the sorted list afterwards, and a job that goes on while
// the file is closed or the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/print/mainwin.h"

namespace fs = std::filesystem;
using pm::PrintRecord;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::Key;
using pmtest::MainWindow;
using pmtest::PrintLog;
using print_test::backwards;
using print_test::vocab;

namespace {

std::vector<std::string> printed_lines(const std::vector<PrintRecord>& log) {
  std::vector<std::string> out;
  for (const PrintRecord& r : log)
    if (r.kind == PrintRecord::Text && r.x == PRINT_LEFT_MARGIN) out.push_back(r.text);
  return out;
}

// The first foreign form of each record of a vocabulary file.
std::vector<std::string> words_of(const std::string& file) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at + VOC_FILE_RECORD <= file.size(); at += VOC_FILE_RECORD) out.emplace_back(file.c_str() + at);
  return out;
}

}  // namespace

class PrintCommand : public print_test::ProgramTest {
 protected:
  void queues(Driver& driver) {
    driver.standInQueues({{"Buero", "PSCRIPT.Laser", "", "", (dir_ / "buero.pdf").string()}});
  }
};

TEST_F(PrintCommand, ComesByMenuAndToolbarWhileAFileIsOpenButNotByCtrlP) {
  write("VOK.LXT", vocab(backwards(3)));
  Driver driver;
  queues(driver);
  start(driver);
  MainWindow win(hwndFrame);
  EXPECT_FALSE(win.choose(CMD_PRINT));  // greyed: nothing happens
  EXPECT_FALSE(win.toolEnabled(CMD_PRINT));
  driver.flush();
  End_Main_Window();

  start(driver, "VOK.LXT");
  MainWindow open(hwndFrame);
  EXPECT_EQ(open.menuText(CMD_PRINT), "&Drucken...\tStrg+P");
  open.key("Ctrl+P");  // would start a dialog that no script answers
  driver.flush();
  int shown = 0;
  for (int i = 0; i < 2; ++i)
    driver.onDialog(DLG_PRINT, [&](Dialog& d) {
      ++shown;
      EXPECT_EQ(WinQueryWindow(d.hwnd(), QW_OWNER), hwndClient);
      d.click(PRINT_CANCEL);
    });
  EXPECT_TRUE(open.choose(CMD_PRINT));
  driver.flush();
  EXPECT_TRUE(open.toolEnabled(CMD_PRINT));
  open.clickTool(CMD_PRINT);
  driver.flush();
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(open.text(hwndStatus), "Drucken der Vokabel-Datei  Aktive Datei: VOK.LXT");
  EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(PrintCommand, TheStatusLineShowsTheProgressAndTheEnd) {
  write("VOK.LXT", vocab(backwards(35)));
  Driver driver;
  queues(driver);
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  driver.onDialog(DLG_PRINT, [](Dialog& d) { d.click(PRINT_START); });
  win.choose(CMD_PRINT);
  ASSERT_TRUE(jobs_ended(driver, "VOK.LXT"));
  std::vector<std::string> job;  // the job's texts, in their order
  bool dialogEnded = false;
  for (const std::string& s : driver.statusTexts()) {
    if (s == "Drucken der Vokabel-Datei  Aktive Datei: VOK.LXT") dialogEnded = true;
    if (s.rfind("Druck", 0) == 0 && s.rfind("Drucken der", 0) != 0) job.push_back(s);
  }
  EXPECT_TRUE(dialogEnded);
  EXPECT_EQ(job, (std::vector<std::string>{"Drucke Vokabel: 10  Aktive Datei: VOK.LXT",
                                            "Drucke Vokabel: 20  Aktive Datei: VOK.LXT",
                                            "Drucke Vokabel: 30  Aktive Datei: VOK.LXT",
                                            "Druck beendet  Aktive Datei: VOK.LXT"}));
  EXPECT_EQ(win.text(hwndStatus).find("Aktive Datei: VOK.LXT") != std::string::npos, true);
}

TEST_F(PrintCommand, TheListKeepsThePrintedOrderInTheListEditorAndTheFile) {
  write("VOK.LXT", vocab(backwards(4)));
  Driver driver;
  queues(driver);
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  driver.onDialog(DLG_PRINT, [](Dialog& d) {
    d.chooseItem(PRINT_SORT, 0);  // Alphabetisch
    d.click(PRINT_START);
  });
  win.choose(CMD_PRINT);
  ASSERT_TRUE(jobs_ended(driver, "VOK.LXT"));
  driver.onDialog(DLG_EDITVOC, [](Dialog& d) {
    ASSERT_EQ(d.rowCount(EDITVOC_LIST), 4);
    EXPECT_NE(d.row(EDITVOC_LIST, 0).find("wort001"), std::string::npos);
    EXPECT_NE(d.row(EDITVOC_LIST, 3).find("wort004"), std::string::npos);
    d.press(Key::Esc);
  });
  win.key("Ctrl+B");
  driver.flush();
  win.key("Ctrl+S");
  driver.flush();
  EXPECT_EQ(words_of(read("VOK.LXT")), (std::vector<std::string>{"wort001", "wort002", "wort003", "wort004"}));
}

TEST_F(PrintCommand, AJobGoesOnWhileTheFileIsClosedAndTheProgramEndsAfterIt) {
  write("VOK.LXT", vocab(backwards(3000)));
  Driver driver;
  queues(driver);
  PrintLog log;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  std::vector<std::string> lines;
  driver.onDialog(DLG_PRINT, [&](Dialog& d) {
    d.click(PRINT_START);
    const vocrecord* r = head;  // sorted alphabetically before the job started
    for (LONG i = 0; i < voc_index; ++i, r = r->next) lines.push_back(Print_Line(*r));
  });
  win.choose(CMD_PRINT);
  // Closing writes the file and releases every record at once; then the
  // program ends, which waits for the job to hand over its document.
  win.key("Alt+F3");
  driver.flush();
  EXPECT_EQ(is_file_active, 0);
  End_Main_Window();
  const std::vector<PrintRecord> records = log.records();
  EXPECT_EQ(printed_lines(records), lines);
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().kind, PrintRecord::Close);
  for (const PrintRecord& r : records) {
    if (r.kind == PrintRecord::EndDoc) {
      EXPECT_EQ(r.result, DEV_OK);
    }
  }
  EXPECT_GT(fs::file_size(dir_ / "buero.pdf"), 0u);
  EXPECT_TRUE(driver.boxes().empty());
}
