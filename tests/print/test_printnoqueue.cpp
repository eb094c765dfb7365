// Command 405 where CUPS lists no queue at all: the scheduler that CUPS is
// sent to is not there. A program of its own, so that CUPS hears of that
// address before anything else asks it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "resources/ids.h"
#include "tests/print/fixture.h"

using pmtest::Driver;
using pmtest::PrintLog;

using PrintWithoutQueue = print_test::PrintTest;

TEST_F(PrintWithoutQueue, OnlyTheMessageShowsAndTheDialogIsGone) {
  setenv("CUPS_SERVER", (dir_ / "no-scheduler.sock").c_str(), 1);
  add({"uno", "eins"});
  Driver driver;
  PrintLog log;
  Print_Vocabulary();  // ends while it opens: no modal run, no script
  driver.flush();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Es ist kein Druckertreiber im System installiert!");
  EXPECT_EQ(driver.boxes()[0].title, "Fehler!");
  EXPECT_EQ(driver.boxes()[0].style, MB_OK | MB_ERROR | MB_MOVEABLE);
  EXPECT_EQ(driver.statusTexts(), std::vector<std::string>{"Drucken der Vokabel-Datei"});
  EXPECT_TRUE(log.records().empty());
}
