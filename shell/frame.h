// The main frame: its creation, its subclass procedure that fits the toolbar
// under the menu bar and the status line at the bottom, the enabling of menu
// items and toolbar buttons, and the frame's size at start.
//
// Menu items, toolbar buttons and accelerators all arrive at the client
// window procedure as WM_COMMAND (through the frame); the close button of the
// window as WM_CLOSE. MyWindowProc calls Init_Toolbar() first for every
// message, Init_Menu with the pull-down from mp2 of WM_INITMENU, and
// Paint_Client_Window on WM_PAINT.
#pragma once

#include "pm/win/frame.h"

extern ULONG flCreate;  // 0xCD13: fixed-size frame with title bar, system menu, minimise button, icon, accelerators
extern PFNWP pfnwOldFrameProc;

// Creates the main frame with a client window of the registered class
// clientClass and sets the handles of ui/shared.h: the frame (0xCD13, title
// "LEXITORIUM - ein Vokabeltrainer für OS/2", resources 256; the client gets
// WM_CREATE in here), the status line " Willkommen zu Lexitorium" (id 254),
// the subclass NewFrameProc, the toolbar (menu 255) and the menu bar (menu
// 256); then sizes the frame from the screen (ScreenSize), shows and
// activates it at (200, 200). The frame, or 0 with a message shown when a
// part of it could not be made.
HWND Create_Main_Frame(PCSZ clientClass);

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
