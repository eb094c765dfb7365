// Frame windows of the platform layer: window classes, the standard frame
// with its client, static child windows, the frame formatting protocol,
// window positions and the message loop. Menus and the toolbar are in
// pm/win/menu.h, painting in pm/win/gpi.h. Plain declarations, nothing of the
// toolkit.
//
// Coordinates are pixels with the origin at the lower left (of the screen for
// a frame, of the parent for a child window).
#pragma once

#include "pm/win/pmwin.h"

using HMQ = ULONG;

// One window's place in the frame formatting protocol.
struct SWP {
  LONG x, y, cx, cy;
  ULONG fl;  // SWP_*
  HWND hwndInsertBehind;
  HWND hwnd;
};
using PSWP = SWP*;

struct QMSG {
  HWND hwnd;
  ULONG msg;
  MPARAM mp1, mp2;
  ULONG time;
  POINTL ptl;
};

// ---- Messages ------------------------------------------------------------------
// Frame formatting. WM_QUERYFRAMECTLCOUNT returns the number of frame
// controls to be placed. WM_FORMATFRAME mp1: PSWP array with room for that
// many entries; mp2: RECTL* the frame's inside; result: the number of entries
// filled, each in pixels from the frame's lower left.
constexpr ULONG WM_QUERYFRAMECTLCOUNT = 0x0059;
constexpr ULONG WM_FORMATFRAME = 0x0041;
// mp1: PSWP. A toolbar sets cy to the height it needs at width cx.
constexpr ULONG WM_ADJUSTWINDOWPOS = 0x0046;

// ---- Window classes and frames ---------------------------------------------------
constexpr ULONG CS_SIZEREDRAW = 0x0004;

constexpr ULONG FCF_TITLEBAR = 0x0001;
constexpr ULONG FCF_SYSMENU = 0x0002;
constexpr ULONG FCF_MENU = 0x0004;
constexpr ULONG FCF_SIZEBORDER = 0x0008;
constexpr ULONG FCF_MINBUTTON = 0x0010;
constexpr ULONG FCF_MAXBUTTON = 0x0020;
constexpr ULONG FCF_DLGBORDER = 0x0100;
constexpr ULONG FCF_SHELLPOSITION = 0x0400;
constexpr ULONG FCF_TASKLIST = 0x0800;
constexpr ULONG FCF_ICON = 0x4000;
constexpr ULONG FCF_ACCELTABLE = 0x8000;
static_assert((FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON | FCF_DLGBORDER | FCF_SHELLPOSITION | FCF_TASKLIST |
               FCF_ICON | FCF_ACCELTABLE) == 0xCD13);

// Ids of the frame's own controls.
constexpr USHORT FID_MENU = 0x8005;
constexpr USHORT FID_CLIENT = 0x8008;

// Window classes of the layer.
inline constexpr PCSZ WC_STATIC = "#static";
// Static text style (with DT_* alignment).
constexpr ULONG SS_TEXT = 0x0100;

constexpr HWND HWND_TOP = 3;
constexpr HWND HWND_BOTTOM = 4;

constexpr ULONG SWP_SIZE = 0x0001;
constexpr ULONG SWP_MOVE = 0x0002;
constexpr ULONG SWP_ZORDER = 0x0004;
constexpr ULONG SWP_SHOW = 0x0008;
constexpr ULONG SWP_HIDE = 0x0010;
constexpr ULONG SWP_ACTIVATE = 0x0080;

constexpr LONG SV_CXSCREEN = 20;
constexpr LONG SV_CYSCREEN = 21;

// Window words: QWL_USER holds one pointer of the program's choice.
constexpr LONG QWL_USER = 0;

HMQ WinCreateMsgQueue(HAB hab, LONG cmsg);
BOOL WinDestroyMsgQueue(HMQ hmq);

// Registers a client window class. FALSE without a name or procedure.
BOOL WinRegisterClass(HAB hab, PCSZ className, PFNWP proc, ULONG classStyle, ULONG cbWindowData);

// A top-level frame with a client window of a registered class (id
// FID_CLIENT). The client receives WM_CREATE before this returns; a TRUE
// result of WM_CREATE destroys both and gives 0. Without FCF_SIZEBORDER the
// frame keeps the size WinSetWindowPos gives it; without FCF_MAXBUTTON it
// cannot be maximised. FCF_ACCELTABLE loads the accelerator table resId,
// FCF_ICON the icon resId. The frame's size is the size of its inside
// (menus, client, status line); the window system adds title bar and border.
HWND WinCreateStdWindow(HWND hwndParent, ULONG frameStyle, ULONG* pflCreate, PCSZ clientClass, PCSZ title,
                        ULONG clientStyle, HMODULE hmod, ULONG resId, HWND* phwndClient);
// A child window. Only WC_STATIC is known: a static text with DT_* alignment.
HWND WinCreateWindow(HWND hwndParent, PCSZ windowClass, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                     HWND hwndOwner, HWND hwndInsertBehind, ULONG id, PVOID ctlData, PVOID presParams);
// The default window procedure: WM_CLOSE posts WM_QUIT to the window,
// everything else returns 0.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p);
PVOID WinQueryWindowPtr(HWND hwnd, LONG index);

// A frame (x, y its lower left on the screen) or a child (from its parent's
// lower left). A frame is laid out again through the formatting protocol.
BOOL WinSetWindowPos(HWND hwnd, HWND hwndInsertBehind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
LONG WinQuerySysValue(HWND hwndDesktop, LONG index);

// The message loop. WinGetMsg waits for and handles the window system's
// events; it returns FALSE once WM_QUIT was posted to any window.
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);

// F1 in a frame asks for help through the help hook, which the help manager
// sets when a help instance is created: on a highlighted item of the frame's
// menus (greyed items included) with HLPM_MENU and the item's id, anywhere
// else in the frame with HLPM_WINDOW. Returns the hook set before.
constexpr USHORT HLPM_WINDOW = 1;
constexpr USHORT HLPM_MENU = 2;
using PFNHELPHOOK = void (*)(HWND hwndFrame, USHORT mode, USHORT item);
PFNHELPHOOK WinSetHelpHook(PFNHELPHOOK hook);
