// The drill on the due entries, dialog 2400 "Fällige Vokabeln": the
// intervals of the stages with the entries due at each, and "~Beginnen",
// which runs the drill (dialog 1300) on the due entries, most overdue first.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "learn/learn.h"
#include "learn/schedule.h"
#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/message.h"
#include "ui/shared.h"

// The profile keeps the direction as these numbers.
static_assert(GERMAN_TO_FOREIGN == 0 && FOREIGN_TO_GERMAN == 1);

namespace {

// While the dialog fills its fields, their changes count nothing.
bool filling = false;

LONG Read_Interval(HWND hwnd, int stage) {
  return Read_Whole_Number(hwnd, DUE_INTERVAL(stage), DUE_INTERVAL_MIN, DUE_INTERVAL_MAX);
}

// The due entries by the intervals and the check box as they stand. A stage
// whose interval is not valid shows "-", and so does the total then.
void Show_Counts(HWND hwnd) {
  Due_Options o{};
  bool valid[LS_LAST + 1] = {};
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    const LONG interval = Read_Interval(hwnd, stage);
    valid[stage] = interval >= 0;
    if (valid[stage]) o.intervall[stage - LS_FIRST] = static_cast<USHORT>(interval);
  }
  o.nie_abgefragte = Is_Checked(hwnd, DUE_NEVER) ? 1 : 0;
  const due_stats s = Count_Due(head, voc_index, Day_Of(Current_Date), o);
  bool all_valid = true;
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    if (valid[stage])
      Show_Number(hwnd, DUE_COUNT(stage), s.per_stage[stage]);
    else
      WinSetDlgItemText(hwnd, DUE_COUNT(stage), "-");
    all_valid = all_valid && valid[stage];
  }
  if (all_valid)
    Show_Number(hwnd, DUE_TOTAL, s.total);
  else
    WinSetDlgItemText(hwnd, DUE_TOTAL, "-");
}

void Show_Intervals(HWND hwnd, const USHORT (&intervals)[LS_COUNT]) {
  filling = true;
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage)
    WinSetDlgItemShort(hwnd, DUE_INTERVAL(stage), intervals[stage - LS_FIRST], FALSE);
  filling = false;
  Show_Counts(hwnd);
}

// The stored options into the fields.
void Due_InitDlg(HWND hwnd) {
  filling = true;
  Set_Check(hwnd, DUE_NEVER, due_options.nie_abgefragte != 0);
  Set_Check(hwnd, due_options.richtung == FOREIGN_TO_GERMAN ? DUE_FOREIGN_GERMAN : DUE_GERMAN_FOREIGN, true);
  WinSetDlgItemShort(hwnd, DUE_MAX, due_options.anz_abfragen, FALSE);
  filling = false;
  Show_Intervals(hwnd, due_options.intervall);
}

// "~Beginnen": every field is checked first; a refused one gets the focus
// back and nothing starts. With nothing due the dialog stays; else the
// options are stored and the drill runs on the due entries.
void Begin_Due(HWND hwnd) {
  Due_Options o{};
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    const LONG interval = Read_Interval(hwnd, stage);
    if (interval < 0) {
      char text[120];
      std::snprintf(text, sizeof text, "Stufe %d: Der Abstand muß eine ganze Zahl von %u bis %u Tagen sein!"_cp, stage,
                    DUE_INTERVAL_MIN, DUE_INTERVAL_MAX);
      DisplayMessageOwned(hwnd, text);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DUE_INTERVAL(stage)));
      return;
    }
    o.intervall[stage - LS_FIRST] = static_cast<USHORT>(interval);
  }
  const LONG count = Read_Whole_Number(hwnd, DUE_MAX, DUE_COUNT_MIN, DUE_COUNT_MAX);
  if (count < 0) {
    char text[120];
    std::snprintf(text, sizeof text, "Höchstens: Die Zahl der Abfragen muß zwischen %u und %u liegen!"_cp,
                  DUE_COUNT_MIN, DUE_COUNT_MAX);
    DisplayMessageOwned(hwnd, text);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DUE_MAX));
    return;
  }
  o.anz_abfragen = static_cast<USHORT>(count);
  o.nie_abgefragte = Is_Checked(hwnd, DUE_NEVER) ? 1 : 0;
  o.richtung = Is_Checked(hwnd, DUE_FOREIGN_GERMAN) ? FOREIGN_TO_GERMAN : GERMAN_TO_FOREIGN;

  std::fill(std::begin(Queries), std::end(Queries), 0);
  const LONG due = Init_Due_Array(head, voc_index, Day_Of(Current_Date), o, Queries, count);
  if (due == 0) {
    Show_Information(hwnd, "Heute ist nichts fällig."_cp);
    return;
  }

  due_options = o;
  status = o.richtung;
  query_options = Query_Options{};
  query_options.anz_abfragen = static_cast<USHORT>(std::min(due, count));
  WinDismissDlg(hwnd, 1);
  Run_Drill();
}

}  // namespace

LONG Start_Due_Query() {
  if (!Check_File_Active()) return 0;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndClient, Due_DlgProc, 0, DLG_DUE, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return 0;
}

MRESULT Due_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Due_InitDlg(hwnd);
      return MRVOID;  // the focus goes to the first tab stop, the interval of stage 1
    case WM_HELP:
      Dialog_Help(HELP_DUE);
      return MRVOID;
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (filling) return MRVOID;
      const bool interval = id >= DUE_INTERVAL(LS_FIRST) && id <= DUE_INTERVAL(LS_LAST);
      if ((interval && code == EN_CHANGE) || (id == DUE_NEVER && code == BN_CLICKED)) Show_Counts(hwnd);
      return MRVOID;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DUE_START:  // "~Beginnen", also Enter
          Begin_Due(hwnd);
          break;
        case DUE_STANDARD:  // "~Standard": the default intervals
          Show_Intervals(hwnd, DUE_DEFAULT_OPTIONS.intervall);
          break;
        case DUE_CANCEL:  // "~Abbrechen"
        case DID_CANCEL:  // Esc and closing the window: the same, nothing stored
          WinDismissDlg(hwnd, 1);
          break;
        default:
          break;
      }
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
