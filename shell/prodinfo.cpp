#include "shell/prodinfo.h"

#include "pm/win/menu.h"
#include "resources/ids.h"
#include "ui/shared.h"

void ProdInfo() { WinDlgBox(HWND_DESKTOP, hwndFrame, ProdInfoDlgProc, 0, DLG_PRODINFO, nullptr); }

MRESULT ProdInfoDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      SetSysMenu(hwnd);
      return MRFROMLONG(FALSE);  // the focus goes to the default button
    case WM_COMMAND:  // "~OK", Enter and Esc alike
      WinDismissDlg(hwnd, 1);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

void SetSysMenu(HWND hwndDlg) {
  const HWND sysMenu = WinWindowFromID(hwndDlg, FID_SYSMENU);
  MENUITEM item{};
  if (!WinSendMsg(sysMenu, MM_QUERYITEM, MPFROM2SHORT(static_cast<SHORT>(SC_SYSMENU), FALSE), MPFROMP(&item))) return;
  const HWND list = item.hwndSubMenu;
  const auto count = static_cast<SHORT>(LONGFROMMR(WinSendMsg(list, MM_QUERYITEMCOUNT, MPVOID, MPVOID)));
  // From the last entry to the first, so that a deletion leaves the places
  // still to visit as they were.
  for (SHORT pos = count - 1; pos >= 0; --pos) {
    const auto id = static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, MM_ITEMIDFROMPOSITION, MPFROMSHORT(pos), MPVOID)));
    MENUITEM entry{};
    WinSendMsg(list, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&entry));
    if ((entry.afAttribute & MIA_DISABLED) || (entry.afStyle & MIS_SEPARATOR))
      WinSendMsg(list, MM_DELETEITEM, MPFROM2SHORT(id, FALSE), MPVOID);
  }
}
