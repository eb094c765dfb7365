// The running program for the printing tests: its main window in a folder
// of its own, started on a vocabulary file written by the test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/common/program.h"
#include "tests/common/tempdir.h"
#include "tests/print/fixture.h"
#include "ui/shared.h"

namespace print_test {

// A vocabulary file of these entries, each 272 bytes.
inline std::string vocab(const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& e : entries) {
    const vocrecord r = testing_common::MakeRecord(
        {.foreign1 = e.foreign, .trans1 = e.trans, .ls = e.ls, .input = e.input, .status = 22});
    std::string record(VOC_FILE_RECORD, '\0');
    std::memcpy(record.data(), &r, VOC_LINK_OFFSET);
    bytes += record;
  }
  return bytes;
}

// n entries "wort001" ... backwards: "wortNNN" first.
inline std::vector<Entry> backwards(int n) {
  static std::vector<std::string> texts;  // the entries point into it
  texts.clear();
  texts.reserve(2 * static_cast<std::size_t>(n));
  std::vector<Entry> out;
  for (int i = n; i >= 1; --i) {
    char w[16];
    std::snprintf(w, sizeof w, "wort%03d", i);
    texts.push_back(w);
    texts.push_back("Bedeutung " + std::to_string(i));
    out.push_back({texts[texts.size() - 2].c_str(),
                   texts.back().c_str(),
                   static_cast<SHORT>(1 + i % 10),
                   {static_cast<USHORT>(1 + i % 28), static_cast<USHORT>(1 + i % 12), 2000}});
  }
  return out;
}

class ProgramTest : public testing_common::InProgram {
 protected:
  // Waits until the status line has said that jobs jobs have ended.
  static bool jobs_ended(pmtest::Driver& driver, const std::string& file, int jobs = 1) {
    return driver.deliverUntil(
        [&] {
          int n = 0;
          for (const std::string& s : driver.statusTexts()) n += s == "Druck beendet  Aktive Datei: " + file;
          return n == jobs;
        },
        60000);
  }
};

}  // namespace print_test
