// The drill.
#include "learn/learn.h"

// PLACEHOLDER, to be replaced by the drill's real dialog procedure: until
// the drill is built, dialog 1300 gets the default handling only (Esc ends
// it), so that the query selection can start it.
MRESULT Learn_DF_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefDlgProc(hwnd, msg, mp1, mp2); }
