// Inside the main-window services: what pmframe.cpp, pmgpi.cpp and the test
// driver share.
#pragma once

#include <functional>
#include <string>

#include "pm/pmframe.h"

class QPainter;
class QWidget;

namespace pm {

// One drawing operation of a presentation space, as the test driver logs it.
struct GpiRecord {
  enum Kind { Text, PathText, OutlinePath, FillRect } kind;
  LONG x, y;     // text: start point; fill: lower left
  LONG colour;   // colour index in effect
  FIXED lineWidth;
  std::string text;    // code page 850
  std::string family;  // font family (UTF-8), for text
  double pixelSize;    // font em height, for text
};

struct FontRequest {
  LONG lcid;
  FATTRS attrs;
  LONG result;
};

struct FrameHooks {
  std::function<void(const GpiRecord&)> drawn;
  std::function<void(const FontRequest&)> font;
  int screenWidth = 0, screenHeight = 0;  // non-zero: the screen size WinQuerySysValue reports
};
FrameHooks& FrameTestHooks();

// The painter of a client window while it handles WM_PAINT; nullptr else.
QPainter* ClientPainter(HWND hwnd);

// The system menu of a dialog with FS_SYSMENU, made when it is first asked
// for; 0 for other windows.
HWND SystemMenuOf(HWND dlg);

// Qt's colour of a colour index; false for an unknown index.
bool ColourOfIndex(LONG index, unsigned* rgb);

}  // namespace pm
