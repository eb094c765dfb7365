// The initialisers of the editing dialogs.
#include "edit/edit.h"

#include "resources/ids.h"
#include "settings/options.h"

// ---- Mark specification (dialog 2000) ----

namespace {

// The controls that "Bestimmtes Datum" and "Bestimmter Lernstatus" govern;
// their labels stay enabled.
constexpr USHORT kSpecifyDateGroup[] = {SPECIFY_ENTRYDATE, SPECIFY_LASTDATE, SPECIFY_FROM_DAY,
                                        SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR, SPECIFY_TO_DAY,
                                        SPECIFY_TO_MONTH,  SPECIFY_TO_YEAR,  SPECIFY_DATE_GROUP};
constexpr USHORT kSpecifyStageGroup[] = {SPECIFY_LS_FROM, SPECIFY_LS_GROUP, SPECIFY_LS_TO};

void Check(HWND hwnd, USHORT id) { WinSendDlgItemMsg(hwnd, id, BM_SETCHECK, MPFROMSHORT(1), MPVOID); }

void Show_Date(HWND hwnd, USHORT dayId, USHORT monthId, USHORT yearId, const voc_date& date) {
  WinSetDlgItemShort(hwnd, dayId, date.day, FALSE);
  WinSetDlgItemShort(hwnd, monthId, date.month, FALSE);
  WinSetDlgItemShort(hwnd, yearId, date.year, FALSE);
}

}  // namespace

void Enable_Specify_Group(HWND hwnd, USHORT checkBox, BOOL enable) {
  if (checkBox == SPECIFY_DATE) {
    for (USHORT id : kSpecifyDateGroup) WinEnableWindow(WinWindowFromID(hwnd, id), enable);
  } else if (checkBox == SPECIFY_LS) {
    for (USHORT id : kSpecifyStageGroup) WinEnableWindow(WinWindowFromID(hwnd, id), enable);
  }
}

// Every opening starts from the saved default. The range fields of a
// condition that is off stay empty.
void Init_Specify_Tag(HWND hwnd) {
  tag_options = Tag_Options{};
  tag_options = lexitorium_options.to;

  if (tag_options.tag_date == 0) Enable_Specify_Group(hwnd, SPECIFY_DATE, FALSE);
  if (tag_options.tag_LS == 0) Enable_Specify_Group(hwnd, SPECIFY_LS, FALSE);

  if (tag_options.tag_new_voc == 1) Check(hwnd, SPECIFY_NEW);
  if (tag_options.tag_LS == 1) {
    Check(hwnd, SPECIFY_LS);
    WinSetDlgItemShort(hwnd, SPECIFY_LS_FROM, tag_options.LS_from, FALSE);
    WinSetDlgItemShort(hwnd, SPECIFY_LS_TO, tag_options.LS_to, FALSE);
  }
  if (tag_options.tag_date == 1) {
    Check(hwnd, SPECIFY_DATE);
    Show_Date(hwnd, SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR, tag_options.date_from);
    Show_Date(hwnd, SPECIFY_TO_DAY, SPECIFY_TO_MONTH, SPECIFY_TO_YEAR, tag_options.date_to);
  }
  if (tag_options.tag_entrydate == 1) Check(hwnd, SPECIFY_ENTRYDATE);
  if (tag_options.tag_lastdate == 1) Check(hwnd, SPECIFY_LASTDATE);
}
