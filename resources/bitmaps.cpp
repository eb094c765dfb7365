// The ten toolbar pictures and the program icon: 32 x 32 pixels in the 16
// standard colours, drawn once from simple shapes when first asked for.
#include <array>
#include <cstdlib>
#include <map>
#include <vector>

#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Draws eleven pictures in code and hands them out as BitmapResource records. Each picture
// function starts with a blank Canvas of palette indices, one byte per pixel, and layers shapes on
// it, so that a later call covers an earlier one. All() runs these functions once and keeps
// canvases and records together in a static map; Bitmaps() returns pointers into that map. The Ink
// values are indices into kPalette, so the two lists must keep the same order.
enum Ink : unsigned char {
  Black, DarkRed, DarkGreen, Olive, Navy, Purple, Teal, Silver,
  Gray, Red, Green, Yellow, Blue, Magenta, Cyan, White,
};
constexpr ULONG kPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr int N = 32;

struct Canvas {
  std::array<unsigned char, N * N> px;
  Canvas(Ink bg = Silver) { px.fill(bg); }
  void dot(int x, int y, Ink c) {
    // Clips, so that shapes may run over the edge. Unclipped, x = 32 in row 0 would land on index
    // 32, the first pixel of row 1.
    if (x >= 0 && x < N && y >= 0 && y < N) px[y * N + x] = c;
  }
  void fill(int x, int y, int w, int h, Ink c) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) dot(i, j, c);
  }
  void box(int x, int y, int w, int h, Ink c) {
    for (int i = x; i < x + w; ++i) dot(i, y, c), dot(i, y + h - 1, c);
    for (int j = y; j < y + h; ++j) dot(x, j, c), dot(x + w - 1, j, c);
  }
  // Bresenham's line in whole numbers, both ends included, in any direction. The square pen
  // reaches thick / 2 pixels up and left: thick 2 covers x0 - 1 and x0, thick 3 covers x0 - 1 to
  // x0 + 1.
  void line(int x0, int y0, int x1, int y1, Ink c, int thick = 1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      fill(x0 - thick / 2, y0 - thick / 2, thick, thick, c);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  // The added r rounds the rim to about r + 0.5. For r = 7 the limit is 56: (7, 2) with 53 is in,
  // (7, 3) with 58 is out. With 49 alone, only (7, 0) would remain in that column, a one-pixel
  // nub.
  void disc(int cx, int cy, int r, Ink c) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r + r) dot(cx + i, cy + j, c);
  }
  // A glyph of 5 x 7 cells, each cell s x s pixels.
  void glyph(const char* const rows[7], int x, int y, int s, Ink c) {
    for (int j = 0; j < 7; ++j)
      for (int i = 0; i < 5; ++i)
        if (rows[j][i] == '#') fill(x + i * s, y + j * s, s, s, c);
  }
  // A sheet of paper with a folded corner.
  void page(int x, int y, int w, int h) {
    fill(x, y, w, h, White);
    box(x, y, w, h, Black);
    // Row k cuts 6 - k pixels off the right end in the default background colour; the first of
    // them then turns black as the fold's diagonal.
    for (int k = 0; k < 6; ++k) {
      for (int i = x + w - 6 + k; i < x + w; ++i) dot(i, y + k, Silver);
      dot(x + w - 6 + k, y + k, Black);
    }
    line(x + w - 6, y, x + w - 6, y + 5, Black);
    line(x + w - 6, y + 5, x + w - 1, y + 5, Black);
  }
  void folder(int x, int y, int w, int h) {
    fill(x, y, w / 3, 3, Olive);
    // Overlaps the tab's third row, so two rows of the tab stay visible.
    fill(x, y + 2, w, h - 2, Yellow);
    box(x, y + 2, w, h - 2, Olive);
  }
  void arrow(int x0, int x1, int y, Ink c) {  // horizontal, head at x1
    const int dir = x1 > x0 ? 1 : -1;
    line(x0, y, x1, y, c, 3);
    for (int k = 0; k < 5; ++k) line(x1 - dir * k, y - k, x1 - dir * k, y + k, c);
  }
  void germanFlag(int x, int y) {
    fill(x, y, 12, 3, Black);
    fill(x, y + 3, 12, 3, Red);
    fill(x, y + 6, 12, 3, Yellow);
    // The frame lies outside the 12 x 9 stripes, so the flag needs one more pixel on each side.
    box(x - 1, y - 1, 14, 11, Gray);
  }
  void globe(int cx, int cy) {
    disc(cx, cy, 7, Blue);
    line(cx - 7, cy, cx + 7, cy, Cyan);
    line(cx, cy - 7, cx, cy + 7, Cyan);
    // Two bowed meridians: whole-number division shifts them toward the middle by 0 up to |j| = 3,
    // by 1 at 4 and by 2 at 5.
    for (int j = -5; j <= 5; ++j) dot(cx - 4 + (j * j) / 12, cy + j, Cyan), dot(cx + 4 - (j * j) / 12, cy + j, Cyan);
  }
};

const char* const kQuestion[7] = {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."};
const char* const kLetterL[7] = {"#....", "#....", "#....", "#....", "#....", "#....", "#####"};

Canvas NewFile() {
  Canvas c;
  c.page(7, 3, 20, 26);
  // A spark: something new.
  c.line(3, 3, 11, 11, Yellow, 2);
  c.line(11, 3, 3, 11, Yellow, 2);
  c.line(7, 1, 7, 13, Olive);
  c.line(1, 7, 13, 7, Olive);
  return c;
}

Canvas OpenFile() {
  Canvas c;
  c.folder(2, 8, 26, 20);
  c.page(8, 4, 14, 14);
  // The open lid, slanted toward the viewer.
  for (int j = 0; j < 10; ++j) c.line(4 + j / 2, 18 + j, 30 - j / 2 + 0, 18 + j, j == 0 ? Olive : Yellow);
  c.line(4, 18, 9, 27, Olive);
  c.line(30, 18, 25, 27, Olive);
  c.line(9, 27, 25, 27, Olive);
  return c;
}

Canvas CloseFile() {
  Canvas c;
  c.folder(2, 6, 26, 20);
  c.line(2, 12, 27, 12, Olive);
  // Closed: a red cross over it.
  c.disc(24, 24, 6, Red);
  c.line(21, 21, 27, 27, White, 2);
  c.line(27, 21, 21, 27, White, 2);
  return c;
}

Canvas Exit() {
  Canvas c;
  c.fill(4, 2, 14, 28, Olive);  // the door frame's opening
  c.box(4, 2, 14, 28, Black);
  c.fill(6, 4, 9, 25, DarkRed);  // the door, swung open
  c.box(6, 4, 9, 25, Black);
  c.dot(13, 17, Yellow);
  c.arrow(14, 30, 16, Green);
  return c;
}

Canvas EditList() {
  Canvas c;
  c.page(3, 2, 20, 27);
  for (int y = 10; y <= 24; y += 4) {
    c.fill(6, y, 3, 2, Navy);
    c.line(10, y, 19, y, Gray);
  }
  // A pencil across the list.
  c.line(14, 29, 28, 11, Olive, 3);
  c.line(26, 13, 30, 8, Red, 3);
  c.line(14, 29, 13, 30, Black, 2);
  return c;
}

Canvas NewEntries() {
  Canvas c;
  c.fill(2, 8, 22, 16, White);  // an index card
  c.box(2, 8, 22, 16, Black);
  c.line(4, 12, 21, 12, Red);
  c.line(4, 16, 21, 16, Blue);
  c.line(4, 20, 21, 20, Blue);
  c.fill(17, 17, 14, 14, Silver);
  c.fill(22, 18, 4, 12, Green);  // a plus: one more entry
  c.fill(18, 22, 12, 4, Green);
  c.box(22, 18, 4, 12, DarkGreen);
  c.box(18, 22, 12, 4, DarkGreen);
  // The two outlines cross in the middle; refilling the inside of both bars wipes those inner
  // edges and leaves one plus.
  c.fill(23, 19, 2, 10, Green);
  c.fill(19, 23, 10, 2, Green);
  return c;
}

Canvas Print() {
  Canvas c;
  c.page(9, 1, 14, 12);  // paper in the tray
  c.fill(3, 12, 26, 11, Gray);  // the printer
  c.box(3, 12, 26, 11, Black);
  c.fill(5, 14, 22, 2, Silver);
  c.dot(25, 19, Green);
  c.dot(24, 19, Green);
  c.fill(8, 21, 16, 9, White);  // the printed sheet
  c.box(8, 21, 16, 9, Black);
  c.line(10, 24, 21, 24, Black);
  c.line(10, 27, 19, 27, Black);
  return c;
}

// The drills: from the upper picture to the lower one, German flag or globe.
Canvas Drill(bool germanFirst) {
  Canvas c;
  if (germanFirst) {
    c.germanFlag(2, 3);
    c.globe(23, 24);
  } else {
    c.globe(8, 8);
    c.germanFlag(18, 20);
  }
  // Both drills share this path, down from row 16 and then right to column 15; only the pictures
  // at its ends change places.
  c.line(8, 16, 8, 24, Navy, 2);
  c.arrow(8, 15, 24, Navy);
  return c;
}

Canvas Help() {
  Canvas c;
  c.disc(15, 15, 14, Navy);
  c.disc(15, 15, 12, White);
  c.glyph(kQuestion, 8, 5, 3, Blue);
  return c;
}

// The desktop's icon, resources/lexitorium.svg, draws the same picture.
Canvas Icon() {
  Canvas c(Silver);
  c.fill(4, 3, 24, 27, Navy);  // a book
  c.box(4, 3, 24, 27, Black);
  c.fill(26, 5, 3, 25, White);  // its pages
  c.line(26, 8, 28, 8, Silver);
  c.line(26, 14, 28, 14, Silver);
  c.line(26, 20, 28, 20, Silver);
  c.fill(7, 3, 2, 27, Blue);  // the spine
  c.glyph(kLetterL, 12, 8, 3, Yellow);
  c.fill(21, 1, 3, 7, Red);  // a bookmark
  return c;
}

// res.pixels points into the canvas beside it, so a copied Entry would still point at the old
// one's canvas.
struct Entry {
  Canvas canvas;
  BitmapResource res;
};

const std::map<ULONG, Entry>& All() {
  static const std::map<ULONG, Entry> all = [] {
    std::map<ULONG, Entry> m;
    auto add = [&m](USHORT id, Canvas c) {
      Entry& e = m[id];
      e.canvas = c;
      e.res = {id, N, N, kPalette, nullptr};
    };
    add(CMD_NEW, NewFile());
    add(CMD_OPEN, OpenFile());
    add(CMD_CLOSE, CloseFile());
    add(CMD_EXIT, Exit());
    add(CMD_EDIT_VOCABULARY, EditList());
    add(CMD_NEW_ENTRIES, NewEntries());
    add(CMD_PRINT, Print());
    add(CMD_QUERY_GERMAN_FOREIGN, Drill(true));
    add(CMD_QUERY_FOREIGN_GERMAN, Drill(false));
    add(CMD_HELP_GENERAL, Help());
    add(ID_MAINWINDOW, Icon());
    // Returning the map keeps its nodes, and so each Entry, at the same address. With a container
    // that relocates its elements these pointers would dangle.
    for (auto& [id, e] : m) e.res.pixels = e.canvas.px.data();
    return m;
  }();
  return all;
}

}  // namespace

// The pointers stay good until the static map is destroyed at program end. They come in ascending
// id order, not in the order of the add calls: CMD_OPEN (105) is first, and the icon (256) stands
// between 210 and 405.
std::vector<const BitmapResource*> Bitmaps() {
  std::vector<const BitmapResource*> out;
  for (const auto& [id, e] : All()) out.push_back(&e.res);
  return out;
}
