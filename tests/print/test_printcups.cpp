// Printing on real CUPS queues: a private scheduler (tests/print/cups.h)
// with a PDF queue on cups-pdf. The running program prints a 53-entry list
// through the real dialog and job; the PDF that cups-pdf writes is read back
// as text. Where CUPS, cups-pdf or poppler-utils are missing the tests skip,
// unless LEXITO_REQUIRE_CUPS=1 (the test command) makes that a failure.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

// Unicode code points of UTF-8 text.
std::u32string code_points(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(n);
  }
  return out;
}

// On its way through the queue (PostScript, then Ghostscript in cups-pdf)
// the font that Qt embedded becomes one whose characters read back as other
// characters: the same letter always as the same one, and one letter even
// as a blank. So the text read from the PDF is compared with the text
// expected through one consistent substitution: a blank must read as a
// blank, each character always as the same one, and no two characters as
// the same one, the blank aside. The lines, their columns and every
// character's place are checked; only the letters' names are learned.
class Substitution {
 public:
  // Whether the printed line is the expected one; the first difference
  // goes to why.
  bool Matches(const std::string& printedUtf8, const std::string& expected, std::string* why) {
    std::u32string printed = code_points(printedUtf8);
    if (printed.size() > expected.size()) {
      *why = "length " + std::to_string(printed.size()) + " instead of " + std::to_string(expected.size());
      return false;
    }
    printed.resize(expected.size(), U' ');  // what read as blanks at the end was cut off
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto e = static_cast<unsigned char>(expected[i]);
      const char32_t p = printed[i];
      const std::string at = "column " + std::to_string(i) + " ('" + std::string(1, static_cast<char>(e)) + "'): ";
      if (e == ' ' && p != U' ') {
        *why = at + "a character where a blank belongs";
        return false;
      }
      auto [it, added] = read_.try_emplace(e, p);
      if (it->second != p) {
        *why = at + "reads differently than before";
        return false;
      }
      if (p == U' ') continue;
      auto [back, addedBack] = written_.try_emplace(p, e);
      if (back->second != e) {
        *why = at + "reads like another character";
        return false;
      }
    }
    return true;
  }

 private:
  std::map<unsigned char, char32_t> read_;
  std::map<char32_t, unsigned char> written_;
};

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
  Substitution font;
  std::string why;
  for (const auto& page : {first, second}) {
    EXPECT_TRUE(font.Matches(page[0], "  " + rtrim(PRINT_HEADING_TEXT), &why)) << "heading: " << why;
    EXPECT_TRUE(font.Matches(page[1], "  " + rtrim(PRINT_RULE_TEXT), &why)) << "rule: " << why;
  }
  for (std::size_t k = 0; k < 52; ++k)
    EXPECT_TRUE(font.Matches(first[2 + k], "    " + rtrim(lines[k]), &why)) << "line " << k + 1 << ": " << why;
  EXPECT_TRUE(font.Matches(second[2], "    " + rtrim(lines[52]), &why)) << "line 53: " << why;
  // One line in another line's place does not read through the same letters.
  Substitution other = font;
  EXPECT_FALSE(other.Matches(first[2], "    " + rtrim(lines[1]), &why));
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
