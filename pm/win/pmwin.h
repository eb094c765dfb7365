// Window services of the platform layer: window handles, messages, dialogs
// built from templates, their controls, message boxes. The program's dialog
// procedures are written against these names; how the windows are drawn is
// the layer's business (pm/win/*.cpp), and nothing here needs the toolkit.
//
// All texts passed in and out are program text, code page 850. A '~' in the
// text of a button, check box, radio button, group box or static text marks
// the mnemonic letter, which shows underlined.
#pragma once

#include <cstdint>

#include "pm/base/os2def.h"

using PCH = char*;
using PSHORT = SHORT*;
using HWND = ULONG;
using HAB = ULONG;
using MPARAM = void*;
using MRESULT = void*;
using PFNWP = MRESULT (*)(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

constexpr HWND NULLHANDLE = 0;
constexpr HWND HWND_DESKTOP = 1;

struct POINTL {
  LONG x, y;
};
struct RECTL {
  LONG xLeft, yBottom, xRight, yTop;
};

// ---- Message parameters ----------------------------------------------------
// A parameter is pointer-sized; the 16-bit halves are the low and high words
// of its lower 32 bits. The extractors return unsigned values: cast to SHORT
// where a signed result (LIT_NONE, -1) is possible.
constexpr MPARAM MPVOID = nullptr;
constexpr MRESULT MRVOID = nullptr;

inline MPARAM MPFROMP(const void* p) { return const_cast<void*>(p); }
inline MPARAM MPFROMHWND(HWND h) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(h)); }
inline MPARAM MPFROMLONG(ULONG l) { return reinterpret_cast<MPARAM>(static_cast<std::uintptr_t>(l)); }
inline MPARAM MPFROMSHORT(SHORT s) { return MPFROMLONG(static_cast<USHORT>(s)); }
inline MPARAM MPFROM2SHORT(SHORT lo, SHORT hi) {
  return MPFROMLONG(static_cast<ULONG>(static_cast<USHORT>(lo)) | (static_cast<ULONG>(static_cast<USHORT>(hi)) << 16));
}
// Low word, then two bytes in the high word (WM_CHAR: flags, repeat, scan code).
inline MPARAM MPFROMSH2CH(SHORT s, UCHAR c1, UCHAR c2) {
  return MPFROMLONG(static_cast<ULONG>(static_cast<USHORT>(s)) | (static_cast<ULONG>(c1) << 16) |
                    (static_cast<ULONG>(c2) << 24));
}
inline void* PVOIDFROMMP(MPARAM mp) { return mp; }
inline HWND HWNDFROMMP(MPARAM mp) { return static_cast<HWND>(reinterpret_cast<std::uintptr_t>(mp)); }
inline ULONG LONGFROMMP(MPARAM mp) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mp)); }
inline USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp)); }
inline USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>(LONGFROMMP(mp) >> 16); }
inline UCHAR CHAR3FROMMP(MPARAM mp) { return static_cast<UCHAR>(LONGFROMMP(mp) >> 16); }
inline UCHAR CHAR4FROMMP(MPARAM mp) { return static_cast<UCHAR>(LONGFROMMP(mp) >> 24); }

// Results. A signed short result is sign-extended, so LONGFROMMR of
// MRFROMSHORT(-1) is 0xFFFFFFFF.
inline MRESULT MRFROMP(const void* p) { return const_cast<void*>(p); }
inline MRESULT MRFROMLONG(ULONG l) { return reinterpret_cast<MRESULT>(static_cast<std::uintptr_t>(l)); }
inline MRESULT MRFROMSHORT(SHORT s) { return MRFROMLONG(static_cast<ULONG>(static_cast<LONG>(s))); }
inline MRESULT MRFROM2SHORT(SHORT lo, SHORT hi) { return MPFROM2SHORT(lo, hi); }
inline ULONG LONGFROMMR(MRESULT mr) { return static_cast<ULONG>(reinterpret_cast<std::uintptr_t>(mr)); }
inline USHORT SHORT1FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr)); }
inline USHORT SHORT2FROMMR(MRESULT mr) { return static_cast<USHORT>(LONGFROMMR(mr) >> 16); }

// ---- Messages ----------------------------------------------------------------
constexpr ULONG WM_NULL = 0x0000;
constexpr ULONG WM_CREATE = 0x0001;
constexpr ULONG WM_DESTROY = 0x0002;
constexpr ULONG WM_CLOSE = 0x0003;
constexpr ULONG WM_QUIT = 0x0004;
// mp1: SHORT command id; mp2: SHORT source (CMDSRC_*), SHORT TRUE when the
// pointer caused it.
constexpr ULONG WM_COMMAND = 0x0010;
// mp1: SHORT id of the control (or of the focus window for F1); mp2 as WM_COMMAND.
constexpr ULONG WM_HELP = 0x0011;
// mp1: SHORT control id, SHORT notification code; mp2: see the codes below.
constexpr ULONG WM_CONTROL = 0x0012;
// mp1: focus window suggestion (0); mp2: creation parameters of WinDlgBox/WinLoadDlg.
// Return TRUE when the procedure has set the focus itself.
constexpr ULONG WM_INITDLG = 0x0013;
// mp1: SHORT flags (KC_*), CHAR repeat count, CHAR scan code;
// mp2: SHORT character (code page 850), SHORT virtual key (VK_*).
constexpr ULONG WM_CHAR = 0x0014;
// A click with mouse button 2 on the dialog itself. The number is also the
// notification a list box sends for that click.
constexpr ULONG WM_BUTTON2CLICK = 1046;
// The program's own messages start here (status text: WM_USER + 2 = 4098).
constexpr ULONG WM_USER = 0x1000;

// Command sources (low word of mp2 of WM_COMMAND and WM_HELP).
constexpr USHORT CMDSRC_PUSHBUTTON = 1;
constexpr USHORT CMDSRC_MENU = 2;
constexpr USHORT CMDSRC_ACCELERATOR = 3;
constexpr USHORT CMDSRC_OTHER = 4;

// Standard command ids of dialogs; Esc sends DID_CANCEL.
constexpr USHORT DID_OK = 1;
constexpr USHORT DID_CANCEL = 2;
constexpr USHORT DID_ERROR = 0xFFFF;

// WM_CHAR flags.
constexpr USHORT KC_CHAR = 0x0001;
constexpr USHORT KC_VIRTUALKEY = 0x0002;
constexpr USHORT KC_SCANCODE = 0x0004;
constexpr USHORT KC_SHIFT = 0x0008;
constexpr USHORT KC_CTRL = 0x0010;
constexpr USHORT KC_ALT = 0x0020;
constexpr USHORT KC_KEYUP = 0x0040;
constexpr USHORT KC_PREVDOWN = 0x0080;

// Virtual keys.
constexpr USHORT VK_BACKSPACE = 0x01;
constexpr USHORT VK_TAB = 0x02;
constexpr USHORT VK_BACKTAB = 0x03;
constexpr USHORT VK_NEWLINE = 0x04;  // the main Return key
constexpr USHORT VK_ENTER = 0x05;    // Enter on the numeric pad
constexpr USHORT VK_ESC = 0x06;
constexpr USHORT VK_SPACE = 0x07;
constexpr USHORT VK_PAGEUP = 0x08;
constexpr USHORT VK_PAGEDOWN = 0x09;
constexpr USHORT VK_END = 0x0A;
constexpr USHORT VK_HOME = 0x0B;
constexpr USHORT VK_LEFT = 0x0C;
constexpr USHORT VK_UP = 0x0D;
constexpr USHORT VK_RIGHT = 0x0E;
constexpr USHORT VK_DOWN = 0x0F;
constexpr USHORT VK_INSERT = 0x10;
constexpr USHORT VK_DELETE = 0x11;
constexpr USHORT VK_SHIFT = 0x12;
constexpr USHORT VK_CTRL = 0x13;
constexpr USHORT VK_ALT = 0x14;
constexpr USHORT VK_F1 = 0x20;  // F2 to F12 follow
constexpr USHORT VK_F2 = 0x21;
constexpr USHORT VK_F3 = 0x22;
constexpr USHORT VK_F4 = 0x23;
constexpr USHORT VK_F5 = 0x24;
constexpr USHORT VK_F6 = 0x25;
constexpr USHORT VK_F10 = 0x29;
constexpr USHORT VK_F12 = 0x2B;

// ---- Window styles -----------------------------------------------------------
constexpr ULONG WS_VISIBLE = 0x80000000;
constexpr ULONG WS_DISABLED = 0x40000000;
// Starts a group: a group runs from here to the control before the next
// WS_GROUP control. Auto radio buttons exclude each other within a group.
constexpr ULONG WS_GROUP = 0x00010000;
constexpr ULONG WS_TABSTOP = 0x00020000;

// Dialog frame styles.
constexpr ULONG FS_DLGBORDER = 0x0001;
constexpr ULONG FS_TITLEBAR = 0x0002;
constexpr ULONG FS_SYSMENU = 0x0004;

// Static text alignment.
constexpr ULONG DT_LEFT = 0x0000;
constexpr ULONG DT_CENTER = 0x0001;
constexpr ULONG DT_RIGHT = 0x0002;
constexpr ULONG DT_TOP = 0x0000;
constexpr ULONG DT_VCENTER = 0x0004;
constexpr ULONG DT_BOTTOM = 0x0008;
constexpr ULONG DT_WORDBREAK = 0x0010;

// Push buttons.
constexpr ULONG BS_DEFAULT = 0x0001;         // pressed by Enter
constexpr ULONG BS_HELP = 0x0002;            // raises WM_HELP instead of WM_COMMAND
constexpr ULONG BS_NOPOINTERFOCUS = 0x0004;  // a mouse click leaves the focus where it is

// Entry fields.
constexpr ULONG ES_LEFT = 0x0000;
constexpr ULONG ES_CENTER = 0x0001;
constexpr ULONG ES_RIGHT = 0x0002;
constexpr ULONG ES_READONLY = 0x0004;
constexpr ULONG ES_MARGIN = 0x0008;  // draws a border

// List boxes.
constexpr ULONG LS_MULTIPLESEL = 0x0001;
constexpr ULONG LS_EXTENDEDSEL = 0x0002;
constexpr ULONG LS_HORZSCROLL = 0x0004;

// Sliders.
constexpr ULONG SLS_SNAPTOINCREMENT = 0x0001;
constexpr ULONG SLS_BUTTONSRIGHT = 0x0002;
constexpr ULONG SLS_RIBBONSTRIP = 0x0004;

// ---- Control messages and notifications ---------------------------------------
// Entry field. EM_SETTEXTLIMIT mp1: SHORT limit (characters). A field takes
// 32 characters until told otherwise (or its template says so).
constexpr ULONG EM_SETTEXTLIMIT = 0x0140;
constexpr ULONG EM_SETREADONLY = 0x0141;    // mp1: BOOL
constexpr ULONG EM_QUERYREADONLY = 0x0142;  // result BOOL
constexpr ULONG EM_QUERYCHANGED = 0x0143;   // TRUE when changed since the last query
constexpr ULONG EM_SETSEL = 0x0144;         // mp1: SHORT first, SHORT last (exclusive)
// Notifications (WM_CONTROL, mp2 = the field's window).
constexpr USHORT EN_SETFOCUS = 0x0001;
constexpr USHORT EN_KILLFOCUS = 0x0002;
constexpr USHORT EN_CHANGE = 0x0004;

// Buttons. BM_SETCHECK mp1: SHORT 1/0, result the previous state.
constexpr ULONG BM_CLICK = 0x0120;
constexpr ULONG BM_QUERYCHECK = 0x0121;
constexpr ULONG BM_SETCHECK = 0x0122;
// Sent to any control of a group: the checked button's place in the group,
// counted from 0 at the group's first control; -1 when none is checked.
constexpr ULONG BM_QUERYCHECKINDEX = 0x0123;
constexpr ULONG BM_SETDEFAULT = 0x0124;
// Notification (WM_CONTROL, mp2 = the button's window).
constexpr USHORT BN_CLICKED = 1;

// List boxes and drop-down lists.
constexpr SHORT LIT_END = -1;    // LM_INSERTITEM: append
constexpr SHORT LIT_NONE = -1;   // no item; LM_SELECTITEM with FALSE: deselect all
constexpr SHORT LIT_FIRST = -1;  // LM_QUERYSELECTION: search from the start
// mp1: SHORT index or LIT_END; mp2: text. Result: the item's index.
constexpr ULONG LM_INSERTITEM = 0x0160;
// mp1: SHORT index. Result: number of items left.
constexpr ULONG LM_DELETEITEM = 0x0161;
constexpr ULONG LM_DELETEALL = 0x0162;
constexpr ULONG LM_QUERYITEMCOUNT = 0x0163;
// mp1: SHORT index or LIT_NONE; mp2: BOOL select.
constexpr ULONG LM_SELECTITEM = 0x0164;
// mp1: SHORT LIT_FIRST or an index; result: the next selected index after
// it, or LIT_NONE.
constexpr ULONG LM_QUERYSELECTION = 0x0165;
// mp1: SHORT index, SHORT buffer size; mp2: buffer. Result: length copied.
constexpr ULONG LM_QUERYITEMTEXT = 0x0166;
constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
constexpr ULONG LM_SETTOPINDEX = 0x0168;
// Notifications (WM_CONTROL, mp2 = the list's window).
// LN_SELECT: the user changed the marks, or rows deleted by LM_DELETEITEM or
// LM_DELETEALL took marks away or moved them (once for deletions sent one
// after another). Marks set with LM_SELECTITEM are not reported.
constexpr USHORT LN_SELECT = 1;
constexpr USHORT LN_SETFOCUS = 2;
constexpr USHORT LN_KILLFOCUS = 3;
constexpr USHORT LN_ENTER = 5;  // Enter or a double click
// A click with mouse button 2 on a list box reports WM_BUTTON2CLICK (1046).
constexpr USHORT CBN_LBSELECT = 2;  // drop-down list: an item was chosen

// Slider: as many increments as its template gives, positions 0 to
// increments - 1.
// SLM_SETSLIDERINFO mp1: SHORT SMA_SLIDERARMPOSITION, SHORT SMA_RANGEVALUE or
// SMA_INCREMENTVALUE; mp2: SHORT position. Both forms take the position as
// the increment number.
constexpr ULONG SLM_SETSLIDERINFO = 0x0180;
constexpr ULONG SLM_QUERYSLIDERINFO = 0x0181;  // result: the arm position
constexpr USHORT SMA_SLIDERARMPOSITION = 1;
constexpr USHORT SMA_RANGEVALUE = 0;
constexpr USHORT SMA_INCREMENTVALUE = 1;
// Notifications (WM_CONTROL, mp2: position in the low 16 bits).
constexpr USHORT SLN_CHANGE = 1;
constexpr USHORT SLN_SLIDERTRACK = 2;

// ---- Message boxes ---------------------------------------------------------------
constexpr ULONG MB_OK = 0x0000;
constexpr ULONG MB_OKCANCEL = 0x0001;
constexpr ULONG MB_YESNO = 0x0004;
constexpr ULONG MB_QUERY = 0x0010;
constexpr ULONG MB_WARNING = 0x0020;
constexpr ULONG MB_INFORMATION = 0x0030;
constexpr ULONG MB_ERROR = 0x0040;
constexpr ULONG MB_MOVEABLE = 0x4000;

constexpr ULONG MBID_OK = 1;
constexpr ULONG MBID_CANCEL = 2;
constexpr ULONG MBID_YES = 6;
constexpr ULONG MBID_NO = 7;
constexpr ULONG MBID_ERROR = 0xFFFF;

// ---- Window words ---------------------------------------------------------------
constexpr LONG QWS_ID = -1;

// ---- Services ---------------------------------------------------------------------
// Starts the window system for this process (once; later calls return the
// same anchor). Qt's own dialogs speak German.
HAB WinInitialize(ULONG options);
// Waits for the threads that DosCreateThread started (print jobs finish
// their documents), then ends the window system; posts answer FALSE from
// then on.
BOOL WinTerminate(HAB hab);

// Calls the window's procedure at once (user-interface thread only).
// A message to window 0 or an unknown window returns 0.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Queues the message for the user-interface thread; safe from any thread,
// also while the window system ends. FALSE for window 0 and after
// WinTerminate. The window is looked up when the message is handled; a
// pointer passed along must stay valid until then.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG id, ULONG msg, MPARAM mp1, MPARAM mp2);

// Default handling of dialog messages:
// - WM_COMMAND dismisses the dialog with the command id as result (so the
//   DID_CANCEL that Esc sends ends it);
// - WM_CHAR: Enter presses the focused push button or else the default
//   button, Esc sends WM_COMMAND DID_CANCEL, F1 sends WM_HELP; other keys go
//   on to the owner window;
// - WM_CLOSE sends WM_COMMAND DID_CANCEL;
// - everything else returns 0.
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Replaces a window's procedure; returns the previous one.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP proc);

HWND WinWindowFromID(HWND hwndParent, ULONG id);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);  // QWS_ID: the window's id
HWND WinQueryWindow(HWND hwnd, LONG cmd);            // QW_OWNER, QW_PARENT
constexpr LONG QW_PARENT = 5;
constexpr LONG QW_OWNER = 6;

// Copies the text, cut to cchBuffer - 1 characters and NUL-terminated.
// Returns the length copied.
LONG WinQueryWindowText(HWND hwnd, LONG cchBuffer, PCH buffer);
ULONG WinQueryDlgItemText(HWND hwndDlg, ULONG id, LONG cchBuffer, PSZ buffer);
LONG WinQueryWindowTextLength(HWND hwnd);
BOOL WinSetWindowText(HWND hwnd, PCSZ text);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG id, PCSZ text);
// Shows the number in decimal (signed or unsigned).
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG id, USHORT value, BOOL fSigned);
// Reads a decimal number (blanks around it allowed); FALSE when the text is
// no number in range, *result is then unchanged.
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG id, PSHORT result, BOOL fSigned);

BOOL WinEnableWindow(HWND hwnd, BOOL enable);
BOOL WinIsWindowEnabled(HWND hwnd);
// FALSE holds the window's redrawing and makes it count as not visible,
// without hiding it; TRUE draws it again.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetFocus(HWND hwndDesktop, HWND hwnd);
HWND WinQueryFocus(HWND hwndDesktop);
BOOL WinIsWindow(HAB hab, HWND hwnd);
// The window's rectangle in its own coordinates: 0, 0, width, height.
BOOL WinQueryWindowRect(HWND hwnd, RECTL* prcl);

// Dialogs, built from the dialog template (RT_DIALOG) of that id among the
// bound resources (pm/base/dosres.h).
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP proc, HMODULE hmod, ULONG id, PVOID createParams);
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP proc, HMODULE hmod, ULONG id, PVOID createParams);
// Runs the modal loop until WinDismissDlg; returns its value.
ULONG WinProcessDlg(HWND hwndDlg);
BOOL WinDismissDlg(HWND hwndDlg, ULONG result);
BOOL WinDestroyWindow(HWND hwnd);

// A modal message box. Owner 0 (or the desktop) means no owner.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ text, PCSZ title, ULONG id, ULONG style);

// Draws the window with its controls into a PNG file (for looking at
// dialogs without a display, and the chart of the learning progress). The
// file is replaced as DosReplaceFile replaces one: a failure leaves an old
// file of that name whole.
BOOL WinSaveWindowImage(HWND hwnd, PCSZ pngPath);

// The status line handler reports here every text it shows; the test driver
// keeps a log of them.
void WinNoteStatusText(PCSZ text);
