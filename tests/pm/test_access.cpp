// What a screen reader (or a test through the accessibility bus) finds of the
// controls of a dialog: the name the user reads, without the mnemonic
// marker, and the role of the control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>

#include "pm/base/cp850.h"
#include "pm/test/driver.h"
#include "pm/win/internal.h"
#include "pm/win/pmres.h"

namespace {

constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::GroupBox, .id = 10, .text = "Lernstatus", .x = 4, .y = 40, .cx = 80, .cy = 40,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 14, .text = "~4", .x = 8, .y = 60, .cx = 30, .cy = 10, .style = kTab},
    {.kind = CtlKind::CheckBox, .id = 20, .text = "Optionen ~sichern", .x = 90, .y = 60, .cx = 90, .cy = 10,
     .style = kTab | WS_GROUP},
    {.kind = CtlKind::StaticText, .id = 30, .text = "Kopien", .x = 90, .y = 46, .cx = 40, .cy = 10,
     .style = WS_VISIBLE},
    {.kind = CtlKind::EntryField, .id = 31, .text = nullptr, .x = 130, .y = 46, .cx = 40, .cy = 10,
     .style = kTab | ES_MARGIN},
    {.kind = CtlKind::ListBox, .id = 40, .text = nullptr, .x = 90, .y = 20, .cx = 80, .cy = 24, .style = kTab},
    {.kind = CtlKind::PushButton, .id = 50, .text = "~Speichern", .x = 4, .y = 4, .cx = 60, .cy = 14,
     .style = kTab | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = 51, .text = "~Ändern"_cp, .x = 70, .y = 4, .cx = 60, .cy = 14,
     .style = kTab},
};
constexpr DlgTemplate kDialog = {9300, "Zugang", FS_DLGBORDER | FS_TITLEBAR, 180, 84, kControls,
                                 std::size(kControls)};
const RESOURCE kResources[] = {{RT_DIALOG, kDialog.id, &kDialog}};

TEST(Accessibility, ControlsCarryTheirTextAsNameAndTheirRole) {
  ASSERT_EQ(DosBindResources(kResources, std::size(kResources)), NO_ERROR);
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, kDialog.id, nullptr);
  ASSERT_NE(dlg, NULLHANDLE);
  WinShowWindow(dlg, TRUE);
  struct Case {
    USHORT id;
    const char* name;  // UTF-8
    QAccessible::Role role;
  };
  for (const Case& c : {Case{10, "Lernstatus", QAccessible::Grouping}, Case{14, "4", QAccessible::RadioButton},
                        Case{20, "Optionen sichern", QAccessible::CheckBox}, Case{30, "Kopien", QAccessible::StaticText},
                        Case{31, nullptr, QAccessible::EditableText}, Case{40, nullptr, QAccessible::List},
                        Case{50, "Speichern", QAccessible::Button}, Case{51, "Ändern", QAccessible::Button}}) {
    SCOPED_TRACE("control " + std::to_string(c.id));
    pm::Window* w = pm::FindChild(dlg, c.id);
    ASSERT_TRUE(w && w->widget);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w->widget.data());
    ASSERT_NE(a, nullptr);
    if (c.name) {
      EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    }
    EXPECT_EQ(a->role(), c.role);
  }
  WinDestroyWindow(dlg);
  DosUnbindResources(kResources);
}

}  // namespace
