// The program's dialog templates: each fits its dialog without overlaps, and
// each has its controls as designed.
#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <utility>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

TEST(DialogTemplates, EveryDialogFitsAndNoControlsOverlap) {
  ASSERT_FALSE(DialogTemplates().empty());
  for (const DlgTemplate* t : DialogTemplates()) {
    SCOPED_TRACE("dialog " + std::to_string(t->id));
    const DlgTemplate& d = *t;
    // These kinds are drawn around or behind other controls, so an overlap with one of them is
    // intended and the pair is skipped.
    auto container = [](CtlKind k) { return k == CtlKind::GroupBox || k == CtlKind::Frame || k == CtlKind::FilledRect; };
    for (std::size_t i = 0; i < d.count; ++i) {
      const DlgControl& a = d.controls[i];
      // Touching the border is allowed: a control with x + cx equal to the dialog's cx still fits.
      EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.cx <= d.cx && a.y + a.cy <= d.cy)
          << "control " << a.id << " leaves the dialog";
      // Starting at i + 1 compares each pair once and never a control with itself.
      for (std::size_t j = i + 1; j < d.count; ++j) {
        const DlgControl& b = d.controls[j];
        if (container(a.kind) || container(b.kind)) continue;
        // QRect takes width and height and intersects() needs a shared cell, so neighbours may
        // touch: x 0 with cx 10 covers 0 to 9 and does not meet a control at x 10.
        const QRect ra(a.x, a.y, a.cx, a.cy), rb(b.x, b.y, b.cx, b.cy);
        EXPECT_FALSE(ra.intersects(rb)) << a.id << " overlaps " << b.id;
      }
    }
  }
}

TEST(DialogTemplates, NewFileDialogHasItsControlsInTemplateOrder) {
  const void* data = nullptr;
  ASSERT_EQ(DosGetResource(0, RT_DIALOG, DLG_NEWFILE, &data), NO_ERROR);
  const auto* t = static_cast<const DlgTemplate*>(data);
  ASSERT_NE(t, nullptr);
  EXPECT_STREQ(t->title, "Neue Datei erstellen"_cp);
  EXPECT_EQ(t->cx, 212);
  EXPECT_EQ(t->cy, 92);
  std::vector<USHORT> ids;
  for (std::size_t i = 0; i < t->count; ++i) ids.push_back(t->controls[i].id);
  // Compares count and order too, so a control that is added, dropped or moved within the template
  // fails here.
  EXPECT_EQ(ids, (std::vector<USHORT>{801, 802, 803, 804, 807, 808, 805, 806, 809}));
  // Returns a copy; an id that is not in the template gives a value-initialized control instead of
  // a bad pointer.
  auto ctl = [t](USHORT id) {
    for (std::size_t i = 0; i < t->count; ++i)
      if (t->controls[i].id == id) return t->controls[i];
    return DlgControl{};
  };
  // Each label directly above its field; the three buttons in one row below all fields.
  for (auto [field, label] : {std::pair{801, 802}, {803, 804}, {807, 808}}) {
    SCOPED_TRACE(testing::Message() << "field " << field << " with label " << label);
    EXPECT_EQ(ctl(field).kind, CtlKind::EntryField);
    EXPECT_EQ(ctl(label).kind, CtlKind::StaticText);
    // Dialog coordinates grow upwards from the bottom edge, so "above" means the label's y is at
    // or beyond the field's top, y + cy.
    EXPECT_GE(ctl(label).y, ctl(field).y + ctl(field).cy);
  }
  EXPECT_GT(ctl(801).y, ctl(803).y);
  EXPECT_GT(ctl(803).y, ctl(807).y);
  for (USHORT b : {805, 806, 809}) {
    SCOPED_TRACE("button " + std::to_string(b));
    EXPECT_EQ(ctl(b).kind, CtlKind::PushButton);
    EXPECT_EQ(ctl(b).y, ctl(805).y);
    // 807 is the lowest field, as the two checks before the loop establish, so staying under it
    // clears all three.
    EXPECT_LT(ctl(b).y + ctl(b).cy, ctl(807).y);
  }
  EXPECT_TRUE(ctl(805).style & BS_DEFAULT);
  EXPECT_TRUE(ctl(809).style & BS_HELP);
  EXPECT_EQ(ctl(809).bg, RGB(200, 200, 0));
  EXPECT_STREQ(ctl(804).text, "Fremsprache"_cp);
  EXPECT_STREQ(ctl(806).text, "A~bbrechen"_cp);
}

}  // namespace
