// Menu, accelerator and bitmap resources: tables the layer finds by id, as
// it finds dialog templates. Texts are program text (code page 850); in an
// item text '~' marks the mnemonic and a tab separates the shortcut text,
// which is shown right-aligned.
#pragma once

#include <cstddef>

#include "pm/pmwin.h"

struct MenuItemTemplate {
  USHORT id;
  USHORT style;                  // MIS_*
  const char* text;              // nullptr for separators and pictures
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

// The program's resources (resources/).
const MenuTemplate* ResourceMenu(ULONG id);
const AccelTable* ResourceAccelTable(ULONG id);
const BitmapResource* ResourceBitmap(ULONG id);  // also the icon
