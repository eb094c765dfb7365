// The main window of the platform layer: window classes, the standard frame
// with its client, menus and accelerators, the frame formatting protocol,
// the message loop, and the graphics subset that paints the client. Plain
// declarations, nothing of the toolkit.
//
// Coordinates are pixels with the origin at the lower left (of the screen for
// a frame, of the parent for a child window, of the window for painting).
//
// The main frame of the program is built like this (see shell/frame.h):
//   hab = WinInitialize(0); hmq = WinCreateMsgQueue(hab, 0);
//   WinRegisterClass(hab, "MyWindow", MyWindowProc, CS_SIZEREDRAW, 0);
//   hwndFrame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flCreate, "MyWindow",
//                                  title, 0, NULLHANDLE, 256, &hwndClient);
//   hwndStatus = WinCreateWindow(hwndFrame, WC_STATIC, text, WS_VISIBLE | SS_TEXT | DT_VCENTER,
//                                0, 0, 0, 0, hwndFrame, HWND_TOP, 254, nullptr, nullptr);
//   old = WinSubclassWindow(hwndFrame, NewFrameProc); WinSetWindowPtr(hwndFrame, QWL_USER, old);
//   hwndToolbar = WinLoadMenu(hwndFrame, NULLHANDLE, 255);
//   hwndMenu = WinLoadMenu(hwndFrame, NULLHANDLE, 256);
//   WinSetWindowPos(hwndFrame, NULLHANDLE, 200, 200, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
//   while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
#pragma once

#include "pm/pmwin.h"

using HMQ = ULONG;
using HPS = ULONG;
using HDC = ULONG;
using FIXED = LONG;  // 16.16 fixed point

constexpr FIXED MAKEFIXED(int whole, unsigned fraction) {
  return static_cast<FIXED>(static_cast<ULONG>(whole) << 16 | (fraction & 0xFFFF));
}

struct POINTL {
  LONG x, y;
};
struct RECTL {
  LONG xLeft, yBottom, xRight, yTop;
};
struct SIZEF {
  FIXED cx, cy;
};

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
// Sent to a client window after WinBeginPaint's window was invalidated.
constexpr ULONG WM_PAINT = 0x0023;
// Sent to the frame (and passed on to the client) when a pull-down menu is
// about to open. mp1: SHORT id of the pull-down (the id of its item in the
// menu bar); mp2: the pull-down's menu window.
constexpr ULONG WM_INITMENU = 0x0031;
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
BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl);
LONG WinQuerySysValue(HWND hwndDesktop, LONG index);

// The message loop. WinGetMsg waits for and handles the window system's
// events; it returns FALSE once WM_QUIT was posted to any window.
BOOL WinGetMsg(HAB hab, QMSG* pqmsg, HWND hwndFilter, ULONG first, ULONG last);
MRESULT WinDispatchMsg(HAB hab, const QMSG* pqmsg);

// ---- Menus -----------------------------------------------------------------------
// Menu item styles of the menu templates.
constexpr USHORT MIS_TEXT = 0x0001;
constexpr USHORT MIS_BITMAP = 0x0002;  // the item shows the bitmap resource with its id
constexpr USHORT MIS_SEPARATOR = 0x0004;
constexpr USHORT MIS_SUBMENU = 0x0010;
// Item attributes.
constexpr USHORT MIA_DISABLED = 0x4000;

// mp1: SHORT item id, SHORT TRUE to search submenus; mp2: SHORT attribute
// mask, SHORT new attributes. Result TRUE when the item was found.
constexpr ULONG MM_SETITEMATTR = 0x01A1;
// mp1 as MM_SETITEMATTR; mp2: SHORT mask. Result: the item's attributes
// within the mask (0 for an unknown item).
constexpr ULONG MM_QUERYITEMATTR = 0x01A2;
// Result: the number of items of the menu (not counting those of submenus).
constexpr ULONG MM_QUERYITEMCOUNT = 0x01A3;
// mp1: SHORT item id, SHORT TRUE to search submenus; mp2: MENUITEM* filled
// with the item (its place in the menu that holds it). Result TRUE when found.
constexpr ULONG MM_QUERYITEM = 0x01A4;
// mp1: SHORT place. Result: the id of the item there, or MIT_ERROR.
constexpr ULONG MM_ITEMIDFROMPOSITION = 0x01A5;
// mp1: SHORT item id, SHORT TRUE to search submenus. Removes the item;
// result: the number of items left in the menu.
constexpr ULONG MM_DELETEITEM = 0x01A6;
constexpr SHORT MIT_ERROR = -1;

struct MENUITEM {
  SHORT iPosition;
  USHORT afStyle;      // MIS_*
  USHORT afAttribute;  // MIA_*
  USHORT id;
  HWND hwndSubMenu;
  ULONG hItem;
};

// The system menu of a dialog with FS_SYSMENU: WinWindowFromID(dialog,
// FID_SYSMENU) gives a menu with the one item SC_SYSMENU, whose pull-down
// holds the window commands; Alt+Space opens it. Its items send
// WM_SYSCOMMAND (mp1: SHORT SC_*) to the dialog.
constexpr USHORT FID_SYSMENU = 0x8002;
constexpr ULONG WM_SYSCOMMAND = 0x0021;
constexpr USHORT SC_SIZE = 0x8000;
constexpr USHORT SC_MOVE = 0x8001;
constexpr USHORT SC_MINIMIZE = 0x8002;
constexpr USHORT SC_MAXIMIZE = 0x8003;
constexpr USHORT SC_CLOSE = 0x8004;
constexpr USHORT SC_SYSMENU = 0x8007;
constexpr USHORT SC_RESTORE = 0x8008;

// Loads menu resource id. With a frame as owner the menu becomes the frame's
// menu bar (id FID_MENU) under its title; a menu that held that place before
// keeps its resource id and is placed by the frame's subclass, if at all. A
// menu of picture items only is a toolbar: one row of picture buttons.
// Commands of the items arrive at the owner as WM_COMMAND (CMDSRC_MENU).
HWND WinLoadMenu(HWND hwndOwner, HMODULE hmod, ULONG id);

// F1 on a highlighted menu item of a frame (greyed items included) asks the
// help instance associated with the frame for the item's panel
// (WinHelpForMenuItem). A hook set here is called instead.
using PFNMENUHELP = void (*)(HWND hwndFrame, USHORT item);
void WinSetMenuHelpHook(PFNMENUHELP hook);

// ---- Painting --------------------------------------------------------------------
// Standard colour indices.
constexpr LONG CLR_BLACK = -1;
constexpr LONG CLR_WHITE = -2;
constexpr LONG CLR_DEFAULT_FG = -3;  // the platform's text colour, the default of a presentation space
constexpr LONG CLR_BLUE = 1;
constexpr LONG CLR_RED = 2;
constexpr LONG CLR_NEUTRAL = 7;
constexpr LONG CLR_DARKGRAY = 8;
constexpr LONG CLR_PALEGRAY = 15;

// Returns a presentation space for painting the window; only valid while the
// window handles WM_PAINT (elsewhere its drawing is discarded).
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* prclPaint);
BOOL WinEndPaint(HPS hps);
// A presentation space on the window outside of painting (measuring, tests);
// what is drawn into it is not shown.
HPS WinGetPS(HWND hwnd);
BOOL WinReleasePS(HPS hps);
BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG color);

// Logical fonts.
constexpr USHORT FACESIZE = 32;
struct FATTRS {
  USHORT usRecordLength;
  USHORT fsSelection;  // FATTR_SEL_*
  LONG lMatch;
  char szFacename[FACESIZE];  // "Times New Roman Italic": family and style words
  USHORT idRegistry;
  USHORT usCodePage;
  LONG lMaxBaselineExt;
  LONG lAveCharWidth;
  USHORT fsType;  // FATTR_TYPE_*
  USHORT fsFontUse;
};
static_assert(sizeof(FATTRS) == 56);

constexpr USHORT FATTR_SEL_ITALIC = 0x0001;
constexpr USHORT FATTR_SEL_BOLD = 0x0020;
constexpr USHORT FATTR_TYPE_KERNING = 0x0004;
constexpr USHORT FATTR_TYPE_ANTIALIASED = 0x0008;

// Results of GpiCreateLogFont.
constexpr LONG GPI_ERROR = 0;
constexpr LONG FONT_DEFAULT = 1;  // no face matched: the default font was taken
constexpr LONG FONT_MATCH = 2;
constexpr LONG LCID_DEFAULT = 0;

// Font matching: a face installed under its family name matches; "Times New
// Roman" and "Tms Rmn" are matched by Liberation Serif, "Helv", "Helvetica"
// and "Arial" by Liberation Sans, "Courier" by Liberation Mono. The words
// "Italic" and "Bold" at the end of the face name select the style. Any
// other face gives the default font (FONT_DEFAULT) in the style asked for;
// the code page does not change the answer. lcid 1 to 254.
LONG GpiCreateLogFont(HPS hps, PCSZ name, LONG lcid, const FATTRS* pfat);
BOOL GpiSetCharSet(HPS hps, LONG lcid);  // LCID_DEFAULT: the default font
BOOL GpiDeleteSetId(HPS hps, LONG lcid);
// The character box of the selected outline font, in pixels (16.16).
BOOL GpiSetCharBox(HPS hps, const SIZEF* psizf);
BOOL GpiQueryCharBox(HPS hps, SIZEF* psizf);

// Text box points, relative to the start point on the base line.
constexpr LONG TXTBOX_TOPLEFT = 0;
constexpr LONG TXTBOX_BOTTOMLEFT = 1;
constexpr LONG TXTBOX_TOPRIGHT = 2;
constexpr LONG TXTBOX_BOTTOMRIGHT = 3;
constexpr LONG TXTBOX_CONCAT = 4;  // where the next character would start
constexpr LONG TXTBOX_COUNT = 5;
BOOL GpiQueryTextBox(HPS hps, LONG cchString, PCSZ text, LONG count, POINTL* aptl);
// Draws the text with its base line starting at the point, in the current
// colour and font; inside a path it adds the glyph outlines to the path.
LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG cchString, PCSZ text);
BOOL GpiSetColor(HPS hps, LONG color);

BOOL GpiBeginPath(HPS hps, LONG idPath);
BOOL GpiEndPath(HPS hps);
// Strokes the path with the current colour and line width, then discards it.
LONG GpiOutlinePath(HPS hps, LONG idPath, LONG options);
constexpr FIXED LINEWIDTH_NORMAL = MAKEFIXED(1, 0);
BOOL GpiSetLineWidth(HPS hps, FIXED width);

// The device behind a presentation space and its capabilities.
constexpr LONG CAPS_WIDTH = 0;
constexpr LONG CAPS_HEIGHT = 1;
constexpr LONG CAPS_HORIZONTAL_FONT_RES = 2;  // dots per inch
constexpr LONG CAPS_VERTICAL_FONT_RES = 3;
HDC GpiQueryDevice(HPS hps);
BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values);

// Page and device coordinates are the same pixels here.
constexpr LONG CVTC_PAGE = 2;
constexpr LONG CVTC_DEVICE = 4;
BOOL GpiConvert(HPS hps, LONG src, LONG target, LONG count, POINTL* aptl);
