// The real program in a temporary folder of its own, its current folder:
// started as "lexitorium [file]" by the test and ended with it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pm/help/helpmgr.h"
#include "pm/test/driver.h"
#include "settings/options.h"
#include "shell/lexito.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/tempdir.h"
#include "ui/shared.h"

namespace testing_common {

class InProgram : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    WinSetHelpLibraryFolder(LEXITO_HLP_DIR);
    is_file_active = 0;
    voc_index = 0;
  }
  void TearDown() override {
    end_program();
    WinSetHelpLibraryFolder(nullptr);
    InTempDir::TearDown();
  }
  // Ends the program, if it runs, and lets go of its list, so that a test
  // can start it again.
  static void end_program() {
    if (hwndFrame) End_Main_Window();
    Release_Pool();
    is_file_active = 0;
    voc_index = 0;
  }
  // Starts the program, with a profile in place unless told otherwise.
  static void start(pmtest::Driver& driver, const char* file = nullptr, bool profile = true) {
    if (profile) {
      Load_Std_Options();
      Write_Options(0);
    }
    static char name[] = "lexitorium";
    std::string arg = file ? file : "";
    char* argv[] = {name, arg.data(), nullptr};
    ASSERT_EQ(Start_Main_Window(file ? 2 : 1, argv), 0);
    driver.flush();
  }
};

}  // namespace testing_common
