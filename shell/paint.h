// The client area: pale grey with the banner "Lexitorium" in 80-point italic
// serif, a dark grey face with a black outline over sixteen stacked copies
// that run diagonally down to the right.
#pragma once

#include "pm/win/gpi.h"

// WM_PAINT of the client window hwnd: the whole client in pale grey, then
// the banner.
void Paint_Client_Window(HWND hwnd);

// Draws the banner into the presentation space of a client area of the
// given size; its face lies 16 pixels up and left of the centre. The caller
// has filled the background already.
void PaintClient(HPS hps, SHORT cxClient, SHORT cyClient);

// Creates logical font lcid from a face name, selection flags and code page;
// when no face matched (FONT_DEFAULT) and the code page was 0, asks again
// with code page 65400. Returns the last match result (0 error, 1 default
// font, 2 match).
LONG CreateOutlineFont(HPS hps, LONG lcid, PCSZ szFacename, USHORT fsAttributes, USHORT usCodePage);

// Sets the character box for a size and width in tenths of a point (width 0:
// the same as the size) at the device's font resolution.
void ScaleOutlineFont(HPS hps, LONG iPointSize, LONG iPointWidth);
