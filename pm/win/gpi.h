// Painting of the platform layer: presentation spaces on a client window,
// colours, logical fonts with their character box, text and paths. y counts
// upward from the lower left of the window. Plain declarations, nothing of the
// toolkit.
#pragma once

#include "pm/win/pmwin.h"

using HPS = ULONG;
using HDC = ULONG;
using FIXED = LONG;  // 16.16 fixed point

constexpr FIXED MAKEFIXED(int whole, unsigned fraction) {
  return static_cast<FIXED>(static_cast<ULONG>(whole) << 16 | (fraction & 0xFFFF));
}

struct SIZEF {
  FIXED cx, cy;
};

// Sent to a client window after WinBeginPaint's window was invalidated.
constexpr ULONG WM_PAINT = 0x0023;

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

// ---- Lines and boxes ----------------------------------------------------------
// A presentation space has a current position, (0, 0) when it is made.
BOOL GpiMove(HPS hps, const POINTL* pptl);
// A line in the current colour and line width from the current position to
// the point (both ends drawn), which becomes the current position.
LONG GpiLine(HPS hps, const POINTL* pptl);
// The box between the current position and the opposite corner, drawn in
// the current colour: filled (DRO_FILL), outlined in the line width
// (DRO_OUTLINE) or both. As with WinFillRect, the corner with the larger
// coordinates lies just outside: from (0, 0) to (4, 3) covers 4 x 3 pixels.
// Rounded corners (hRound, vRound) are not offered; pass 0.
constexpr LONG DRO_FILL = 1;
constexpr LONG DRO_OUTLINE = 2;
constexpr LONG DRO_OUTLINEFILL = 3;
LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlCorner, LONG hRound, LONG vRound);

// Colours as RGB values: after GpiCreateLogColorTable with LCOLF_RGB, the
// colours given to GpiSetColor and WinFillRect on this presentation space
// are 0xRRGGBB values; the negative standard indices (CLR_BLACK, CLR_WHITE,
// CLR_DEFAULT_FG) keep their meaning. LCOLF_DEFAULT goes back to the
// standard indices. Tables of one's own (count, table) are not offered.
constexpr ULONG LCOL_RESET = 0x0001;
constexpr LONG LCOLF_DEFAULT = 0;
constexpr LONG LCOLF_RGB = 3;
BOOL GpiCreateLogColorTable(HPS hps, ULONG options, LONG format, LONG start, LONG count, const LONG* table);

// ---- Controls the dialog paints (CtlKind::OwnerDraw) ------------------------
// Sent to the dialog when such a control needs painting, and when its image
// is taken (WinSaveWindowImage). mp1: SHORT the control's id; mp2: the
// OWNERITEM. Return TRUE when painted; otherwise the control shows the
// dialog's background.
constexpr ULONG WM_DRAWITEM = 0x0037;
struct OWNERITEM {
  HWND hwnd;      // the control
  HPS hps;        // a presentation space on it, valid while the message is handled
  RECTL rclItem;  // the control in its own pixels: 0, 0, width, height
};
