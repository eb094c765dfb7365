// Every dialog of the program as a screen reader finds it: each control that
// takes the focus, and each read-only field that shows a result, has a name,
// and the chosen ones below have the names the user reads beside them.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>
#include <string>

#include "pm/win/internal.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// A dialog of the program loaded through the layer, without its procedure.
class Loaded {
 public:
  explicit Loaded(ULONG id) : dlg_(WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, 0, id, nullptr)) {}
  ~Loaded() {
    if (dlg_) WinDestroyWindow(dlg_);
  }
  Loaded(const Loaded&) = delete;
  Loaded& operator=(const Loaded&) = delete;

  HWND hwnd() const { return dlg_; }
  QAccessibleInterface* Of(USHORT id) const {
    pm::Window* w = pm::FindChild(dlg_, id);
    return w && w->widget ? QAccessible::queryAccessibleInterface(w->widget.data()) : nullptr;
  }

 private:
  HWND dlg_;
};

TEST(DialogNames, EveryControlThatTakesTheFocusOrShowsAResultHasAName) {
  ASSERT_FALSE(DialogTemplates().empty());
  for (const DlgTemplate* t : DialogTemplates()) {
    SCOPED_TRACE("dialog " + std::to_string(t->id));
    const Loaded dlg(t->id);
    ASSERT_NE(dlg.hwnd(), NULLHANDLE);
    for (std::size_t i = 0; i < t->count; ++i) {
      const DlgControl& c = t->controls[i];
      pm::Window* w = pm::FindChild(dlg.hwnd(), c.id);
      ASSERT_TRUE(w && w->widget) << "control " << c.id;
      const bool result = c.kind == CtlKind::EntryField && (c.style & ES_READONLY);
      if (w->widget->focusPolicy() == Qt::NoFocus && !result) continue;
      QAccessibleInterface* a = dlg.Of(c.id);
      ASSERT_NE(a, nullptr) << "control " << c.id;
      EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << "control " << c.id << " has no name";
    }
  }
}

TEST(DialogNames, FieldsAreNamedByTheirLabelsAndButtonsDescribedByTheirGroup) {
  struct Case {
    ULONG dialog;
    USHORT id;
    const char* name;         // UTF-8
    const char* description;  // UTF-8, nullptr: not checked
  };
  const Case cases[] = {
      // "Neue Vokabeln eingeben": two columns under one label each, and the
      // two results at the right.
      {DLG_NEWENTRY, NEWENTRY_FOREIGN1, "Vokabel 1", ""},
      {DLG_NEWENTRY, NEWENTRY_FOREIGN2, "Vokabel 2", ""},
      {DLG_NEWENTRY, NEWENTRY_TRANS1, "Deutsche Bedeutung(en) 1", ""},
      {DLG_NEWENTRY, NEWENTRY_TRANS2, "Deutsche Bedeutung(en) 2", ""},
      {DLG_NEWENTRY, NEWENTRY_TRANS3, "Deutsche Bedeutung(en) 3", ""},
      {DLG_NEWENTRY, NEWENTRY_TRANS4, "Deutsche Bedeutung(en) 4", ""},
      {DLG_NEWENTRY, NEWENTRY_COUNT, "Vokabelanzahl", ""},
      {DLG_NEWENTRY, NEWENTRY_DATE, "Datum", ""},
      {DLG_NEWENTRY, NEWENTRY_LS(1), "1", "Lernstatus"},
      {DLG_NEWENTRY, NEWENTRY_LS(10), "10", "Lernstatus"},
      {DLG_NEWENTRY, NEWENTRY_SAVE, "Speichern", ""},
      // Day, month and year under one label, a dot between each.
      {DLG_CHANGE, CHANGE_INPUT_DAY, "Eingabedatum 1", ""},
      {DLG_CHANGE, CHANGE_INPUT_MONTH, "Eingabedatum 2", ""},
      {DLG_CHANGE, CHANGE_INPUT_YEAR, "Eingabedatum 3", ""},
      // A counter with its label on the right, in a group box.
      {DLG_CHANGE, CHANGE_FALSE, "Anzahl falsch beantwortet", "Erfolgsbilanz"},
      // A label on the left.
      {DLG_PRINT, PRINT_COPIES, "Kopien", nullptr},
      {DLG_PRINT, PRINT_SORT, "Sortierfolge", nullptr},
      {DLG_EDITVOC, EDITVOC_TOTAL, "Gesamt", nullptr},
      // A slider and the count beside it share their label; of different
      // kinds, they are not numbered.
      {DLG_DRILL, DRILL_SLIDER, "Noch abzufragen:", nullptr},
      {DLG_DRILL, DRILL_REMAINING, "Noch abzufragen:", nullptr},
      {DLG_DRILL, DRILL_ANSWER, "Übersetzung", nullptr},
      // No label but their group box.
      {DLG_QUERY, QUERY_SLIDER, "Anzahl Abfragen", ""},
      {DLG_QUERY, QUERY_LS(3), "3", "Lernstatus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("dialog " + std::to_string(c.dialog) + ", control " + std::to_string(c.id));
    const Loaded dlg(c.dialog);
    QAccessibleInterface* a = dlg.Of(c.id);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    if (c.description) {
      EXPECT_EQ(a->text(QAccessible::Description).toStdString(), c.description);
    }
  }
}

}  // namespace
