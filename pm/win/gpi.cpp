// Presentation spaces on a QPainter: colours, logical fonts with their
// character box, text, paths. y counts upward from the lower left.
#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <map>
#include <memory>

#include "pm/win/gpi.h"
#include "pm/win/internal.h"
#include "pm/win/testhooks.h"

namespace pm {
namespace {

// Draws text, lines, boxes and outlined paths with QPainter for callers who hold a numeric handle
// and count y upward. Each handle leads to one state object in a shared table, which keeps the
// colour, fonts, character box, path and position between calls. The painter is either the one
// lent by the window during WM_PAINT or one on a private image. Calls set attributes first and
// resolve them when something is measured or drawn. Drawing calls also report to an optional test
// hook, and releasing the handle frees the state.
struct PresSpace {
  HWND hwnd = 0;
  QPainter* painter = nullptr;
  std::unique_ptr<QImage> image;  // when not painting on the window
  // Declared after the image so that it is destroyed first. A QPainter has to finish before the
  // device it paints on goes away.
  std::unique_ptr<QPainter> own;
  // Taken once at creation and used for every flip of y, so a later resize of the window does not
  // shift what is drawn on this space.
  int height = 0;
  // Kept as the caller's value and turned into RGB when drawing.
  LONG colour = CLR_DEFAULT_FG;
  std::map<LONG, QFont> fonts;
  LONG charSet = LCID_DEFAULT;
  // Width and height in 16.16 fixed point, so 65536 is one pixel. A zero height leaves the font at
  // its own size.
  SIZEF box{0, 0};
  // The first flag holds between GpiBeginPath and GpiEndPath, the second from there until the path
  // is outlined or a new one begun.
  bool inPath = false, havePath = false;
  QPainterPath path;
  // Also 16.16 fixed point: 131072 is a line two pixels wide.
  FIXED lineWidth = LINEWIDTH_NORMAL;
  POINTL pos{0, 0};  // the current position
  bool rgb = false;  // colours are 0xRRGGBB (GpiCreateLogColorTable)
};

std::map<HPS, std::unique_ptr<PresSpace>>& Spaces() {
  static std::map<HPS, std::unique_ptr<PresSpace>> spaces;
  return spaces;
}
// Counts upward and is not wound back on release, so a stale handle finds nothing instead of
// somebody else's space.
HPS g_nextPs = 0x40000;

// Null for a handle that is unknown or already released. The pointer is good until the handle is
// released.
PresSpace* Ps(HPS hps) {
  auto it = Spaces().find(hps);
  return it == Spaces().end() ? nullptr : it->second.get();
}

HPS NewPs(HWND hwnd, QPainter* painter) {
  Window* w = Find(hwnd);
  // The height and the image size come from the widget, so a window without one gets no space.
  if (!w || !w->widget) return 0;
  auto ps = std::make_unique<PresSpace>();
  ps->hwnd = hwnd;
  ps->height = w->widget->height();
  if (painter) {
    ps->painter = painter;
  } else {
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    ps->image = std::make_unique<QImage>(std::max(1, w->widget->width()), std::max(1, ps->height),
                                         QImage::Format_ARGB32_Premultiplied);
    ps->image->fill(Qt::white);
    ps->own = std::make_unique<QPainter>(ps->image.get());
    ps->own->setRenderHint(QPainter::Antialiasing);
    ps->painter = ps->own.get();
  }
  const HPS h = g_nextPs++;
  Spaces()[h] = std::move(ps);
  return h;
}

QFont DefaultFont() { return QApplication::font(); }

// The colour a colour value stands for on this presentation space; false
// for a value it does not know.
bool RgbOf(const PresSpace& ps, LONG colour, unsigned* rgb) {
  // In RGB mode values from 0 up are taken literally, so 0xFF0000 is red and 0x1000000 is refused.
  // Negative values still go through the index table.
  if (ps.rgb && colour >= 0) {
    if (colour > 0xFFFFFF) return false;
    *rgb = static_cast<unsigned>(colour);
    return true;
  }
  return ColourOfIndex(colour, rgb);
}

QColor ColourOf(const PresSpace& ps) {
  unsigned rgb = 0;
  // The result can be ignored because GpiSetColor stores no value that fails this lookup.
  RgbOf(ps, ps.colour, &rgb);
  return QColor::fromRgb(rgb);
}

// The centre of the pixel at (x, y), y counting upward: lines drawn through
// pixel centres cover whole pixels.
QPointF PixelCentre(const PresSpace& ps, LONG x, LONG y) { return QPointF(x + 0.5, ps.height - y - 0.5); }

// The font in effect: the selected logical font at the character box.
QFont Current(const PresSpace& ps, double* pixelSize) {
  auto it = ps.fonts.find(ps.charSet);
  // The default set uses the application font and pays no attention to the character box.
  if (ps.charSet == LCID_DEFAULT || it == ps.fonts.end()) {
    const QFont f = DefaultFont();
    *pixelSize = QFontInfo(f).pixelSize();
    return f;
  }
  // Works on a copy, so the stored font can be used again with a different box.
  QFont f = it->second;
  if (ps.box.cy > 0) {
    const double px = ps.box.cy / 65536.0;
    // Qt takes points here, so pixels are converted with the device's resolution: a box 24 pixels
    // high at 96 dpi gives 18 points.
    f.setPointSizeF(px * 72.0 / ps.painter->device()->logicalDpiY());
    // The stretch is the box's width as a percentage of its height: 12 by 24 gives 50. A square
    // box keeps the font's natural width, and the clamp stays within the range QFont accepts.
    if (ps.box.cx > 0 && ps.box.cx != ps.box.cy)
      f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * ps.box.cx / ps.box.cy)), 1, 4000));
    *pixelSize = px;
  } else {
    *pixelSize = QFontInfo(f).pixelSize();
  }
  return f;
}

void Note(const GpiRecord& r) {
  if (FrameTestHooks().drawn) FrameTestHooks().drawn(r);
}

LONG CreateFont(const FATTRS& fa, QFont* out) {
  // The length is bounded by the field size, so a face name that fills the array without a
  // terminator is not read past its end.
  const FaceMatch m = MatchFace(std::string_view(fa.szFacename, strnlen(fa.szFacename, FACESIZE)));
  QFont f = m.family.isEmpty() ? DefaultFont() : QFont(m.family);
  // A style can come from the matched face name or from the selection flags, and either is enough.
  f.setItalic(m.italic || (fa.fsSelection & FATTR_SEL_ITALIC));
  f.setBold(m.bold || (fa.fsSelection & FATTR_SEL_BOLD));
  *out = f;
  // Tells the caller whether the requested face was found or the application font stands in for
  // it.
  return m.family.isEmpty() ? FONT_DEFAULT : FONT_MATCH;
}

}  // namespace

bool ColourOfIndex(LONG index, unsigned* rgb) {
  switch (index) {
    case CLR_DEFAULT_FG: {
      // Follows the current palette, so the default text colour changes with the desktop theme.
      // The mask removes the alpha byte.
      const QColor c = QApplication::palette().color(QPalette::WindowText);
      *rgb = static_cast<unsigned>(c.rgb() & 0xFFFFFF);
      return true;
    }
    case CLR_BLACK: *rgb = 0x000000; return true;
    case CLR_WHITE: *rgb = 0xFFFFFF; return true;
    case CLR_BLUE: *rgb = 0x0000FF; return true;
    case CLR_RED: *rgb = 0xFF0000; return true;
    case CLR_NEUTRAL: *rgb = 0x000000; return true;
    case CLR_DARKGRAY: *rgb = 0x808080; return true;
    case CLR_PALEGRAY: *rgb = 0xCCCCCC; return true;
    default: return false;
  }
}

// One static instance shared with the frame code, which reads the screen size overrides from it.
FrameHooks& FrameTestHooks() {
  static FrameHooks hooks;
  return hooks;
}

}  // namespace pm

using namespace pm;

// Passes no painter, so this space works on a private white image. It serves for measuring text,
// and nothing drawn on it appears on the window.
HPS WinGetPS(HWND hwnd) { return NewPs(hwnd, nullptr); }

BOOL WinReleasePS(HPS hps) { return Spaces().erase(hps) ? TRUE : FALSE; }

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* prclPaint) {
  Window* w = Find(hwnd);
  if (!w || !w->widget) return 0;
  QPainter* p = w->painter;
  if (!p) w->widget->update();  // not inside a paint: paint later for real
  // The rectangle is the whole window, whichever part needs repainting.
  if (prclPaint) *prclPaint = {0, 0, w->widget->width(), w->widget->height()};
  return NewPs(hwnd, p);
}

// Drops the state object only. The window's painter belongs to the paint event and is left alone.
BOOL WinEndPaint(HPS hps) { return WinReleasePS(hps); }

BOOL WinFillRect(HPS hps, const RECTL* prcl, LONG color) {
  PresSpace* ps = Ps(hps);
  unsigned rgb = 0;
  if (!ps || !prcl || !RgbOf(*ps, color, &rgb)) return FALSE;
  // The right and top edges are exclusive. On a space 100 high, the rectangle from (10, 20) to
  // (30, 50) becomes left 10, top 50, width 20 and height 30.
  ps->painter->fillRect(QRect(prcl->xLeft, ps->height - prcl->yTop, prcl->xRight - prcl->xLeft, prcl->yTop - prcl->yBottom),
                        QColor::fromRgb(rgb));
  Note({GpiRecord::FillRect, prcl->xLeft, prcl->yBottom, color, ps->lineWidth, {}, {}, 0, prcl->xRight, prcl->yTop});
  return TRUE;
}

LONG GpiCreateLogFont(HPS hps, PCSZ, LONG lcid, const FATTRS* pfat) {
  PresSpace* ps = Ps(hps);
  LONG result = GPI_ERROR;
  // The record length must match the structure exactly, and ids outside 1 to 254 are refused.
  // Using an id again replaces its font.
  if (ps && pfat && pfat->usRecordLength == sizeof(FATTRS) && lcid >= 1 && lcid <= 254) {
    QFont f;
    result = CreateFont(*pfat, &f);
    if (pfat->fsType & FATTR_TYPE_KERNING) f.setKerning(true);
    ps->fonts[lcid] = f;
  }
  // Runs for failed requests as well, with GPI_ERROR as the result, so a test sees what was asked
  // for.
  if (FrameTestHooks().font && pfat) FrameTestHooks().font({lcid, *pfat, result});
  return result;
}

BOOL GpiSetCharSet(HPS hps, LONG lcid) {
  PresSpace* ps = Ps(hps);
  if (!ps || (lcid != LCID_DEFAULT && !ps->fonts.count(lcid))) return FALSE;
  ps->charSet = lcid;
  return TRUE;
}

BOOL GpiDeleteSetId(HPS hps, LONG lcid) {
  PresSpace* ps = Ps(hps);
  if (!ps || !ps->fonts.erase(lcid)) return FALSE;
  // Deleting the selected font falls back to the default, so the selection does not name a missing
  // entry.
  if (ps->charSet == lcid) ps->charSet = LCID_DEFAULT;
  return TRUE;
}

BOOL GpiSetCharBox(HPS hps, const SIZEF* psizf) {
  PresSpace* ps = Ps(hps);
  if (!ps || !psizf) return FALSE;
  ps->box = *psizf;
  return TRUE;
}

BOOL GpiQueryCharBox(HPS hps, SIZEF* psizf) {
  PresSpace* ps = Ps(hps);
  if (!ps || !psizf) return FALSE;
  *psizf = ps->box;
  return TRUE;
}

BOOL GpiQueryTextBox(HPS hps, LONG cchString, PCSZ text, LONG count, POINTL* aptl) {
  PresSpace* ps = Ps(hps);
  // A null text is accepted when the length is zero, which measures an empty string.
  if (!ps || !aptl || cchString < 0 || (cchString > 0 && !text)) return FALSE;
  double px = 0;
  const QFontMetricsF fm(Current(*ps, &px), ps->painter->device());
  const QString s = ToQt(std::string_view(text ? text : "", static_cast<std::size_t>(cchString)));
  const auto adv = static_cast<LONG>(std::lround(fm.horizontalAdvance(s)));
  const auto asc = static_cast<LONG>(std::lround(fm.ascent()));
  const auto desc = static_cast<LONG>(std::lround(fm.descent()));
  // Points are relative to the start of the baseline, with the descent below zero. An advance of
  // 40, ascent of 15 and descent of 4 give (0, 15), (0, -4), (40, 15), (40, -4) and (40, 0), the
  // last being where a following string starts.
  const POINTL box[TXTBOX_COUNT] = {{0, asc}, {0, -desc}, {adv, asc}, {adv, -desc}, {adv, 0}};
  // Copies no more points than the caller has room for.
  for (LONG i = 0; i < std::min(count, TXTBOX_COUNT); ++i) aptl[i] = box[i];
  return TRUE;
}

LONG GpiCharStringAt(HPS hps, const POINTL* pptl, LONG cchString, PCSZ text) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptl || cchString < 0 || (cchString > 0 && !text)) return GPI_ERROR;
  // The length is in bytes, and the text need not end in a zero.
  const std::string_view bytes(text ? text : "", static_cast<std::size_t>(cchString));
  double px = 0;
  const QFont f = Current(*ps, &px);
  // The point is the left end of the baseline, which is also what Qt's drawText and addText
  // expect.
  const QPointF at(pptl->x, ps->height - pptl->y);
  if (ps->inPath) {
    // Inside a path the text is collected as outlines and nothing appears until GpiOutlinePath.
    ps->path.addText(at, f, ToQt(bytes));
  } else {
    ps->painter->setFont(f);
    ps->painter->setPen(ColourOf(*ps));
    ps->painter->drawText(at, ToQt(bytes));
  }
  Note({ps->inPath ? GpiRecord::PathText : GpiRecord::Text, pptl->x, pptl->y, ps->colour, ps->lineWidth,
        std::string(bytes), f.family().toStdString(), px, 0, 0});
  return 1;
}

BOOL GpiSetColor(HPS hps, LONG color) {
  PresSpace* ps = Ps(hps);
  unsigned rgb = 0;
  // An unknown value is refused before it is stored, so the previous colour stays in effect.
  if (!ps || !RgbOf(*ps, color, &rgb)) return FALSE;
  ps->colour = color;
  return TRUE;
}

BOOL GpiBeginPath(HPS hps, LONG idPath) {
  PresSpace* ps = Ps(hps);
  // One path with id 1 is supported, and paths do not nest.
  if (!ps || idPath != 1 || ps->inPath) return FALSE;
  ps->inPath = true;
  // Starting a new path discards a finished one that was not outlined.
  ps->havePath = false;
  ps->path = QPainterPath();
  return TRUE;
}

BOOL GpiEndPath(HPS hps) {
  PresSpace* ps = Ps(hps);
  if (!ps || !ps->inPath) return FALSE;
  ps->inPath = false;
  ps->havePath = true;
  return TRUE;
}

LONG GpiOutlinePath(HPS hps, LONG idPath, LONG) {
  PresSpace* ps = Ps(hps);
  if (!ps || idPath != 1 || !ps->havePath) return GPI_ERROR;
  // Colour and line width are those in effect now, not those set while the path was being built.
  ps->painter->strokePath(ps->path, QPen(ColourOf(*ps), ps->lineWidth / 65536.0));
  // Qt's y grows downward, so its bottom left is the lowest point on the page. The record below
  // turns it back to the upward axis.
  const QPointF start = ps->path.elementCount() ? ps->path.boundingRect().bottomLeft() : QPointF();
  Note({GpiRecord::OutlinePath, static_cast<LONG>(std::lround(start.x())),
        ps->height - static_cast<LONG>(std::lround(start.y())), ps->colour, ps->lineWidth,
        {}, {}, 0, 0, 0});
  // Outlining uses the path up, so a second call without a new path returns GPI_ERROR.
  ps->havePath = false;
  ps->path = QPainterPath();
  return 1;
}

BOOL GpiSetLineWidth(HPS hps, FIXED width) {
  PresSpace* ps = Ps(hps);
  if (!ps || width < 0) return FALSE;
  ps->lineWidth = width;
  return TRUE;
}

// The device handle is the same number as the presentation space, which lets DevQueryCaps look it
// up in the same table.
HDC GpiQueryDevice(HPS hps) { return Ps(hps) ? hps : 0; }

BOOL DevQueryCaps(HDC hdc, LONG start, LONG count, LONG* values) {
  PresSpace* ps = Ps(hdc);
  if (!ps || !values || start < 0 || count < 0) return FALSE;
  const QPaintDevice* d = ps->painter->device();
  const LONG caps[] = {d->width(), d->height(), d->logicalDpiX(), d->logicalDpiY()};
  // The position in the array is the capability index, so its order must not change. Starting at 2
  // with a count of 3 returns the two resolutions and then 0.
  for (LONG i = 0; i < count; ++i) values[i] = start + i < 4 ? caps[start + i] : 0;
  return TRUE;
}

// Leaves the points unchanged, since this layer works in pixels throughout. Just the arguments are
// checked.
BOOL GpiConvert(HPS hps, LONG, LONG, LONG count, POINTL* aptl) { return Ps(hps) && (count == 0 || aptl) ? TRUE : FALSE; }

BOOL GpiMove(HPS hps, const POINTL* pptl) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptl) return FALSE;
  ps->pos = *pptl;
  return TRUE;
}

LONG GpiLine(HPS hps, const POINTL* pptl) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptl) return GPI_ERROR;
  const POINTL from = ps->pos;
  // Never thinner than one pixel, even for a width of 0.
  QPen pen(ColourOf(*ps), std::max(1.0, ps->lineWidth / 65536.0));
  pen.setCapStyle(Qt::SquareCap);  // both end pixels are part of the line
  ps->painter->setPen(pen);
  ps->painter->drawLine(PixelCentre(*ps, from.x, from.y), PixelCentre(*ps, pptl->x, pptl->y));
  // The end becomes the new current position, so successive calls draw a connected line.
  ps->pos = *pptl;
  Note({GpiRecord::Line, from.x, from.y, ps->colour, ps->lineWidth, {}, {}, 0, pptl->x, pptl->y});
  return 1;
}

LONG GpiBox(HPS hps, LONG lControl, const POINTL* pptlCorner, LONG, LONG) {
  PresSpace* ps = Ps(hps);
  if (!ps || !pptlCorner || (lControl & ~DRO_OUTLINEFILL) != 0) return GPI_ERROR;
  // The current position and the given corner may be any two opposite corners. The position itself
  // is not moved.
  const LONG left = std::min(ps->pos.x, pptlCorner->x), right = std::max(ps->pos.x, pptlCorner->x);
  const LONG bottom = std::min(ps->pos.y, pptlCorner->y), top = std::max(ps->pos.y, pptlCorner->y);
  const QColor c = ColourOf(*ps);
  // A box without width or height paints nothing, yet still counts as a success and is reported to
  // the hook.
  if (right > left && top > bottom) {
    if (lControl & DRO_FILL) ps->painter->fillRect(QRect(left, ps->height - top, right - left, top - bottom), c);
    if (lControl & DRO_OUTLINE) {
      // Inside the box: the outline covers its outermost pixels, as wide as
      // the line (whole pixels, at least one), as four strips.
      const QRect box(left, ps->height - top, right - left, top - bottom);
      // The fraction of the width is dropped, so 2.5 becomes 2. The upper limit keeps a strip from
      // being thicker than the box.
      const int w = std::clamp(static_cast<int>(ps->lineWidth >> 16), 1, std::min(box.width(), box.height()));
      ps->painter->fillRect(QRect(box.left(), box.top(), box.width(), w), c);
      // QRect's bottom is the last row inside it, hence the + 1. With rows 50 to 59 and a width of
      // 2, the strip starts at 58.
      ps->painter->fillRect(QRect(box.left(), box.bottom() - w + 1, box.width(), w), c);
      ps->painter->fillRect(QRect(box.left(), box.top(), w, box.height()), c);
      ps->painter->fillRect(QRect(box.right() - w + 1, box.top(), w, box.height()), c);
    }
  }
  Note({GpiRecord::Box, left, bottom, ps->colour, ps->lineWidth, {}, {}, 0, right, top});
  return 1;
}

BOOL GpiCreateLogColorTable(HPS hps, ULONG, LONG format, LONG, LONG count, const LONG*) {
  PresSpace* ps = Ps(hps);
  // Only switches between RGB and index mode. A table of the caller's own entries is refused.
  if (!ps || count != 0 || (format != LCOLF_RGB && format != LCOLF_DEFAULT)) return FALSE;
  ps->rgb = format == LCOLF_RGB;
  // The old value could mean a different colour in the new mode, so the colour goes back to the
  // default.
  ps->colour = CLR_DEFAULT_FG;
  return TRUE;
}
