// main() of GUI test programs: Qt on the offscreen platform, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "pm/pmwin.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  testing::InitGoogleTest(&argc, argv);
  const HAB hab = WinInitialize(0);
  const int rc = RUN_ALL_TESTS();
  WinTerminate(hab);
  return rc;
}
