// Renders every dialog template to <folder>/dialog_<id>.png without a
// display, with sample values where a dialog shows data.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pm/base/cp850.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Sample contents, filled in as the dialog's own initialisation would.
void FillSamples(HWND dlg, ULONG id) {
  switch (id) {
    case DLG_NEWFILE:
      WinSetDlgItemText(dlg, NEWFILE_NAME, "SPANISCH"_cp);
      WinSetDlgItemText(dlg, NEWFILE_LANGUAGE, "Spanisch"_cp);
      WinSetDlgItemText(dlg, NEWFILE_DESCRIPTION, "Grundwortschatz für die Reise"_cp);
      break;
    case DLG_NEWENTRY:
      WinSetDlgItemText(dlg, NEWENTRY_FOREIGN1, "la casa"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_FOREIGN2, "las casas"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_TRANS1, "das Haus"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_TRANS2, "das Gebäude"_cp);
      WinSetDlgItemText(dlg, NEWENTRY_COUNT, "127");
      WinSetDlgItemText(dlg, NEWENTRY_DATE, "7.3.1998");
      WinSendDlgItemMsg(dlg, NEWENTRY_LS(1), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
      break;
    default:
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_dialogs <output folder>\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  Bind_Resources();
  const HAB hab = WinInitialize(0);
  int failed = 0;
  for (const DlgTemplate* t : DialogTemplates()) {
    const ULONG id = t->id;
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, NULLHANDLE, WinDefDlgProc, 0, id, nullptr);
    if (!dlg) {
      std::fprintf(stderr, "dialog %lu: cannot be built\n", static_cast<unsigned long>(id));
      ++failed;
      continue;
    }
    FillSamples(dlg, id);
    WinShowWindow(dlg, TRUE);
    const std::string path = std::string(argv[1]) + "/dialog_" + std::to_string(id) + ".png";
    if (WinSaveWindowImage(dlg, path.c_str())) {
      std::printf("%s\n", path.c_str());
    } else {
      std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
      ++failed;
    }
    WinDestroyWindow(dlg);
  }
  WinTerminate(hab);
  return failed ? 1 : 0;
}
