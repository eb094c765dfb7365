// The initialisers of the editing dialogs.
#include <cstdio>
#include <initializer_list>

#include "edit/edit.h"
#include "resources/ids.h"

// ---- New entries (dialog 900) ------------------------------------------------

void Init_Entry_DlgProc(HWND hwnd, DATETIME date) {
  char text[20];  // "65535.255.255" at most
  std::snprintf(text, sizeof text, "%u.%u.%u", static_cast<unsigned>(date.day), static_cast<unsigned>(date.month),
                static_cast<unsigned>(date.year));
  WinSetDlgItemText(hwnd, NEWENTRY_DATE, text);
  WinSendDlgItemMsg(hwnd, NEWENTRY_LS(1), BM_SETCHECK, MPFROMSHORT(1), MPVOID);
  for (USHORT id : {NEWENTRY_TRANS1, NEWENTRY_TRANS2, NEWENTRY_FOREIGN1, NEWENTRY_FOREIGN2, NEWENTRY_TRANS3,
                    NEWENTRY_TRANS4})
    WinSendDlgItemMsg(hwnd, id, EM_SETTEXTLIMIT, MPFROMSHORT(39), MPVOID);
  // The count field 932 stays empty until the first entry is stored.
}

void Update_Form(HWND hwnd) {
  for (USHORT id : {NEWENTRY_TRANS1, NEWENTRY_TRANS2, NEWENTRY_TRANS3, NEWENTRY_TRANS4, NEWENTRY_FOREIGN2,
                    NEWENTRY_FOREIGN1})
    WinSetDlgItemText(hwnd, id, "");
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, NEWENTRY_FOREIGN1));
}
