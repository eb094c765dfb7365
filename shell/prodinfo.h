// The product information box (dialog 265).
#pragma once

#include "pm/win/pmwin.h"

// Command 720: shows the box, owned by the frame.
void ProdInfo();
MRESULT ProdInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Removes every greyed entry and every separator from the dialog's system menu.
void SetSysMenu(HWND hwndDlg);
