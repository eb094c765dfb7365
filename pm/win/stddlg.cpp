// The standard file dialog on Qt's own (non-native) file dialog, so that it
// speaks German with the rest of the program.
#include "pm/win/stddlg.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <cstring>
#include <optional>

#include "pm/base/cp850.h"
#include "pm/win/internal.h"
#include "pm/win/testhooks.h"

using namespace pm;

namespace {

// "*.LXT" offers both cases, since Linux file names keep theirs.
QString NameFilter(const QString& pattern) {
  if (pattern.toLower() == pattern.toUpper()) return pattern;
  return pattern + QLatin1Char(' ') + pattern.toLower();
}

// The name as program text, or a reason why it cannot be taken.
const char* Accept(const std::string& utf8, FILEDLG* pfild) {
  std::string name;
  if (!cp850::from_utf8(utf8, name)) return "Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"_cp;
  if (name.size() >= sizeof pfild->szFullFile) return "Der Dateiname ist zu lang!";
  std::memcpy(pfild->szFullFile, name.c_str(), name.size() + 1);
  return nullptr;
}

}  // namespace

HWND WinFileDlg(HWND, HWND hwndOwner, FILEDLG* pfild) {
  if (pfild == nullptr || !QApplication::instance()) return 0;
  const bool open = (pfild->fl & FDS_SAVEAS_DIALOG) == 0;
  const QString initial = ToQt(pfild->szFullFile);
  const bool pattern = initial.contains(QLatin1Char('*')) || initial.contains(QLatin1Char('?'));

  FileDlgInfo info{hwndOwner, pfild->pszTitle ? pfild->pszTitle : "",
                   pfild->pszOKButton ? pfild->pszOKButton : "", pfild->szFullFile, open};
  Window* owner = Find(hwndOwner);
  QFileDialog dlg(owner && owner->widget ? owner->widget->window() : nullptr, ToQt(info.title));
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dlg.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!info.okButton.empty()) dlg.setLabelText(QFileDialog::Accept, ToQt(info.okButton));
  dlg.setDirectory(QDir::current());
  if (pattern)
    dlg.setNameFilter(NameFilter(initial));
  else if (!initial.isEmpty())
    dlg.selectFile(initial);

  // A name the program cannot hold is refused and the dialog comes again.
  for (;;) {
    std::optional<std::string> chosen;
    if (TestHooks().fileDialog) {
      chosen = TestHooks().fileDialog(info);
    } else if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
      chosen = dlg.selectedFiles().front().toStdString();
    }
    if (!chosen) {
      pfild->lReturn = DID_CANCEL;
      return 1;
    }
    const char* refused = Accept(*chosen, pfild);
    if (refused == nullptr) {
      pfild->lReturn = DID_OK;
      return 1;
    }
    WinMessageBox(HWND_DESKTOP, hwndOwner, refused, pfild->pszTitle, FDLG_MESSAGE_ID, MB_OK | MB_WARNING | MB_MOVEABLE);
  }
}
