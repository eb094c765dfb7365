// What a screen reader (or a test through the accessibility bus) finds of the
// controls of a dialog: the name the user reads, without the mnemonic
// marker, and the role of the control. Buttons, boxes and texts say their
// own text; fields, lists and sliders are named by their label, and the
// controls in a group box are described by its text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "tests/common/bound.h"

namespace {

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kEntry = kTab | ES_MARGIN;
constexpr ULONG kText = WS_VISIBLE;
// Labels beside, above and right of their fields, a column of fields under
// one label, day and month behind one label with a dot between, column
// headings above a list, and a group box whose slider has no label of its
// own.
// clang-format off
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::StaticText, .id = 113, .text = "Sortierfolge", .x = 4, .y = 136, .cx = 50, .cy = 12,
     .style = kText},
    {.kind = CtlKind::DropDown, .id = 114, .text = nullptr, .x = 56, .y = 136, .cx = 54, .cy = 12, .style = kTab},
    {.kind = CtlKind::EntryField, .id = 120, .text = nullptr, .x = 120, .y = 136, .cx = 30, .cy = 12, .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 121, .text = "Anzahl", .x = 154, .y = 136, .cx = 60, .cy = 12, .style = kText},
    {.kind = CtlKind::EntryField, .id = 101, .text = nullptr, .x = 4, .y = 106, .cx = 80, .cy = 12, .style = kEntry},
    {.kind = CtlKind::EntryField, .id = 102, .text = nullptr, .x = 4, .y = 92, .cx = 80, .cy = 12, .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 100, .text = "~Vokabel", .x = 4, .y = 120, .cx = 80, .cy = 8, .style = kText},
    {.kind = CtlKind::StaticText, .id = 110, .text = "Kopien", .x = 120, .y = 106, .cx = 36, .cy = 12, .style = kText},
    {.kind = CtlKind::EntryField, .id = 111, .text = nullptr, .x = 158, .y = 106, .cx = 30, .cy = 12,
     .style = kEntry | ES_READONLY},
    {.kind = CtlKind::StaticText, .id = 130, .text = "von", .x = 4, .y = 70, .cx = 16, .cy = 12, .style = kText},
    {.kind = CtlKind::EntryField, .id = 131, .text = nullptr, .x = 22, .y = 70, .cx = 18, .cy = 12, .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 132, .text = ".", .x = 41, .y = 70, .cx = 3, .cy = 12, .style = kText},
    {.kind = CtlKind::EntryField, .id = 133, .text = nullptr, .x = 46, .y = 70, .cx = 18, .cy = 12, .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 151, .text = "LS", .x = 4, .y = 54, .cx = 20, .cy = 8, .style = kText},
    {.kind = CtlKind::StaticText, .id = 152, .text = "Text", .x = 30, .y = 54, .cx = 50, .cy = 8, .style = kText},
    {.kind = CtlKind::ListBox, .id = 150, .text = nullptr, .x = 4, .y = 20, .cx = 80, .cy = 32, .style = kTab},
    {.kind = CtlKind::GroupBox, .id = 140, .text = "Lernstatus", .x = 100, .y = 20, .cx = 130, .cy = 62,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 141, .text = "~4", .x = 106, .y = 62, .cx = 30, .cy = 10, .style = kTab},
    {.kind = CtlKind::RadioButton, .id = 142, .text = "5", .x = 140, .y = 62, .cx = 30, .cy = 10, .style = kTab},
    {.kind = CtlKind::CheckBox, .id = 144, .text = "Optionen ~sichern", .x = 106, .y = 48, .cx = 100, .cy = 10,
     .style = kTab | WS_GROUP},
    {.kind = CtlKind::Slider, .id = 143, .text = nullptr, .x = 106, .y = 30, .cx = 100, .cy = 14,
     .style = kTab | WS_GROUP, .increments = 10},
    {.kind = CtlKind::PushButton, .id = 160, .text = "~Speichern", .x = 4, .y = 4, .cx = 50, .cy = 12,
     .style = kTab | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = 161, .text = "~Ändern"_cp, .x = 60, .y = 4, .cx = 50, .cy = 12, .style = kTab},
};
// clang-format on
constexpr DlgTemplate kDialog = {9300, "Zugang", FS_DLGBORDER | FS_TITLEBAR, 240, 152, kControls, std::size(kControls)};

class Accessibility : public testing::Test {
 protected:
  void SetUp() override {
    dlg_ = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kDialog.id, nullptr);
    ASSERT_NE(dlg_, NULLHANDLE);
    WinShowWindow(dlg_, TRUE);
  }
  void TearDown() override { WinDestroyWindow(dlg_); }

  QAccessibleInterface* Of(USHORT id) const {
    pm::Window* w = pm::FindChild(dlg_, id);
    return w && w->widget ? QAccessible::queryAccessibleInterface(w->widget.data()) : nullptr;
  }
  std::string Text(USHORT id, QAccessible::Text what) const {
    QAccessibleInterface* a = Of(id);
    return a ? a->text(what).toStdString() : "(no control " + std::to_string(id) + ")";
  }
  std::string Name(USHORT id) const { return Text(id, QAccessible::Name); }
  std::string Description(USHORT id) const { return Text(id, QAccessible::Description); }

  testing_common::Bound bound_{RT_DIALOG, kDialog.id, &kDialog};
  HWND dlg_ = NULLHANDLE;
};

TEST_F(Accessibility, EveryControlHasTheNameTheUserReadsAndItsRole) {
  struct Case {
    USHORT id;
    const char* name;  // UTF-8
    QAccessible::Role role;
  };
  for (const Case& c : {
           // Their own text.
           Case{140, "Lernstatus", QAccessible::Grouping},
           Case{141, "4", QAccessible::RadioButton},
           Case{144, "Optionen sichern", QAccessible::CheckBox},
           Case{110, "Kopien", QAccessible::StaticText},
           Case{160, "Speichern", QAccessible::Button},
           Case{161, "Ändern", QAccessible::Button},
           // Their label: to the left, above, to the right.
           Case{111, "Kopien", QAccessible::EditableText},
           Case{114, "Sortierfolge", QAccessible::ComboBox},
           Case{101, "Vokabel 1", QAccessible::EditableText},
           Case{120, "Anzahl", QAccessible::EditableText},
           // Under the field that has the label, or close behind it on its row.
           Case{102, "Vokabel 2", QAccessible::EditableText},
           Case{131, "von 1", QAccessible::EditableText},
           Case{133, "von 2", QAccessible::EditableText},
           // The column headings over a list.
           Case{150, "LS Text", QAccessible::List},
           // No label in its group box: the group box.
           Case{143, "Lernstatus", QAccessible::Slider},
       }) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    QAccessibleInterface* a = Of(c.id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(a->role(), c.role);
  }
}

TEST_F(Accessibility, ControlsInAGroupBoxAreDescribedByIt) {
  for (USHORT id : {141, 142, 144}) {
    SCOPED_TRACE("control " + std::to_string(id));
    EXPECT_EQ(Description(id), "Lernstatus");
  }
  EXPECT_EQ(Description(143), "") << "named by the group box already";
  EXPECT_EQ(Description(111), "") << "outside the group box";
  EXPECT_EQ(Description(160), "");
}

TEST_F(Accessibility, NamesFollowTheTextsOfLabelsAndGroupBoxes) {
  WinSetDlgItemText(dlg_, 100, "~Wort");
  WinSetDlgItemText(dlg_, 140, "Stufe");
  EXPECT_EQ(Name(101), "Wort 1");
  EXPECT_EQ(Name(102), "Wort 2");
  EXPECT_EQ(Name(143), "Stufe");
  EXPECT_EQ(Description(141), "Stufe");
  // A text without a letter labels nothing: the fields behind it fall back
  // on what the rule finds next.
  WinSetDlgItemText(dlg_, 110, "-");
  EXPECT_EQ(Name(111), "");
}

}  // namespace
