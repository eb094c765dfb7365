// The dialog procedures of the editing dialogs.
#include "edit/edit.h"

#include <cstdio>
#include <cstdlib>

#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "ui/shared.h"

// ---- Search (dialog 1600) and mark specification (dialog 2000) ----

namespace {

constexpr ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;

// Marks the entry at list position k in the list editor: row k - 1.
void Mark_Entry(LONG k) {
  WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(k - 1)),
                    MPFROMLONG(TRUE));
}

// "Gefunden: N" under the given title.
void Show_Found(HWND hwnd, LONG count, const char* title) {
  char text[32];
  std::snprintf(text, sizeof text, "Gefunden: %ld", static_cast<long>(count));
  WinMessageBox(HWND_DESKTOP, hwnd, text, title, ID_MESSAGEBOX, kInformation);
}

void Show_Nothing_Found(HWND hwnd) {
  WinMessageBox(HWND_DESKTOP, hwnd, "Es konnte kein Datensatz gefunden werden!", "Information", ID_MESSAGEBOX,
                kInformation);
}

// "~Suche Starten": the hits replace the marks. An entry counts once,
// whichever of its texts holds the search text.
void Search_Voc(HWND hwnd) {
  char wanted[VOC_TEXT];
  WinQueryDlgItemText(hwnd, SEARCH_TEXT, sizeof wanted, wanted);
  if (wanted[0] == '\0') {
    WinMessageBox(HWND_DESKTOP, hwnd, "Kein gültiger Suchtext!"_cp, "Fehler!", ID_MESSAGEBOX,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
    return;
  }
  WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
  LONG count = 0;
  const vocrecord* r = head;
  for (LONG k = 1; k <= voc_index; ++k, r = r->next) {
    for (const char* field : {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4}) {
      if (search_string(field, wanted)) {
        ++count;
        Mark_Entry(k);
        break;
      }
    }
  }
  if (count == 0) {
    Show_Nothing_Found(hwnd);  // the dialog stays for another text
    return;
  }
  Show_Found(hwnd, count, "Suchergebnis");
  WinDismissDlg(hwnd, 1);
}

USHORT Query_Check(HWND hwnd, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, MPVOID, MPVOID)) ? 1 : 0;
}

// A number field: its first 4 characters as atoi reads them, so an empty
// or non-numeric field gives 0.
USHORT Query_Number(HWND hwnd, USHORT id) {
  char text[5];
  WinQueryDlgItemText(hwnd, id, sizeof text, text);
  return static_cast<USHORT>(std::atoi(text));
}

voc_date Query_Date(HWND hwnd, USHORT dayId, USHORT monthId, USHORT yearId) {
  return {Query_Number(hwnd, dayId), Query_Number(hwnd, monthId), Query_Number(hwnd, yearId)};
}

bool In_Date_Range(const voc_date& date) {
  return comp_datum(date, tag_options.date_from) >= 0 && comp_datum(date, tag_options.date_to) <= 0;
}

// Whether the entry meets every condition of tag_options that is on.
bool Meets_Tag_Options(const vocrecord& r) {
  const Tag_Options& t = tag_options;
  const bool never_asked =
      t.tag_new_voc == 0 || (r.last_repeat.day == 1 && r.last_repeat.month == 1 && r.last_repeat.year == 1);
  // The stage as a signed number, the bounds as unsigned ones.
  const bool stage = t.tag_LS == 0 || (int{t.LS_from} <= int{r.ls} && int{r.ls} <= int{t.LS_to});
  bool date = true;
  if (t.tag_date != 0) {
    if (t.tag_entrydate == 1) date = In_Date_Range(r.input);
    if (t.tag_lastdate == 1) date = In_Date_Range(r.last_repeat);  // takes the place of the entry date
  }
  return never_asked && stage && date;
}

// "~OK": the conditions from the controls, saved as the default when asked
// to, then the hits added to the marks. Marked entries that match count too.
void Specify_Tag(HWND hwnd) {
  tag_options.tag_new_voc = Query_Check(hwnd, SPECIFY_NEW);
  tag_options.tag_date = Query_Check(hwnd, SPECIFY_DATE);
  tag_options.tag_LS = Query_Check(hwnd, SPECIFY_LS);
  tag_options.tag_entrydate = Query_Check(hwnd, SPECIFY_ENTRYDATE);
  tag_options.tag_lastdate = Query_Check(hwnd, SPECIFY_LASTDATE);
  tag_options.LS_from = Query_Number(hwnd, SPECIFY_LS_FROM);
  tag_options.LS_to = Query_Number(hwnd, SPECIFY_LS_TO);
  tag_options.date_from = Query_Date(hwnd, SPECIFY_FROM_DAY, SPECIFY_FROM_MONTH, SPECIFY_FROM_YEAR);
  tag_options.date_to = Query_Date(hwnd, SPECIFY_TO_DAY, SPECIFY_TO_MONTH, SPECIFY_TO_YEAR);

  if (Query_Check(hwnd, SPECIFY_SAVE_OPTIONS)) lexitorium_options.to = tag_options;

  LONG count = 0;
  const vocrecord* r = head;
  for (LONG k = 1; k <= voc_index; ++k, r = r->next) {
    if (Meets_Tag_Options(*r)) {
      ++count;
      Mark_Entry(k);
    }
  }
  if (count == 0) {
    Show_Nothing_Found(hwnd);
    return;
  }
  Show_Found(hwnd, count, "Information");
  WinDismissDlg(hwnd, 1);
}

}  // namespace

MRESULT Search_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, SEARCH_TEXT, EM_SETTEXTLIMIT, MPFROMSHORT(VOC_TEXT - 1), MPVOID);
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, SEARCH_TEXT));
      return MRFROMLONG(TRUE);  // the focus is where it belongs
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case SEARCH_START:  // "~Suche Starten", also Enter
          Search_Voc(hwnd);
          return MRVOID;
        case SEARCH_CANCEL:  // "~Abbrechen"
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        default:  // Esc and every other command leave the dialog open
          return MRVOID;
      }
    case WM_HELP:
      Dialog_Help(HELP_SEARCH);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT Specify_Tag_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Init_Specify_Tag(hwnd);
      return MRVOID;
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1);
      if (SHORT2FROMMP(mp1) == BN_CLICKED && (id == SPECIFY_DATE || id == SPECIFY_LS))
        Enable_Specify_Group(hwnd, id, Query_Check(hwnd, id));
      return MRVOID;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case SPECIFY_OK:  // "~OK", also Enter
          Specify_Tag(hwnd);
          return MRVOID;
        case SPECIFY_CANCEL:  // "~Abbrechen": no marks, the saved default as it was
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        default:  // Esc and every other command leave the dialog open
          return MRVOID;
      }
    case WM_HELP:
      Dialog_Help(HELP_SPECIFY);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
