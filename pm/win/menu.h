// Menus of the platform layer: menu bars, pull-downs, toolbars (menus of
// picture items) and the system menu of a dialog, from the menu resources of
// pm/win/pmres.h. Plain declarations, nothing of the toolkit.
#pragma once

#include "pm/win/pmwin.h"

// Sent to the frame (and passed on to the client) when a pull-down menu is
// about to open. mp1: SHORT id of the pull-down (the id of its item in the
// menu bar); mp2: the pull-down's menu window.
constexpr ULONG WM_INITMENU = 0x0031;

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
