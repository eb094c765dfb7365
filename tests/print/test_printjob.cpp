// The print job without a print queue: the entry line, the pages as the
// printer device context is asked to draw them (logged), the job's status
// texts, a device that fails, the job on its own thread beside a list that
// changes, and the real drawing into a PDF file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pm/base/dosthread.h"
#include "tests/print/fixture.h"

namespace fs = std::filesystem;
using pm::PrintRecord;
using pmtest::Driver;
using pmtest::PrintLog;
using print_test::Entry;
using print_test::PrintTest;

namespace {

const std::string kHeading = PRINT_HEADING_TEXT;
const std::string kRule = PRINT_RULE_TEXT;

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A page as the log shows it: the texts drawn between two page breaks.
struct Page {
  std::vector<PrintRecord> texts;
};

std::vector<Page> pages_of(const std::vector<PrintRecord>& log) {
  std::vector<Page> pages;
  bool open = false;
  for (const PrintRecord& r : log) {
    if (r.kind == PrintRecord::StartDoc && r.result == DEV_OK) {
      pages.emplace_back();
      open = true;
    } else if (r.kind == PrintRecord::NewFrame && r.result == DEV_OK) {
      pages.emplace_back();
    } else if (r.kind == PrintRecord::EndDoc) {
      open = false;
    } else if (r.kind == PrintRecord::Text && open) {
      pages.back().texts.push_back(r);
    }
  }
  return pages;
}

// Every page begins with the heading at (50, 2750) and the rule at (50, 2700).
void expect_heading_and_rule(const Page& p) {
  ASSERT_GE(p.texts.size(), 2u);
  EXPECT_EQ(p.texts[0].text, kHeading);
  EXPECT_EQ(p.texts[0].x, 50);
  EXPECT_EQ(p.texts[0].y, 2750);
  EXPECT_EQ(p.texts[1].text, kRule);
  EXPECT_EQ(p.texts[1].x, 50);
  EXPECT_EQ(p.texts[1].y, 2700);
}

std::vector<std::string> progress_texts(int entries) {
  std::vector<std::string> out;
  for (int n = 10; n <= entries; n += 10) out.push_back("Drucke Vokabel: " + std::to_string(n));
  return out;
}

// A job of the list for a PDF file, straight, without a queue.
Print_Job file_job(const fs::path& pdf, int copies = 1) {
  PRQINFO3 queue{};
  std::string name = pdf.string();
  queue.pszName = name.data();
  Print_Job job = Take_Print_Job(queue, copies, hwndFrame);
  job.device_type = OD_DIRECT;
  return job;
}

}  // namespace

// ---- The entry line -------------------------------------------------------------

TEST(PrintLine, HasTheDesignedColumns) {
  struct Row {
    SHORT ls;
    voc_date input;
    const char* foreign;
    const char* trans;
    const char* line;
  };
  const Row rows[] = {
      {1, {1, 2, 2003}, "la casa", "das Haus",
       " 1   1. 2.2003  la casa                         das Haus                      "},
      // Stage 10 has no leading blank; day 6 of November 1999 is ten characters.
      {10, {6, 11, 1999}, "uno", "eins",
       "10   6.11.1999  uno                             eins                          "},
      // 39 characters print as their first 30; an empty meaning as 30 blanks.
      {3, {31, 12, 2024}, "abcdefghijklmnopqrstuvwxyz0123456789ABC", "",
       " 3  31.12.2024  abcdefghijklmnopqrstuvwxyz0123                                "},
      // Code page 850 passes byte for byte.
      {2, {9, 9, 1999}, "\x84rger", "\x8e" "rger",
       " 2   9. 9.1999  \x84rger                           \x8erger                         "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.foreign);
    vocrecord rec{};
    rec.ls = r.ls;
    rec.input = r.input;
    std::strcpy(rec.fremd_vok_1, r.foreign);
    std::strcpy(rec.trans_1, r.trans);
    const std::string line = Print_Line(rec);
    EXPECT_EQ(line, r.line);
    EXPECT_EQ(line.size(), 78u);
  }
}

TEST(PrintLine, HeadingWordsStandTwoColumnsLeftOfTheirColumns) {
  // The entry lines start two characters to the right of the heading.
  EXPECT_EQ(kHeading.size(), 82u);
  EXPECT_EQ(kHeading.find("LS"), 3u);
  EXPECT_EQ(kHeading.find("E-Datum"), 6u);
  EXPECT_EQ(kHeading.find("Fremd"), 18u);
  EXPECT_EQ(kHeading.find("Deutsch"), 50u);
  EXPECT_EQ(kRule, std::string(72, '-') + std::string(10, ' '));
}

// ---- Pages ---------------------------------------------------------------------------

using PrintJobTest = PrintTest;

TEST_F(PrintJobTest, APageHoldsTheHeadingTheRuleAnd52Lines) {
  struct Row {
    int entries;
    std::vector<int> lines_per_page;
  };
  // After the 52nd line of a page the next one begins at once, also when no
  // entry follows.
  const Row rows[] = {{1, {1}}, {9, {9}}, {51, {51}}, {52, {52, 0}}, {53, {52, 1}}, {105, {52, 52, 1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entries);
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    add_words(row.entries);
    Driver driver;
    PrintLog log;
    Print_List(file_job(dir_ / "list.pdf"));
    driver.flush();

    const std::vector<PrintRecord> records = log.records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().kind, PrintRecord::Open);
    EXPECT_NE(records.front().result, 0);
    EXPECT_EQ(records.back().kind, PrintRecord::Close);
    const std::vector<Page> pages = pages_of(records);
    ASSERT_EQ(pages.size(), row.lines_per_page.size());
    const std::vector<std::string> lines = list_lines();
    std::size_t next = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      expect_heading_and_rule(pages[p]);
      ASSERT_EQ(pages[p].texts.size(), 2u + row.lines_per_page[p]);
      for (int k = 0; k < row.lines_per_page[p]; ++k) {
        const PrintRecord& t = pages[p].texts[2 + k];
        EXPECT_EQ(t.x, 100);
        EXPECT_EQ(t.y, 2650 - 50 * k);
        EXPECT_EQ(t.text, lines[next++]);
      }
    }
    EXPECT_EQ(next, lines.size());
    std::vector<std::string> texts = progress_texts(row.entries);
    texts.push_back("Druck beendet");
    EXPECT_EQ(driver.statusTexts(), texts);
  }
}

TEST_F(PrintJobTest, TheFontHasTenCharactersPerInchSoTheHeadingStandsOverItsColumns) {
  add_words(3);
  PrintLog log;
  Print_List(file_job(dir_ / "list.pdf"));
  int texts = 0;
  for (const PrintRecord& r : log.records()) {
    if (r.kind != PrintRecord::Text) continue;
    ++texts;
    EXPECT_TRUE(r.fixedPitch) << r.family;
    EXPECT_NEAR(r.charWidth, 25.4, 0.3) << r.family;  // one inch is 254 units
    // "Fremd" (heading column 18) over the foreign form (entry column 16),
    // "Deutsch" (50) over the meaning (48): less than half a character apart.
    EXPECT_LT(std::abs(50 + 18 * r.charWidth - (100 + 16 * r.charWidth)), r.charWidth / 2);
    EXPECT_LT(std::abs(50 + 50 * r.charWidth - (100 + 48 * r.charWidth)), r.charWidth / 2);
  }
  EXPECT_EQ(texts, 5);
}

TEST_F(PrintJobTest, EveryCopyIsTheWholeListFromANewPage) {
  add_words(53);
  Driver driver;
  PrintLog log;
  Print_List(file_job(dir_ / "list.pdf", 3));
  driver.flush();
  const std::vector<Page> pages = pages_of(log.records());
  ASSERT_EQ(pages.size(), 6u);
  const std::vector<std::string> lines = list_lines();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    expect_heading_and_rule(pages[p]);
    const std::size_t first = p % 2 == 0 ? 0 : 52;
    ASSERT_EQ(pages[p].texts.size(), 2 + (p % 2 == 0 ? 52u : 1u));
    for (std::size_t k = 2; k < pages[p].texts.size(); ++k) EXPECT_EQ(pages[p].texts[k].text, lines[first + k - 2]);
  }
  std::vector<std::string> texts;
  for (int copy = 0; copy < 3; ++copy)
    for (const std::string& t : progress_texts(53)) texts.push_back(t);
  texts.push_back("Druck beendet");
  EXPECT_EQ(driver.statusTexts(), texts);
}

TEST_F(PrintJobTest, ADeviceThatFailsStillEndsWithDruckBeendet) {
  add_words(23);
  struct Row {
    const char* what;
    LONG type;
    std::string address;
  };
  const Row rows[] = {
      {"a file that cannot be written", OD_DIRECT, (dir_ / "no folder" / "list.pdf").string()},
      {"a queue that refuses every document", OD_QUEUED, "Kaputt"},
      {"a queue that does not exist", OD_QUEUED, "Gibt_es_nicht"},
      {"no address", OD_QUEUED, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Driver driver;
    driver.standInQueues({{"Kaputt", "CUPS-PDF", "", "", ""}});
    PrintLog log;
    Print_Job job = file_job(row.address);
    job.device_type = row.type;
    Print_List(job);
    driver.flush();
    EXPECT_EQ(driver.statusTexts(),
              (std::vector<std::string>{"Drucke Vokabel: 10", "Drucke Vokabel: 20", "Druck beendet"}));
    for (const PrintRecord& r : log.records()) {
      EXPECT_NE(r.kind, PrintRecord::Text) << "drawn on a device that failed: " << r.text;
      if (r.kind == PrintRecord::StartDoc || r.kind == PrintRecord::NewFrame || r.kind == PrintRecord::EndDoc) {
        EXPECT_EQ(r.result, DEVESC_ERROR);
      }
    }
    EXPECT_EQ(listing(), std::set<std::string>{});
  }
}

// ---- The job on its own thread ------------------------------------------------------

TEST_F(PrintJobTest, ItsStatusTextsOutliveTheJob) {
  add_words(25);
  Driver driver;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, Print_Thread, new Print_Job(file_job(dir_ / "list.pdf")), CREATE_READY, 8192),
            NO_ERROR);
  // The job ends, and its memory is gone, before the frame sees any text.
  ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
  EXPECT_TRUE(driver.statusTexts().empty());
  driver.flush();
  EXPECT_EQ(driver.statusTexts(),
            (std::vector<std::string>{"Drucke Vokabel: 10", "Drucke Vokabel: 20", "Druck beendet"}));
}

TEST_F(PrintJobTest, ItPrintsTheListAsItStoodWhileTheListChangesAndGoes) {
  add_words(300);
  const std::vector<std::string> before = list_lines();
  Driver driver;
  PrintLog log;
  TID tid = 0;
  ASSERT_EQ(DosCreateThread(&tid, Print_Thread, new Print_Job(file_job(dir_ / "list.pdf")), CREATE_READY, 8192),
            NO_ERROR);
  // Meanwhile the list is sorted, shortened, and finally released with its
  // pool, as closing the file does.
  Get_schluss();
  head = mergesort_ed(head);
  Get_z();
  for (int i = 0; i < 100; ++i) Delete_Record(1);
  Release_Pool();
  ASSERT_TRUE(driver.deliverUntil([&] {
    return !driver.statusTexts().empty() && driver.statusTexts().back() == "Druck beendet";
  }, 30000));
  std::vector<std::string> printed;
  for (const Page& p : pages_of(log.records()))
    for (std::size_t k = 2; k < p.texts.size(); ++k) printed.push_back(p.texts[k].text);
  EXPECT_EQ(printed, before);
  ASSERT_EQ(Reserve_Pool(), 0);  // for the fixture's end
}

TEST_F(PrintJobTest, SeveralJobsRunAtOnce) {
  add_words(120);
  const std::vector<std::string> lines = list_lines();
  Driver driver;
  PrintLog log;
  constexpr int kJobs = 3;
  for (int i = 0; i < kJobs; ++i) {
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, Print_Thread, new Print_Job(file_job(dir_ / ("list" + std::to_string(i) + ".pdf"))),
                              CREATE_READY, 8192),
              NO_ERROR);
  }
  auto ended = [&] {
    int n = 0;
    for (const std::string& s : driver.statusTexts()) n += s == "Druck beendet";
    return n;
  };
  ASSERT_TRUE(driver.deliverUntil([&] { return ended() == kJobs; }, 30000));
  // Each device context drew the whole list on its own pages.
  std::map<ULONG, std::vector<std::string>> drawn;
  for (const PrintRecord& r : log.records())
    if (r.kind == PrintRecord::Text && r.x == 100) drawn[r.hdc].push_back(r.text);
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kJobs));
  for (const auto& [hdc, texts] : drawn) EXPECT_EQ(texts, lines);
  for (int i = 0; i < kJobs; ++i) EXPECT_GT(fs::file_size(dir_ / ("list" + std::to_string(i) + ".pdf")), 0u);
}

TEST_F(PrintJobTest, TheJobTakesTheQueueTheCopiesAndTheDriverBeforeItsFirstDot) {
  add_words(2);
  struct Row {
    const char* driver;
    const char* kept;
  };
  const Row rows[] = {{"PSCRIPT.Apple LaserWriter", "PSCRIPT"}, {"CUPS-PDF", "CUPS-PDF"}, {"A.B.C", "A"}, {"", ""}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.driver);
    std::string name = "Buero", driverName = row.driver;
    DRIVDATA data{static_cast<LONG>(sizeof(DRIVDATA)), 0, "Buero", {}};
    const PRQINFO3 queue = {name.data(), 0, 0, nullptr, nullptr, driverName.data(), &data};
    const Print_Job job = Take_Print_Job(queue, 4, hwndFrame);
    EXPECT_EQ(job.driver_name, row.kept);
    EXPECT_STREQ(queue.pszDriverName, row.driver);  // the queue record stays as it was
    EXPECT_EQ(job.address, "Buero");
    EXPECT_EQ(job.device_type, OD_QUEUED);
    EXPECT_STREQ(job.driver_data.szDeviceName, "Buero");
    EXPECT_EQ(job.copies, 4);
    EXPECT_EQ(job.frame, hwndFrame);
    EXPECT_EQ(job.lines, list_lines());
  }
}

// ---- What a PDF file shows -------------------------------------------------------------

TEST_F(PrintJobTest, APdfFileShowsTheLinesInTheirColumns) {
  if (!print_test::have_program("pdftotext")) {
    if (print_test::cups_required()) FAIL() << "pdftotext (poppler-utils) is missing";
    GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  }
  add({"el ferrocarril metropolitano de Madrid", "die Untergrundbahn", 10, {6, 11, 1999}});
  add_words(52);
  Print_List(file_job(dir_ / "list.pdf"));
  const auto pages = print_test::pdf_pages(dir_ / "list.pdf");
  ASSERT_EQ(pages.size(), 2u);
  const std::vector<std::string> lines = list_lines();
  const std::vector<std::string> first = print_test::text_lines(pages[0]);
  const std::vector<std::string> second = print_test::text_lines(pages[1]);
  ASSERT_EQ(first.size(), 2u + 52);
  ASSERT_EQ(second.size(), 2u + 1);
  // Read as text of 10 characters per inch, the heading starts after two
  // characters (5 mm), the entry lines after four (10 mm).
  for (const auto& page : {first, second}) {
    EXPECT_EQ(page[0], "  " + rtrim(kHeading));
    EXPECT_EQ(page[1], "  " + rtrim(kRule));
  }
  for (std::size_t k = 0; k < 52; ++k) EXPECT_EQ(first[2 + k], "    " + rtrim(lines[k])) << k;
  EXPECT_EQ(second[2], "    " + rtrim(lines[52]));
  EXPECT_EQ(first[2], "    10   6.11.1999  el ferrocarril metropolitano d  die Untergrundbahn");
}
