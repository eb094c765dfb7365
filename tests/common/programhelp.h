// The program's help library LEXITO.HLP copied into a folder of its own, and
// a help instance on it in hHelp, for the time of a test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "pm/help/helpmgr.h"
#include "tests/common/tempdir.h"
#include "ui/shared.h"

namespace testing_common {

class ProgramHelp {
 public:
  ProgramHelp() {
    std::filesystem::copy_file(std::filesystem::path(LEXITO_HLP_DIR) / "LEXITO.HLP", dir_ / "LEXITO.HLP");
    WinSetHelpLibraryFolder(dir_.path().c_str());
    init_.cb = sizeof init_;
    init_.phtHelpTable = HELPTABLE_RESOURCE(9999);
    init_.pszHelpWindowTitle = "Hilfe";
    init_.pszHelpLibraryName = "LEXITO.HLP";
    hHelp = WinCreateHelpInstance(hab, &init_);
    EXPECT_NE(hHelp, 0u) << "no help instance";
  }
  ~ProgramHelp() {
    WinDestroyHelpInstance(hHelp);
    hHelp = 0;
    WinSetHelpLibraryFolder(nullptr);
  }
  ProgramHelp(const ProgramHelp&) = delete;
  ProgramHelp& operator=(const ProgramHelp&) = delete;

  // The panel the help window shows, 0 while it is hidden.
  static ULONG shown() {
    HELPVIEW view;
    return WinQueryHelpView(hHelp, &view) && view.fVisible ? view.idPanel : 0u;
  }
  // Shows a panel, as the help window would after another request.
  static void show(ULONG panel) { WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMLONG(panel), MPFROMSHORT(HM_RESOURCEID)); }

  // A new instance whose library is gone: no panel can be shown.
  void loseLibrary() {
    WinDestroyHelpInstance(hHelp);
    hHelp = WinCreateHelpInstance(hab, &init_);
    std::filesystem::remove(dir_ / "LEXITO.HLP");
  }

 private:
  TempDir dir_;
  HELPINIT init_{};
};

}  // namespace testing_common
