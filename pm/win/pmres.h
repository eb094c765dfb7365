// The forms of the window services' resources, which the program's
// resources/ fill and bind with DosBindResources: dialog templates (RT_DIALOG),
// menus (RT_MENU), accelerator tables (RT_ACCELTABLE) and pictures
// (RT_BITMAP). Texts are program text (code page 850).
#pragma once

#include <cstddef>

#include "pm/base/dosres.h"
#include "pm/win/pmwin.h"

// ---- Dialog templates ------------------------------------------------------------
// One table per dialog, controls in template order (which is the tab order).
// Positions and sizes are dialog units with the origin at the lower left of
// the dialog's client area; the layer turns them into pixels from the dialog
// font.

enum class CtlKind : unsigned char {
  StaticText,
  FilledRect,  // a rectangle filled with the foreground colour
  Frame,       // a rectangle outline in the foreground colour
  GroupBox,
  EntryField,
  PushButton,
  CheckBox,     // auto check box
  RadioButton,  // auto radio button
  ListBox,
  DropDown,  // drop-down list
  Slider,    // as many arm positions as the template's increments
  // A rectangle that the dialog procedure paints: whenever it needs
  // painting, the dialog receives WM_DRAWITEM (pm/win/gpi.h). Its text is
  // what screen readers name it by.
  OwnerDraw,
};

// Colours are 0xRRGGBB; CLR_DEFAULT keeps the standard colour.
constexpr ULONG CLR_DEFAULT = 0xFFFFFFFF;
constexpr ULONG RGB(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

struct DlgControl {
  CtlKind kind;
  USHORT id;
  const char* text;  // nullptr for none
  SHORT x, y, cx, cy;
  ULONG style;
  const char* font = nullptr;  // "18.Tms Rmn", "9.Courier"; nullptr: the dialog font
  ULONG fg = CLR_DEFAULT;      // text or fill colour
  ULONG bg = CLR_DEFAULT;      // background colour
  USHORT textLimit = 0;        // entry fields: 0 for the standard 32 characters
  USHORT increments = 0;       // sliders: the arm's positions are 0 to increments - 1
};

struct DlgTemplate {
  USHORT id;
  const char* title;
  ULONG style;  // FS_*
  SHORT cx, cy;
  const DlgControl* controls;
  std::size_t count;
};

// ---- Menus, accelerators, pictures ---------------------------------------------
// In an item text '~' marks the mnemonic and a tab separates the shortcut
// text, which is shown right-aligned.
struct MenuItemTemplate {
  USHORT id;
  USHORT style;                   // MIS_*
  const char* text;               // nullptr for separators and pictures
  const MenuItemTemplate* items;  // the pull-down of a MIS_SUBMENU item
  std::size_t count;
};

struct MenuTemplate {
  USHORT id;
  const MenuItemTemplate* items;
  std::size_t count;
};

// Accelerator flags.
constexpr USHORT AF_CHAR = 0x0001;        // key is a character, matched without regard to case
constexpr USHORT AF_VIRTUALKEY = 0x0002;  // key is a VK_* code
constexpr USHORT AF_SHIFT = 0x0008;
constexpr USHORT AF_CONTROL = 0x0010;
constexpr USHORT AF_ALT = 0x0020;

struct AccelEntry {
  USHORT fs;   // AF_*; the modifiers must be exactly these
  USHORT key;  // character or VK_*
  USHORT cmd;  // sent as WM_COMMAND with CMDSRC_ACCELERATOR
};

struct AccelTable {
  USHORT id;
  const AccelEntry* entries;
  std::size_t count;
};

// A picture of up to 16 colours: one palette index per pixel, rows from
// the top.
struct BitmapResource {
  USHORT id;
  int width, height;
  const ULONG* palette;  // 16 colours 0xRRGGBB
  const unsigned char* pixels;
};
