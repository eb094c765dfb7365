// The painted banner: centring, extrusion, face and outline, and the two
// font routines, on a presentation space of a real client window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pm/test/driver.h"
#include "pm/win/frame.h"
#include "pm/win/gpi.h"
#include "pm/win/menu.h"
#include "shell/paint.h"

namespace {

// Leaves each message to the default procedure, so the client draws no banner by itself and the
// logs hold what the tests draw.
MRESULT QuietProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) { return WinDefWindowProc(hwnd, msg, mp1, mp2); }

class Paint : public testing::Test {
 protected:
  // The order is fixed: the class must be registered before the window is made, and the
  // presentation space needs the client. The ASSERTs keep a test from running with a null handle.
  void SetUp() override {
    ASSERT_TRUE(WinRegisterClass(0, "PaintClient", QuietProc, 0, 0));
    ULONG fl = 0xCD13;
    frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fl, "PaintClient", "t", 0, NULLHANDLE, 256, &client);
    ASSERT_NE(frame, NULLHANDLE);
    hps = WinGetPS(client);
    ASSERT_NE(hps, 0u);
  }
  // The presentation space belongs to the client window, so it is given back before the frame and
  // its client are destroyed.
  void TearDown() override {
    WinReleasePS(hps);
    WinDestroyWindow(frame);
  }
  // Asks the device behind hps for one capability value; the result stays 0 if the query does not
  // fill it in.
  LONG Dpi(LONG cap) const {
    LONG v = 0;
    DevQueryCaps(GpiQueryDevice(hps), cap, 1, &v);
    return v;
  }
  // The banner's text box, measured with the font PaintClient asks for.
  void BannerBox(POINTL box[TXTBOX_COUNT]) {
    // Uses id 2, so that id 1, the one PaintClient works with, stays free. The default font is
    // selected again before the deletion, because a font in use cannot be deleted.
    CreateOutlineFont(hps, 2, "Times New Roman Italic", 0, 0);
    GpiSetCharSet(hps, 2);
    ScaleOutlineFont(hps, 800, 800);
    GpiQueryTextBox(hps, 10, "Lexitorium", TXTBOX_COUNT, box);
    GpiSetCharSet(hps, LCID_DEFAULT);
    GpiDeleteSetId(hps, 2);
  }
  HWND frame = 0, client = 0;
  HPS hps = 0;
};

TEST_F(Paint, BannerIsCentredBeforeTheExtrusionTruncatingTowardZero) {
  POINTL box[TXTBOX_COUNT];
  BannerBox(box);
  // The narrowest client below is 41 less than the text width, so the text must be wide enough to
  // leave a positive client width.
  ASSERT_GT(box[TXTBOX_CONCAT].x, 100);
  ASSERT_GT(box[TXTBOX_TOPLEFT].y, 0);
  ASSERT_LT(box[TXTBOX_BOTTOMLEFT].y, 0);

  struct Case {
    LONG extraWidth;  // client width minus the text width
    LONG startX;
  };
  // 100 and 101 both give 50; a client narrower than the banner a negative
  // start, cut toward zero (-41 / 2 = -20).
  for (const Case& c : {Case{100, 50}, Case{101, 50}, Case{0, 0}, Case{-41, -20}, Case{-40, -20}}) {
    pmtest::GpiLog log;
    const auto cx = static_cast<SHORT>(box[TXTBOX_CONCAT].x + c.extraWidth);
    // An even and an odd height, so that the halving of the vertical rest is tried with and
    // without a remainder.
    for (SHORT cy : {300, 301}) {
      SCOPED_TRACE(testing::Message() << "client " << c.extraWidth << " wider than the text, " << cy << " high");
      log.clear();
      PaintClient(hps, cx, cy);
      EXPECT_FALSE(log.drawn().empty());
      // EXPECT does not stop the test, and front() on an empty log would be undefined.
      if (log.drawn().empty()) continue;
      const pm::GpiRecord& first = log.drawn().front();
      EXPECT_EQ(first.x, c.startX);
      // The bottom is negative, so subtracting it adds the descent. With a top of 80, a bottom of
      // -20 and a height of 300 the baseline is (300 - 80 + 20) / 2 = 120, and the text reaches
      // from 100 to 200, around the middle at 150.
      EXPECT_EQ(first.y, (cy - box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y) / 2);
    }
  }
}

TEST_F(Paint, SixteenCopiesThenTheDarkFaceThenItsOutline) {
  pmtest::GpiLog log;
  PaintClient(hps, 600, 300);
  const auto& d = log.drawn();
  // 16 copies, the face, the text put into the path and the outline of that path make 19.
  ASSERT_EQ(d.size(), 19u);
  const LONG x0 = d[0].x, y0 = d[0].y;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("copy " + std::to_string(i));
    EXPECT_EQ(d[i].kind, pm::GpiRecord::Text);
    // Each copy goes one pixel further left and up. The last is 15 away from the start, so the
    // face at 16 continues the row by one step and covers the copies.
    EXPECT_EQ(d[i].x, x0 - i);
    EXPECT_EQ(d[i].y, y0 + i);
    EXPECT_EQ(d[i].colour, CLR_DEFAULT_FG);
  }
  EXPECT_EQ(d[16].kind, pm::GpiRecord::Text);
  EXPECT_EQ(d[16].colour, CLR_DARKGRAY);
  EXPECT_EQ(d[16].x, x0 - 16);
  EXPECT_EQ(d[16].y, y0 + 16);
  EXPECT_EQ(d[17].kind, pm::GpiRecord::PathText);
  EXPECT_EQ(d[17].x, x0 - 16);
  EXPECT_EQ(d[17].y, y0 + 16);
  EXPECT_EQ(d[18].kind, pm::GpiRecord::OutlinePath);
  EXPECT_EQ(d[18].colour, CLR_NEUTRAL);
  EXPECT_EQ(d[18].lineWidth, LINEWIDTH_NORMAL);
  // Stops before the outline, the last record, which strokes a finished path and is not checked
  // for text or font.
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE("drawing " + std::to_string(i));
    EXPECT_EQ(d[i].text, "Lexitorium");
    EXPECT_TRUE(d[i].family == "Times New Roman" || d[i].family == "Liberation Serif") << d[i].family;
    // 80 points at the device's font resolution.
    EXPECT_DOUBLE_EQ(d[i].pixelSize, ((16 * Dpi(CAPS_VERTICAL_FONT_RES) * 800 + 360) / 720) / 16.0);
  }
  // Font 1 is gone again and the default font is selected.
  EXPECT_FALSE(GpiSetCharSet(hps, 1));
  EXPECT_FALSE(GpiDeleteSetId(hps, 1));
}

TEST_F(Paint, CharBoxIsTheSizeInSixteenthsOfAPixelAtTheFontResolution) {
  // The expected numbers in the table hold only at 96 dots per inch, so another resolution stops
  // the test here.
  ASSERT_EQ(Dpi(CAPS_HORIZONTAL_FONT_RES), 96);
  ASSERT_EQ(Dpi(CAPS_VERTICAL_FONT_RES), 96);
  struct Case {
    LONG size, width;
    LONG cx16, cy16;  // sixteenths of a pixel
  };
  // 80 points: (16 * 96 * 800 + 360) / 720 = 1707 sixteenths = 106.6875 px.
  for (const Case& c : {Case{800, 800, 1707, 1707}, Case{800, 0, 1707, 1707}, Case{800, 400, 853, 1707},
                        Case{100, 0, 213, 213}, Case{120, 240, 512, 256}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", width " << c.width);
    ScaleOutlineFont(hps, c.size, c.width);
    SIZEF box{};
    EXPECT_TRUE(GpiQueryCharBox(hps, &box));
    // The char box is in 16.16 fixed point, where one pixel is 65536 and a sixteenth of it 4096.
    EXPECT_EQ(box.cx, c.cx16 * 4096);
    EXPECT_EQ(box.cy, c.cy16 * 4096);
  }
}

TEST_F(Paint, OutlineFontIsAskedAgainWithCodePage65400OnlyAfterTheDefaultFont) {
  struct Case {
    const char* face;
    USHORT codePage;
    LONG result;
    // The code pages of the requests in order. Only a default match with code page 0 brings a
    // second request; with 850 the default font is accepted at once.
    std::vector<USHORT> pagesAsked;
  };
  const std::vector<Case> cases = {
      {"Times New Roman Italic", 0, FONT_MATCH, {0}},
      {"Courier", 0, FONT_MATCH, {0}},
      {"No Such Face Italic", 0, FONT_DEFAULT, {0, 65400}},
      {"No Such Face", 850, FONT_DEFAULT, {850}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.face << ", code page " << c.codePage);
    pmtest::GpiLog log;
    EXPECT_EQ(CreateOutlineFont(hps, 1, c.face, FATTR_SEL_BOLD, c.codePage), c.result);
    EXPECT_EQ(log.fonts().size(), c.pagesAsked.size());
    // Bounded by both lengths, so a wrong number of requests is reported above without reading
    // past either list.
    for (std::size_t i = 0; i < c.pagesAsked.size() && i < log.fonts().size(); ++i) {
      SCOPED_TRACE("request " + std::to_string(i));
      const FATTRS& f = log.fonts()[i].attrs;
      EXPECT_EQ(log.fonts()[i].lcid, 1);
      EXPECT_EQ(f.usRecordLength, 56);
      EXPECT_EQ(f.fsSelection, FATTR_SEL_BOLD);
      EXPECT_EQ(f.lMatch, 0);
      EXPECT_STREQ(f.szFacename, c.face);
      EXPECT_EQ(f.idRegistry, 0);
      EXPECT_EQ(f.usCodePage, c.pagesAsked[i]);
      EXPECT_EQ(f.lMaxBaselineExt, 0);
      EXPECT_EQ(f.lAveCharWidth, 0);
      EXPECT_EQ(f.fsType, 12);
      EXPECT_EQ(f.fsFontUse, 0);
    }
    // Frees the id, so that each case starts without a font from the one before.
    GpiDeleteSetId(hps, 1);
  }
}

TEST_F(Paint, InvalidFontRequestsAreRefused) {
  FATTRS f{};
  f.usRecordLength = sizeof f;
  std::strcpy(f.szFacename, "Courier");
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 0, &f), GPI_ERROR);    // the default font's id
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 255, &f), GPI_ERROR);  // out of range
  // The id is valid again in the next request, so the short record length alone must cause the
  // refusal.
  f.usRecordLength = 40;
  EXPECT_EQ(GpiCreateLogFont(hps, nullptr, 1, &f), GPI_ERROR);
  // A refused request must not leave a font under id 1.
  EXPECT_FALSE(GpiSetCharSet(hps, 1));
}

}  // namespace
