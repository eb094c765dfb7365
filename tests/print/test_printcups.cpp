// Printing on real CUPS queues: a private scheduler (tests/print/cups.h)
// with a PDF queue on cups-pdf. The running program prints a 53-entry list
// through the real dialog and job; the PDF that cups-pdf writes is read back
// as text. The queue turns the job into PostScript with pdftocairo, which
// keeps the text readable; other renderers hand cups-pdf a font whose
// characters read back as other characters. Where CUPS, cups-pdf or poppler-utils are missing the tests skip,
// unless LEXITO_REQUIRE_CUPS=1 (the test command) makes that a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "tests/print/cups.h"
#include "tests/print/mainwin.h"

namespace fs = std::filesystem;
using pmtest::Dialog;
using pmtest::Driver;
using pmtest::MainWindow;
using print_test::backwards;
using print_test::CupsScheduler;
using print_test::vocab;

namespace {

constexpr char kQueue[] = "Lexitorium_PDF";

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The PDF files cups-pdf has written since the time given.
std::vector<fs::path> pdfs_since(fs::file_time_type since) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(CupsScheduler::OutputFolder(), ec))
    if (e.path().extension() == ".pdf" && e.last_write_time(ec) >= since) out.push_back(e.path());
  return out;
}

}  // namespace

class CupsPrinting : public print_test::ProgramTest {
 protected:
  // One scheduler for the tests of this program (ctest runs each test in a
  // program of its own).
  static void SetUpTestSuite() {
    scheduler_ = std::make_unique<CupsScheduler>();
    problem_ = scheduler_->Start();
    if (problem_.empty()) problem_ = scheduler_->AddPdfQueue(kQueue);
  }
  static void TearDownTestSuite() { scheduler_.reset(); }

  void SetUp() override {
    ProgramTest::SetUp();
    if (!problem_.empty()) {
      if (print_test::cups_required()) FAIL() << problem_;
      GTEST_SKIP() << "no CUPS queue to print on: " << problem_;
    }
  }

  // Waits until the scheduler has done every job and cups-pdf has written
  // one new file since the time given; that file, or none.
  static fs::path printed_pdf(fs::file_time_type since) {
    for (int i = 0; i < 1200; ++i) {
      const std::vector<fs::path> files = pdfs_since(since);
      if (CupsScheduler::Idle() && files.size() == 1) return files[0];
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  static inline std::unique_ptr<CupsScheduler> scheduler_;
  static inline std::string problem_;
};

TEST_F(CupsPrinting, A53EntryListComesOutAsTwoPagesInTheChosenOrder) {
  write("VOK.LXT", vocab(backwards(53)));
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  const fs::file_time_type since = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  std::vector<std::string> lines;
  driver.onDialog(DLG_PRINT, [&](Dialog& d) {
    bool listed = false;
    for (int i = 0; i < d.rowCount(PRINT_DEVICE); ++i) listed = listed || d.row(PRINT_DEVICE, i) == kQueue;
    EXPECT_TRUE(listed);
    EXPECT_EQ(d.text(PRINT_DEVICE), d.row(PRINT_DEVICE, 0));
    for (int i = 0; i < d.rowCount(PRINT_DEVICE); ++i)
      if (d.row(PRINT_DEVICE, i) == kQueue) d.chooseItem(PRINT_DEVICE, i);
    d.chooseItem(PRINT_SORT, 0);  // Alphabetisch: wort001 first
    d.click(PRINT_START);
    EXPECT_TRUE(d.dismissed());
    const vocrecord* r = head;
    for (LONG i = 0; i < voc_index; ++i, r = r->next) lines.push_back(Print_Line(*r));
  });
  EXPECT_TRUE(win.choose(CMD_PRINT));
  ASSERT_TRUE(jobs_ended(driver, "VOK.LXT"));
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_NE(lines[0].find("wort001"), std::string::npos);

  const fs::path pdf = printed_pdf(since);
  ASSERT_FALSE(pdf.empty()) << "cups-pdf wrote no file into " << CupsScheduler::OutputFolder() << "\n"
                            << scheduler_->Log();
  bool ok = false;
  const std::string info = print_test::run("pdfinfo '" + pdf.string() + "'", &ok);
  EXPECT_TRUE(ok);
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  const auto pages = print_test::pdf_pages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> first = print_test::text_lines(pages[0]);
  const std::vector<std::string> second = print_test::text_lines(pages[1]);
  ASSERT_EQ(first.size(), 2u + 52);
  ASSERT_EQ(second.size(), 2u + 1);
  // In columns of 10 characters per inch: the heading and the rule start
  // after 5 mm, the entry lines after 10 mm.
  for (const auto& page : {first, second}) {
    EXPECT_EQ(page[0], "  " + rtrim(cp850::to_utf8(PRINT_HEADING_TEXT)));
    EXPECT_EQ(page[1], "  " + rtrim(cp850::to_utf8(PRINT_RULE_TEXT)));
  }
  for (std::size_t k = 0; k < 52; ++k) EXPECT_EQ(first[2 + k], "    " + rtrim(cp850::to_utf8(lines[k]))) << k + 1;
  EXPECT_EQ(second[2], "    " + rtrim(cp850::to_utf8(lines[52])));
  fs::remove(pdf);
}

TEST_F(CupsPrinting, TheDeviceListShowsTheQueuesInTheOrderCupsListsThem) {
  for (const char* q : {"Zeta_Drucker", "Alpha_Drucker", "Mitte_Drucker"}) ASSERT_EQ(scheduler_->AddPdfQueue(q), "");
  bool ok = false;
  std::vector<std::string> cups;
  std::string line;
  for (char c : print_test::run("lpstat -e", &ok)) {
    if (c != '\n') {
      line += c;
    } else {
      cups.push_back(line);
      line.clear();
    }
  }
  ASSERT_TRUE(ok);
  ASSERT_GE(cups.size(), 4u);
  write("VOK.LXT", vocab(backwards(2)));
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  driver.onDialog(DLG_PRINT, [&](Dialog& d) {
    std::vector<std::string> rows;
    for (int i = 0; i < d.rowCount(PRINT_DEVICE); ++i) rows.push_back(d.row(PRINT_DEVICE, i));
    EXPECT_EQ(rows, cups);
    EXPECT_EQ(d.text(PRINT_DEVICE), cups[0]);
    d.click(PRINT_CANCEL);
  });
  win.choose(CMD_PRINT);
  driver.flush();
}

TEST_F(CupsPrinting, AQueueThatRefusesTheJobStillEndsWithDruckBeendet) {
  ASSERT_EQ(scheduler_->AddPdfQueue("Abgelehnt"), "");
  bool ok = false;
  print_test::run(std::string(print_test::kCupsreject) + " Abgelehnt 2>&1", &ok);
  ASSERT_TRUE(ok);
  write("VOK.LXT", vocab(backwards(12)));
  Driver driver;
  start(driver, "VOK.LXT");
  MainWindow win(hwndFrame);
  const fs::file_time_type since = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  driver.onDialog(DLG_PRINT, [&](Dialog& d) {
    for (int i = 0; i < d.rowCount(PRINT_DEVICE); ++i)
      if (d.row(PRINT_DEVICE, i) == "Abgelehnt") d.chooseItem(PRINT_DEVICE, i);
    EXPECT_EQ(d.text(PRINT_DEVICE), "Abgelehnt");
    d.click(PRINT_START);
  });
  win.choose(CMD_PRINT);
  ASSERT_TRUE(jobs_ended(driver, "VOK.LXT"));
  EXPECT_TRUE(driver.boxes().empty());
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(CupsScheduler::Idle());
  EXPECT_TRUE(pdfs_since(since).empty());
}
