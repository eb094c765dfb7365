// The standard file dialog.
#pragma once

#include <climits>

#include "pm/win/pmwin.h"

constexpr ULONG FDS_CENTER = 0x00000001;
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;           // FDS_*
  ULONG lReturn;      // DID_OK or DID_CANCEL when the dialog has ended
  PCSZ pszTitle;      // program text
  PCSZ pszOKButton;   // program text
  // In: the initial name, which may be a pattern such as "*.LXT".
  // Out: the fully qualified name chosen (program text).
  char szFullFile[PATH_MAX];
};

// The file dialog's own message box, which refuses a name and carries the
// dialog's title.
constexpr ULONG FDLG_MESSAGE_ID = 0;

// Runs the file dialog modally. Returns a nonzero handle when the dialog
// could be shown (then lReturn says how it ended), 0 when it could not. A
// name with characters that the program's text cannot hold is refused in the
// dialog, which stays open.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, FILEDLG* pfild);
