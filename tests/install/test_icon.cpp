// The desktop icon that is installed, resources/lexitorium.svg, shows the
// program's own icon: painted on the icon's grid, its rects give each pixel
// the colour that the icon bitmap has there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "resources/ids.h"
#include "resources/resources.h"
#include "tests/common/tempdir.h"

namespace {

std::map<std::string, std::string> Attributes(const std::string& tag) {
  // The pattern itself contains )" and would end a plain raw string early, hence the delimiter
  // "re". From <rect x="3" fill="#ff0000"> it yields x = 3 and fill = #ff0000; a name given twice
  // keeps its last value.
  static const std::regex attr(R"re(([A-Za-z][\w:-]*)="([^"]*)")re");
  std::map<std::string, std::string> out;
  for (auto it = std::sregex_iterator(tag.begin(), tag.end(), attr); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = (*it)[2];
  return out;
}

int Number(const std::map<std::string, std::string>& a, const std::string& key) {
  const auto it = a.find(key);
  if (it == a.end()) {
    ADD_FAILURE() << "a rect without " << key;
    return 0;
  }
  std::size_t used = 0;
  // stoi stops at the first character that is no digit: "12.5" gives 12 with 2 of 4 characters
  // used, which the next check reports.
  const int n = std::stoi(it->second, &used);
  EXPECT_EQ(used, it->second.size()) << key << "=\"" << it->second << "\" is no whole number of grid cells";
  return n;
}

TEST(DesktopIcon, PaintsTheProgramIconPixelForPixel) {
  const BitmapResource* icon = nullptr;
  for (const BitmapResource* b : Bitmaps())
    if (b->id == ID_MAINWINDOW) icon = b;
  ASSERT_NE(icon, nullptr) << "no program icon among the bitmaps";
  const int w = icon->width, h = icon->height;

  std::string svg = testing_common::TempDir::read(LEXITO_ICON_SVG);
  ASSERT_FALSE(svg.empty()) << "cannot read " << LEXITO_ICON_SVG;
  // Comments go first, since tags inside them would be taken for elements. [\s\S] also matches
  // line breaks, and the lazy *? ends each match at the nearest -->.
  svg = std::regex_replace(svg, std::regex(R"(<!--[\s\S]*?-->)"), "");

  // Nothing but rects on the svg element, so the rects are the whole picture.
  std::set<std::string> elements;
  // A letter must follow the '<', so closing tags and an XML declaration are passed over.
  static const std::regex open(R"(<([A-Za-z][\w:-]*))");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), open); it != std::sregex_iterator(); ++it)
    elements.insert((*it)[1]);
  EXPECT_EQ(elements, (std::set<std::string>{"rect", "svg"}));

  static const std::regex root(R"(<svg\b[^>]*>)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, root));
  std::ostringstream grid;
  grid << "0 0 " << w << ' ' << h;
  // One svg unit has to be one icon pixel: a 32 by 32 icon needs the viewBox "0 0 32 32".
  EXPECT_EQ(Attributes(m.str())["viewBox"], grid.str()) << "the icon's grid";

  // No colour of six hex digits gives -1, so a pixel that no rect covers shows up as a difference.
  constexpr long kUnpainted = -1;
  std::vector<long> px(static_cast<std::size_t>(w * h), kUnpainted);
  static const std::regex rect(R"(<rect\b[^>]*>)");
  int rects = 0;
  // Rects are painted in document order and later ones overwrite earlier ones, as in svg.
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), rect); it != std::sregex_iterator(); ++it, ++rects) {
    const auto a = Attributes(it->str());
    const int x = Number(a, "x"), y = Number(a, "y"), cx = Number(a, "width"), cy = Number(a, "height");
    const std::string fill = a.count("fill") ? a.at("fill") : "";
    ASSERT_TRUE(std::regex_match(fill, std::regex("#[0-9a-fA-F]{6}"))) << "fill=\"" << fill << "\"";
    const long colour = std::strtol(fill.c_str() + 1, nullptr, 16);
    EXPECT_TRUE(x >= 0 && y >= 0 && cx > 0 && cy > 0 && x + cx <= w && y + cy <= h) << it->str() << " leaves the grid";
    // The check above does not stop the test, so the loops are clipped to the grid to keep writes
    // inside px: x = -2 with width 5 paints columns 0 to 2.
    for (int j = std::max(y, 0); j < std::min(y + cy, h); ++j)
      for (int i = std::max(x, 0); i < std::min(x + cx, w); ++i) px[static_cast<std::size_t>(j * w + i)] = colour;
  }
  ASSERT_GT(rects, 0);

  int wrong = 0;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Each pixel is an index into the palette, with rows stored from the top, w to a row.
      const long want = static_cast<long>(icon->palette[icon->pixels[j * w + i]]);
      const long got = px[static_cast<std::size_t>(j * w + i)];
      // Every difference is counted, but the first ten alone are described, so a wholly different
      // picture does not flood the output.
      if (got != want && ++wrong <= 10)
        ADD_FAILURE() << "pixel (" << i << ", " << j << ") from the top left: the svg has " << std::hex << got
                      << ", the program icon " << want << std::dec;
    }
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

}  // namespace
