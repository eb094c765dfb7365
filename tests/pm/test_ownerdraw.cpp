// Controls the dialog paints: WM_DRAWITEM with a presentation space on the
// control, what lines, boxes and RGB colours cover pixel by pixel, and the
// control's image taken with WinSaveWindowImage.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/gpi.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "tests/common/bound.h"
#include "tests/common/tempdir.h"

using pmtest::Dialog;
using pmtest::Driver;

namespace {

// Ties the template entry to the window lookups and to the id that WM_DRAWITEM carries in mp1.
constexpr USHORT kCanvas = 40;
// clang-format off
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::OwnerDraw, .id = kCanvas, .text = "Leinwand"_cp, .x = 4, .y = 24, .cx = 100, .cy = 60,
     .style = WS_VISIBLE},
    {.kind = CtlKind::PushButton, .id = 90, .text = "~OK"_cp, .x = 4, .y = 4, .cx = 40, .cy = 14,
     .style = WS_VISIBLE | WS_TABSTOP | BS_DEFAULT},
};
// clang-format on
constexpr DlgTemplate kCanvasDlg = {9202, "Leinwand"_cp, FS_DLGBORDER, 110, 90, kControls, std::size(kControls)};

// One WM_DRAWITEM as CanvasProc got it. The rectangle is copied out of the OWNERITEM, so a test
// can still check it after the message has returned.
struct Call {
  USHORT id;
  HWND control;
  RECTL rect;
};
// Grows by one entry for each message CanvasProc paints. With g_paint off nothing is added,
// because recording and painting share one branch.
std::vector<Call> g_calls;
bool g_paint = true;  // the procedure paints, else it leaves WM_DRAWITEM alone

// Paints a white ground, a red box from (2, 3) to (6, 5), the outline of a
// blue box from (10, 10) to (15, 14) and a green line along the bottom row
// from x 20 to 29.
MRESULT CanvasProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_DRAWITEM && g_paint) {
    // mp1 holds the control's id in its low short, mp2 the pointer to the OWNERITEM with window,
    // rectangle and presentation space.
    const auto* item = static_cast<const OWNERITEM*>(PVOIDFROMMP(mp2));
    g_calls.push_back({SHORT1FROMMP(mp1), item->hwnd, item->rclItem});
    const HPS hps = item->hps;
    // Must come before the first colour. Until the table is RGB, colours are indices and a value
    // such as 0x123456 is refused, as ColoursAreIndicesUntilTheTableIsRgb shows.
    EXPECT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_TRUE(WinFillRect(hps, &item->rclItem, 0xFFFFFF));
    const POINTL a = {2, 3}, b = {6, 5}, c = {10, 10}, d = {15, 14}, e = {20, 0}, f = {29, 0};
    EXPECT_TRUE(GpiSetColor(hps, 0xFF0000));
    EXPECT_TRUE(GpiMove(hps, &a));
    // The box runs from the current position, which GpiMove has just set to a, to the corner b.
    EXPECT_EQ(GpiBox(hps, DRO_FILL, &b, 0, 0), 1);
    EXPECT_TRUE(GpiSetColor(hps, 0x0000FF));
    EXPECT_TRUE(GpiMove(hps, &d));  // corners in either order
    EXPECT_EQ(GpiBox(hps, DRO_OUTLINE, &c, 0, 0), 1);
    EXPECT_TRUE(GpiSetColor(hps, 0x00FF00));
    EXPECT_TRUE(GpiMove(hps, &e));
    EXPECT_EQ(GpiLine(hps, &f), 1);
    // TRUE says that the item has been drawn. With g_paint off the message falls through to
    // WinDefDlgProc instead.
    return MRFROMLONG(TRUE);
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

class OwnerDraw : public ::testing::Test {
 protected:
  // Bound as a member, so that WinLoadDlg finds the template by its id for as long as the fixture
  // lives.
  testing_common::Bound tmpl_{RT_DIALOG, kCanvasDlg.id, &kCanvasDlg};
  testing_common::TempDir dir_;
  // Both globals outlive a test, and LeftUnpaintedItShowsTheDialogsGround switches g_paint off, so
  // each test starts from known values.
  void SetUp() override {
    g_calls.clear();
    g_paint = true;
  }
};

// QImage counts rows from the top, the drawing calls from the bottom. In an image 100 rows high,
// yUp 0 reads row 99 and yUp 3 reads row 96. The mask drops the alpha byte.
unsigned Rgb(const QImage& image, int x, int yUp) { return image.pixel(x, image.height() - 1 - yUp) & 0xFFFFFF; }

}  // namespace

TEST_F(OwnerDraw, TheDialogPaintsTheControlPixelForPixel) {
  Driver driver;
  const std::string png = (dir_ / "leinwand.png").string();
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, CanvasProc, 0, kCanvasDlg.id, nullptr);
  ASSERT_NE(dlg, 0u);
  const HWND canvas = WinWindowFromID(dlg, kCanvas);
  RECTL r{};
  ASSERT_TRUE(WinQueryWindowRect(canvas, &r));
  // The dialog is neither shown nor run here. The control must have been painted by the time this
  // call returns, or g_calls stays empty.
  ASSERT_TRUE(WinSaveWindowImage(canvas, png.c_str()));
  ASSERT_FALSE(g_calls.empty());
  // The last call is checked, since the control may be painted more than once.
  EXPECT_EQ(g_calls.back().id, kCanvas);
  EXPECT_EQ(g_calls.back().control, canvas);
  EXPECT_EQ(g_calls.back().rect.xRight, r.xRight);
  EXPECT_EQ(g_calls.back().rect.yTop, r.yTop);
  EXPECT_EQ(g_calls.back().rect.xLeft, 0);
  EXPECT_EQ(g_calls.back().rect.yBottom, 0);

  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // Image and window rectangle must agree in size, so that the coordinates used in CanvasProc can
  // be looked up as pixels without scaling.
  ASSERT_EQ(image.width(), r.xRight);
  ASSERT_EQ(image.height(), r.yTop);
  // The filled box: x 2 to 5, y 3 and 4; the corner (6, 5) lies outside.
  for (int x = 0; x <= 7; ++x)
    for (int y = 2; y <= 6; ++y) {
      SCOPED_TRACE(testing::Message() << "fill at " << x << "," << y);
      // From (2, 3) to (6, 5) the fill covers 4 by 2 pixels. The loops go beyond it on every side,
      // so a box one pixel too large shows up.
      const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 4;
      EXPECT_EQ(Rgb(image, x, y), inside ? 0xFF0000u : 0xFFFFFFu);
    }
  // The outline: the outermost pixels of x 10 to 14, y 10 to 13.
  for (int x = 9; x <= 15; ++x)
    for (int y = 9; y <= 14; ++y) {
      SCOPED_TRACE(testing::Message() << "outline at " << x << "," << y);
      const bool box = x >= 10 && x <= 14 && y >= 10 && y <= 13;
      // The outline of (10, 10) to (15, 14) encloses 5 by 4 pixels. The inner ones, x 11 to 13 and
      // y 11 to 12, keep the white ground.
      const bool edge = box && (x == 10 || x == 14 || y == 10 || y == 13);
      EXPECT_EQ(Rgb(image, x, y), edge ? 0x0000FFu : 0xFFFFFFu);
    }
  // The line: both ends drawn, nothing beside it.
  for (int x = 18; x <= 31; ++x) {
    SCOPED_TRACE(testing::Message() << "line at " << x);
    // Unlike the box, the line includes its end point: x 20 to 29 makes ten pixels.
    EXPECT_EQ(Rgb(image, x, 0), x >= 20 && x <= 29 ? 0x00FF00u : 0xFFFFFFu);
    EXPECT_EQ(Rgb(image, x, 1), 0xFFFFFFu);
  }
  WinDestroyWindow(dlg);
}

TEST_F(OwnerDraw, ItIsPaintedWhenShownAndNamedByItsText) {
  Driver driver;
  driver.onDialog(kCanvasDlg.id, [](Dialog& d) {
    // Painting waits in the event queue, so a few rounds are run before looking at g_calls.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    EXPECT_FALSE(g_calls.empty()) << "painted when the dialog shows";
    QWidget* w = &pmtest::Control(d.hwnd(), kCanvas);
    EXPECT_EQ(w->accessibleName().toStdString(), "Leinwand");
    EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
    // The text is not drawn by CanvasProc. It serves as the accessible name, which has to follow
    // each change.
    WinSetDlgItemText(d.hwnd(), kCanvas, "Balken: 3, 4"_cp);
    EXPECT_EQ(w->accessibleName().toStdString(), "Balken: 3, 4");
    EXPECT_EQ(d.text(kCanvas), "Balken: 3, 4");
    d.click(90);
  });
  // CanvasProc leaves the command of button 90 to WinDefDlgProc, which ends the dialog with the
  // command's id.
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, CanvasProc, 0, kCanvasDlg.id, nullptr), 90u);
}

TEST_F(OwnerDraw, LeftUnpaintedItShowsTheDialogsGround) {
  g_paint = false;
  Driver driver;
  const std::string png = (dir_ / "leer.png").string();
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, CanvasProc, 0, kCanvasDlg.id, nullptr);
  ASSERT_NE(dlg, 0u);
  ASSERT_TRUE(WinSaveWindowImage(WinWindowFromID(dlg, kCanvas), png.c_str()));
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_NE(image.pixel(3, 3) & 0xFFFFFF, 0xFF0000u);
  WinDestroyWindow(dlg);
}

TEST_F(OwnerDraw, ColoursAreIndicesUntilTheTableIsRgb) {
  // A presentation space on the dialog outside of painting.
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, CanvasProc, 0, kCanvasDlg.id, nullptr);
  ASSERT_NE(dlg, 0u);
  const HPS hps = WinGetPS(dlg);
  ASSERT_NE(hps, 0u);
  const RECTL r = {0, 0, 4, 4};
  EXPECT_FALSE(GpiSetColor(hps, 0x123456)) << "no such colour index";
  EXPECT_FALSE(WinFillRect(hps, &r, 0x123456));
  EXPECT_TRUE(GpiSetColor(hps, CLR_RED));
  EXPECT_FALSE(GpiCreateLogColorTable(hps, LCOL_RESET, 7, 0, 0, nullptr)) << "an unknown format";
  LONG table[] = {0x112233};
  EXPECT_FALSE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 1, table)) << "no tables of one's own";
  EXPECT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
  EXPECT_TRUE(GpiSetColor(hps, 0x123456));
  EXPECT_TRUE(WinFillRect(hps, &r, 0x123456));
  EXPECT_TRUE(GpiSetColor(hps, CLR_WHITE)) << "the negative indices stay";
  // One more than 0xFFFFFF, the largest value three colour bytes can hold.
  EXPECT_FALSE(GpiSetColor(hps, 0x1000000));
  // Back to the default table, the same value 0x123456 is refused again, as at the start.
  EXPECT_TRUE(GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_DEFAULT, 0, 0, nullptr));
  EXPECT_FALSE(GpiSetColor(hps, 0x123456));
  const POINTL p = {1, 1};
  EXPECT_EQ(GpiBox(hps, 4, &p, 0, 0), GPI_ERROR) << "an unknown kind of box";
  EXPECT_EQ(GpiBox(hps, DRO_FILL, nullptr, 0, 0), GPI_ERROR);
  EXPECT_EQ(GpiLine(0, &p), GPI_ERROR);
  EXPECT_FALSE(GpiMove(0, &p));
  EXPECT_TRUE(WinReleasePS(hps));
  WinDestroyWindow(dlg);
}
