// The main frame: its subclass procedure that fits the toolbar under the
// menu bar and the status line at the bottom, the enabling of menu items and
// toolbar buttons, and the frame's size at start.
//
// main builds the window in this order (globals of shell/stline.h):
//
//   hab = WinInitialize(0);
//   hmq = WinCreateMsgQueue(hab, 0);
//   WinRegisterClass(hab, "MyWindow", MyWindowProc, CS_SIZEREDRAW, 0);
//   ULONG flCreate = 0xCD13;  // title bar, system menu, minimise button, dialog border,
//                             // shell position, task list, icon, accelerator table
//   hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flCreate, "MyWindow",
//                                  "LEXITORIUM - ein Vokabeltrainer für OS/2"_cp, 0, NULLHANDLE, 256,
//                                  &hwndClient);   // MyWindowProc gets WM_CREATE in here
//   hwndStatus = WinCreateWindow(hwndFrame, WC_STATIC, " Willkommen zu Lexitorium",
//                                WS_VISIBLE | SS_TEXT | DT_VCENTER, 0, 0, 0, 0, hwndFrame, HWND_TOP,
//                                254, nullptr, nullptr);
//   pfnwOldFrameProc = WinSubclassWindow(hwndFrame, NewFrameProc);
//   WinSetWindowPtr(hwndFrame, QWL_USER, reinterpret_cast<PVOID>(pfnwOldFrameProc));
//   hwndToolbar = WinLoadMenu(hwndFrame, NULLHANDLE, 255);
//   hwndMenu = WinLoadMenu(hwndFrame, NULLHANDLE, 256);   // the last one loaded is the menu bar
//   LONG cx, cy;
//   ScreenSize(&cx, &cy);
//   WinSetWindowPos(hwndFrame, NULLHANDLE, 200, 200, cx, cy,
//                   SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
//   ... help instance ...
//   QMSG qmsg;
//   while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
//   WinDestroyWindow(hwndFrame); WinDestroyMsgQueue(hmq); WinTerminate(hab);
//
// MyWindowProc calls Init_Toolbar() first for every message, Init_Menu with
// the pull-down from mp2 of WM_INITMENU, and paints on WM_PAINT:
//
//   RECTL rcl; WinQueryWindowRect(hwnd, &rcl);
//   cxClient = rcl.xRight - rcl.xLeft; cyClient = rcl.yTop - rcl.yBottom;
//   HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
//   WinFillRect(hps, &rcl, CLR_PALEGRAY);
//   PaintClient(hps, cxClient, cyClient);   // shell/paint.h
//   WinEndPaint(hps);
//
// Menu items, toolbar buttons and accelerators all arrive at MyWindowProc as
// WM_COMMAND (through the frame); the close button of the window as WM_CLOSE.
#pragma once

#include "pm/pmframe.h"

// The frame's subclass procedure. It takes the frame's standard procedure
// from the window word QWL_USER on every message: two more frame controls
// (status line and toolbar), their places in WM_FORMATFRAME, and the status
// text message 4098 handed to Status_Text; everything else goes to the
// standard procedure unchanged.
MRESULT NewFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Greys or enables the items of the menu window (searching its submenus)
// according to is_file_active. Items the menu does not hold are left alone.
void Init_Menu(HWND menu);
// The same for hwndToolbar.
void Init_Toolbar();

// The frame's size at start: screen width / 1.6 and screen height / 1.8,
// cut to whole pixels.
void ScreenSize(LONG* width, LONG* height);
