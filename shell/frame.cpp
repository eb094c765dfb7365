/*
 * Builds the main frame and keeps its extra parts in place. Create_Main_Frame sets the shared
 * window handles and hangs NewFrameProc in front of the standard frame procedure, which it leaves
 * in a window word for each later message. From then on the frame's layout messages place the
 * toolbar and the status line around the client. Enable, reached through Init_Menu and
 * Init_Toolbar, turns is_file_active into greyed or usable items.
 */
#include "shell/frame.h"

#include "pm/base/cp850.h"
#include "pm/win/menu.h"
#include "resources/ids.h"
#include "shell/stline.h"
#include "store/vocfile.h"
#include "ui/shared.h"

ULONG flCreate = 0xCD13;
PFNWP pfnwOldFrameProc = nullptr;

HWND Create_Main_Frame(PCSZ clientClass) {
  ULONG fl = flCreate;
  hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fl, clientClass,
                                 "LEXITORIUM - ein Vokabeltrainer für OS/2"_cp, 0, 0, ID_MAINWINDOW, &hwndClient);
  if (hwndFrame == 0) {
    DisplayMessage("Could Not Create Main Window");
    return 0;
  }
  hwndStatus = WinCreateWindow(hwndFrame, WC_STATIC, " Willkommen zu Lexitorium", WS_VISIBLE | SS_TEXT | DT_VCENTER, 0,
                               0, 0, 0, hwndFrame, HWND_TOP, ID_STATUSLINE, nullptr, nullptr);
  if (hwndStatus == 0) {
    DisplayMessage("Could Not Create Status-Bar");
    return 0;
  }
  pfnwOldFrameProc = WinSubclassWindow(hwndFrame, NewFrameProc);
  // Until this word is set NewFrameProc falls back on WinDefWindowProc, so it is filled before
  // menus and sizing bring further messages.
  WinSetWindowPtr(hwndFrame, QWL_USER, reinterpret_cast<PVOID>(pfnwOldFrameProc));
  hwndToolbar = WinLoadMenu(hwndFrame, 0, ID_TOOLBAR);
  hwndMenu = WinLoadMenu(hwndFrame, 0, ID_MAINWINDOW);  // the last one loaded is the menu bar
  Init_Toolbar();                                       // a file named on the command line is open already
  LONG cx = 0, cy = 0;
  ScreenSize(&cx, &cy);
  // Sizing comes last because it makes the frame lay out its controls, and NewFrameProc needs the
  // handles of menu bar, toolbar and status line by then.
  WinSetWindowPos(hwndFrame, 0, 200, 200, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
  return hwndFrame;
}

MRESULT NewFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const auto old = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (!old) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  switch (msg) {
    case WM_QUERYFRAMECTLCOUNT:
      // The frame provides this many SWP entries for WM_FORMATFRAME, so the 2 must match the two
      // entries filled there.
      return MRFROMLONG(LONGFROMMR(old(hwnd, msg, mp1, mp2)) + 2);

    case WM_FORMATFRAME: {
      // The standard procedure goes first and fills entries 0 to n - 1; the other places are
      // worked out from its menu bar and client.
      const ULONG n = LONGFROMMR(old(hwnd, msg, mp1, mp2));
      auto* swp = static_cast<PSWP>(mp1);
      const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
      SWP* pClient = nullptr;
      SWP* pMenu = nullptr;
      for (ULONG i = 0; i < n; ++i) {
        if (client && swp[i].hwnd == client) pClient = &swp[i];
        if (hwndMenu && swp[i].hwnd == hwndMenu) pMenu = &swp[i];
      }
      if (!pClient || !pMenu) return MRFROMLONG(n);

      // The toolbar right under the menu bar, as wide as the client, as
      // high as it needs at that width.
      SWP& tool = swp[n + 1];
      // Coordinates run upwards from the lower left. With a client 300 high at y 0 and a menu bar
      // 20 high at y 300, a toolbar 30 high gets y 270 and the client shrinks to 270. The status
      // line then takes y 0 to 20, which leaves the client 250 high from y 20.
      tool.hwnd = hwndToolbar;
      tool.hwndInsertBehind = HWND_TOP;
      tool.fl = pMenu->fl;
      tool.cx = pClient->cx;
      tool.cy = pClient->cy;
      // The toolbar corrects cy in place, so its y can be worked out only after this call.
      WinSendMsg(hwndToolbar, WM_ADJUSTWINDOWPOS, MPFROMP(&tool), MPVOID);
      tool.x = pMenu->x;
      tool.y = pMenu->y - tool.cy;
      pClient->cy -= tool.cy;

      // The status line where the client's lower edge was, as high and as
      // wide as the menu bar.
      SWP& status = swp[n];
      status.hwnd = hwndStatus;
      status.hwndInsertBehind = HWND_TOP;
      status.fl = SWP_MOVE | SWP_SIZE;
      status.cx = pMenu->cx;
      status.cy = pMenu->cy;
      status.x = pClient->x;
      status.y = pClient->y;
      pClient->cy -= status.cy;
      pClient->y = status.y + status.cy;
      return MRFROMLONG(n + 2);
    }

    case WM_STATUSTEXT:
      Status_Text(static_cast<const char*>(mp1));
      return MRVOID;

    default:
      return old(hwnd, msg, mp1, mp2);
  }
}

namespace {

// The enabling rule: these need an open file, those need none; the rest are
// always enabled.
constexpr USHORT kNeedFile[] = {CMD_CLOSE,
                                CMD_SAVE,
                                CMD_NEW_ENTRIES,
                                CMD_EDIT_VOCABULARY,
                                CMD_PRINT,
                                CMD_QUERY_GERMAN_FOREIGN,
                                CMD_QUERY_FOREIGN_GERMAN,
                                CMD_EXPORT,
                                CMD_PROGRESS,
                                CMD_IMPORT,
                                CMD_EXCHANGE,
                                CMD_DUE,
                                CMD_CARDS,
                                CMD_CHOICE};
constexpr USHORT kNeedNoFile[] = {CMD_OPEN, CMD_NEW};
constexpr USHORT kAlways[] = {CMD_EXIT, CMD_HELP_INDEX, CMD_HELP_GENERAL, CMD_HELP_USING, CMD_PRODUCT_INFO};

// MIA_DISABLED as the mask confines the change to that bit; the item's other attributes stay.
void SetDisabled(HWND menu, USHORT id, bool disabled) {
  WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(static_cast<SHORT>(id), TRUE),
             MPFROM2SHORT(MIA_DISABLED, disabled ? MIA_DISABLED : 0));
}

void Enable(HWND menu) {
  const bool file = is_file_active != 0;
  for (USHORT id : kNeedFile) SetDisabled(menu, id, !file);
  for (USHORT id : kNeedNoFile) SetDisabled(menu, id, file);
  for (USHORT id : kAlways) SetDisabled(menu, id, false);
}

}  // namespace

void Init_Menu(HWND menu) { Enable(menu); }

void Init_Toolbar() { Enable(hwndToolbar); }

// A null pointer skips that dimension. A screen of 1024 by 768 gives 640 by 426.
void ScreenSize(LONG* width, LONG* height) {
  // x / 1.6 and y / 1.8 in whole numbers, so nothing is lost to rounding.
  if (width) *width = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN) * 10 / 16;
  if (height) *height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN) * 10 / 18;
}
