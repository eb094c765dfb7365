// What the printing tests share: a list in a fresh record pool, a stand-in
// for the main frame that logs the status texts posted to it, the error box
// of the program, and the text of a PDF file as pdftotext lays it out.
#pragma once

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "print/print.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/bound.h"
#include "tests/common/entries.h"
#include "tests/common/frame.h"
#include "tests/common/tempdir.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace print_test {

struct Entry {
  const char* foreign;  // code page 850
  const char* trans;
  SHORT ls = 1;
  voc_date input = {1, 1, 2000};
};

// Runs a command and gives what it wrote to standard output; ok tells
// whether it ran and ended with 0.
inline std::string run(const std::string& command, bool* ok = nullptr) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) {
    if (ok) *ok = false;
    return out;
  }
  char buf[4096];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int rc = pclose(p);
  if (ok) *ok = rc == 0;
  return out;
}

inline bool have_program(const char* name) {
  bool ok = false;
  run(std::string("command -v ") + name + " >/dev/null 2>&1", &ok);
  return ok;
}

// The test command asks for the whole printing path: then what it needs must
// be there, and a test that lacks it fails instead of being skipped.
inline bool cups_required() {
  const char* v = std::getenv("LEXITO_REQUIRE_CUPS");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// The pages of a PDF file as text, laid out in columns of 10 characters per
// inch (7.2 points) from the left edge of the sheet, each page as its lines
// with the blanks at their ends taken away.
inline std::vector<std::vector<std::string>> pdf_pages(const std::filesystem::path& pdf) {
  bool ok = false;
  const std::string text = run("pdftotext -fixed 7.2 '" + pdf.string() + "' - 2>/dev/null", &ok);
  std::vector<std::vector<std::string>> pages;
  if (!ok) return pages;
  std::vector<std::string> page;
  std::string line;
  auto end_line = [&] {
    while (!line.empty() && line.back() == ' ') line.pop_back();
    page.push_back(line);
    line.clear();
  };
  for (char c : text) {
    if (c == '\f') {
      if (!line.empty()) end_line();
      pages.push_back(page);
      page.clear();
    } else if (c == '\n') {
      end_line();
    } else {
      line += c;
    }
  }
  // pdftotext ends every page with a form feed; only text after the last one
  // would make another page.
  if (!line.empty()) end_line();
  if (!page.empty()) pages.push_back(page);
  return pages;
}

// The lines of a page that hold anything.
inline std::vector<std::string> text_lines(const std::vector<std::string>& page) {
  std::vector<std::string> out;
  for (const std::string& l : page)
    if (!l.empty()) out.push_back(l);
  return out;
}

// The test's list in a fresh pool, a frame stand-in and the program's
// error box; each test in a folder of its own.
class PrintTest : public testing_common::WithFrame {
 protected:
  void SetUp() override {
    WithFrame::SetUp();
    Load_Std_Options();
  }

  static vocrecord* add(const Entry& e) {
    return testing_common::AppendEntry({.foreign1 = e.foreign, .trans1 = e.trans, .ls = e.ls, .input = e.input});
  }

  // n entries "wort001", "wort002" ... with the meanings "Bedeutung 1" ...,
  // stages 1 to 10 and dates counting up from 1.1.2001 (one a day).
  static void add_words(int n) {
    for (int i = 1; i <= n; ++i) {
      char foreign[VOC_TEXT], trans[VOC_TEXT];
      std::snprintf(foreign, sizeof foreign, "wort%03d", i);
      std::snprintf(trans, sizeof trans, "Bedeutung %d", i);
      const voc_date d = {static_cast<USHORT>(1 + (i - 1) % 28), static_cast<USHORT>(1 + (i - 1) / 28 % 12),
                          static_cast<USHORT>(2001 + (i - 1) / 336)};
      ASSERT_NE(add({foreign, trans, static_cast<SHORT>(1 + (i - 1) % 10), d}), nullptr);
    }
  }

  // The entry lines of the list as it stands, in its order.
  static std::vector<std::string> list_lines() {
    std::vector<std::string> out;
    for (const vocrecord* r : testing_common::ListRecords()) out.push_back(Print_Line(*r));
    return out;
  }
};

}  // namespace print_test
