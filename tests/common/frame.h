// Dialogs tested on their own, each test in a folder of its own: a stand-in
// for the main frame that hands the status texts posted to it to the test
// driver's log, the program's error box and a fresh record pool.
#pragma once

#include <gtest/gtest.h>

#include "pm/test/driver.h"
#include "pm/win/pmres.h"
#include "store/dbank.h"
#include "tests/common/bound.h"
#include "tests/common/tempdir.h"
#include "ui/message.h"
#include "ui/shared.h"

namespace testing_common {

inline constexpr DlgTemplate kStandInFrame = {9100, "Rahmen", FS_DLGBORDER, 300, 40, nullptr, 0};

inline MRESULT StandInFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_STATUSTEXT) {
    WinNoteStatusText(static_cast<const char*>(PVOIDFROMMP(mp1)));
    return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class WithFrame : public InTempDir {
 protected:
  WithFrame() = default;
  // A stand-in of another id (ID_MAINWINDOW where a help instance is made
  // for it) or with a procedure of its own.
  explicit WithFrame(USHORT id, PFNWP proc = StandInFrameProc) : frame_(StandIn(id)), proc_(proc) {}

  void SetUp() override {
    InTempDir::SetUp();
    hwndFrame = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, proc_, 0, frame_.id, nullptr);
    ASSERT_NE(hwndFrame, 0u);
    Init_Message_Box();
    ASSERT_EQ(Reserve_Pool(), 0);
  }
  void TearDown() override {
    Release_Pool();
    SetMessageHandler(nullptr);
    WinDestroyWindow(hwndFrame);
    hwndFrame = 0;
    InTempDir::TearDown();
  }

 private:
  static DlgTemplate StandIn(USHORT id) {
    DlgTemplate t = kStandInFrame;
    t.id = id;
    return t;
  }

  DlgTemplate frame_ = kStandInFrame;
  PFNWP proc_ = StandInFrameProc;
  Bound frameTemplate_{RT_DIALOG, frame_.id, &frame_};
};

}  // namespace testing_common
