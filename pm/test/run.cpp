// Runs the tests of a GUI test program: Qt on the offscreen platform, then
// GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pm/test/driver.h"
#include "pm/win/pmwin.h"

namespace pmtest {

int RunAllTests(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  const HAB hab = WinInitialize(0);
  const int rc = RUN_ALL_TESTS();
  WinTerminate(hab);
  return rc;
}

}  // namespace pmtest
