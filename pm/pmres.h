// Dialog templates: one table per dialog, controls in template order (which
// is the tab order). Positions and sizes are dialog units with the origin at
// the lower left of the dialog's client area; the layer turns them into
// pixels from the dialog font. Texts are program text (code page 850).
#pragma once

#include <cstddef>

#include "pm/pmwin.h"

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
  Slider,    // 100 increments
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
};

struct DlgTemplate {
  USHORT id;
  const char* title;
  ULONG style;  // FS_*
  SHORT cx, cy;
  const DlgControl* controls;
  std::size_t count;
};

// The program's templates (resources/), in id order.
const DlgTemplate* const* ResourceDlgTemplates(std::size_t* count);

// Adds a template that the layer finds by its id before the program's own
// (tests use small templates of their own). The table must outlive its use.
void WinRegisterDlgTemplate(const DlgTemplate* tmpl);
void WinUnregisterDlgTemplate(const DlgTemplate* tmpl);
const DlgTemplate* WinFindDlgTemplate(ULONG id);
