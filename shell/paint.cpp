/*
 * Paints the client area and its banner. Paint_Client_Window fills the background and hands the
 * size to PaintClient, which selects an outline font, scales it and draws the text in layers from
 * back to front. The font has to be created and selected before it is scaled and measured, because
 * the centring uses the measured box.
 */
#include "shell/paint.h"

#include <cstring>

namespace {
SHORT cxClient = 0;
SHORT cyClient = 0;
}  // namespace

void Paint_Client_Window(HWND hwnd) {
  RECTL rect;
  WinQueryWindowRect(hwnd, &rect);
  cxClient = static_cast<SHORT>(rect.xRight - rect.xLeft);
  cyClient = static_cast<SHORT>(rect.yTop - rect.yBottom);
  const HPS hps = WinBeginPaint(hwnd, 0, nullptr);
  WinFillRect(hps, &rect, CLR_PALEGRAY);
  PaintClient(hps, cxClient, cyClient);
  WinEndPaint(hps);
}

void PaintClient(HPS hps, SHORT width, SHORT height) {
  static const char szText[] = "Lexitorium";
  constexpr LONG kLen = sizeof szText - 1;

  CreateOutlineFont(hps, 1, "Times New Roman Italic", 0, 0);
  GpiSetCharSet(hps, 1);
  ScaleOutlineFont(hps, 800, 800);

  POINTL box[TXTBOX_COUNT];
  GpiQueryTextBox(hps, kLen, szText, TXTBOX_COUNT, box);
  // Centre the width, and the height from descent to ascent.
  POINTL ptl;
  ptl.x = (width - box[TXTBOX_CONCAT].x) / 2;
  // The bottom value is negative below the baseline. With height 400, top 100 and bottom -20 the
  // baseline is at 160, so the text spans 140 to 260 around the centre, 200.
  ptl.y = (height - box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y) / 2;

  // The extrusion, in the presentation space's own colour.
  for (int i = 0; i < 16; ++i) {
    GpiCharStringAt(hps, &ptl, kLen, szText);
    ptl.x -= 1;
    ptl.y += 1;
  }
  GpiSetColor(hps, CLR_DARKGRAY);
  GpiCharStringAt(hps, &ptl, kLen, szText);

  // Text drawn inside a path is only recorded. GpiOutlinePath then strokes the recorded shapes,
  // which works because the font is an outline font.
  GpiBeginPath(hps, 1);
  GpiCharStringAt(hps, &ptl, kLen, szText);
  GpiEndPath(hps);
  GpiSetColor(hps, CLR_NEUTRAL);
  GpiSetLineWidth(hps, LINEWIDTH_NORMAL);
  GpiOutlinePath(hps, 1, 0);

  // A font set in use cannot be deleted, so the default set is selected first.
  GpiSetCharSet(hps, LCID_DEFAULT);
  GpiDeleteSetId(hps, 1);
}

LONG CreateOutlineFont(HPS hps, LONG lcid, PCSZ szFacename, USHORT fsAttributes, USHORT usCodePage) {
  FATTRS fat{};
  fat.usRecordLength = sizeof(FATTRS);
  fat.fsSelection = fsAttributes;
  fat.lMatch = 0;
  // At most FACESIZE - 1 bytes are copied into the zeroed structure, so the name stays terminated.
  std::strncpy(fat.szFacename, szFacename ? szFacename : "", FACESIZE - 1);
  fat.idRegistry = 0;
  fat.usCodePage = usCodePage;
  fat.lMaxBaselineExt = 0;
  fat.lAveCharWidth = 0;
  fat.fsType = 12;
  fat.fsFontUse = 0;

  LONG result = GpiCreateLogFont(hps, nullptr, lcid, &fat);
  if (result == FONT_DEFAULT && usCodePage == 0) {
    fat.usCodePage = 65400;
    result = GpiCreateLogFont(hps, nullptr, lcid, &fat);
  }
  return result;
}

void ScaleOutlineFont(HPS hps, LONG iPointSize, LONG iPointWidth) {
  LONG xRes = 0, yRes = 0;
  const HDC hdc = GpiQueryDevice(hps);
  DevQueryCaps(hdc, CAPS_HORIZONTAL_FONT_RES, 1, &xRes);
  DevQueryCaps(hdc, CAPS_VERTICAL_FONT_RES, 1, &yRes);
  if (iPointWidth == 0) iPointWidth = iPointSize;

  // Sixteenths of a device unit, rounded to the nearest.
  POINTL ptl[2] = {{0, 0}, {(16 * xRes * iPointWidth + 360) / 720, (16 * yRes * iPointSize + 360) / 720}};
  // Two points are converted and subtracted, so a shifted origin cancels out. At 96 dots per inch,
  // size 800 gives 1707 sixteenths; times 4096 that is about 106.7 in the 16.16 fixed-point form
  // of SIZEF.
  GpiConvert(hps, CVTC_DEVICE, CVTC_PAGE, 2, ptl);

  SIZEF box;
  box.cx = 4096 * (ptl[1].x - ptl[0].x);
  box.cy = 4096 * (ptl[1].y - ptl[0].y);
  GpiSetCharBox(hps, &box);
}
