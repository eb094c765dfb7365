// The dialog procedures of the editing dialogs.
#include "edit/edit.h"

#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/shared.h"

// ---- The list editor (dialog 1400) ----------------------------------------------

namespace {

const char* const kMarkFirst = "Bitte markieren Sie zuerst einen Datensatz!";

void information(HWND owner, const char* text) {
  WinMessageBox(HWND_DESKTOP, owner, text, "Information", ID_MESSAGEBOX, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

// The release of the Delete key, as a WM_CHAR reports it.
bool delete_key_released(MPARAM mp1, MPARAM mp2) {
  const USHORT fs = SHORT1FROMMP(mp1);
  return (fs & KC_KEYUP) && !(fs & KC_CHAR) && (fs & KC_VIRTUALKEY) && SHORT2FROMMP(mp2) == VK_DELETE;
}

SHORT first_mark(HWND list) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), MPVOID)));
}

void show_total(HWND hwnd) {
  const MRESULT rows = WinSendDlgItemMsg(hwnd, EDITVOC_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID);
  WinSetDlgItemShort(hwnd, EDITVOC_TOTAL, SHORT1FROMMR(rows), TRUE);
}

// The sort buttons, their sorts and what the status line says after them.
struct SortButton {
  USHORT id;
  vocrecord* (*sort)(vocrecord*);
  const char* status;
};
constexpr SortButton kSorts[] = {
    {EDITVOC_SORT_AL, mergesort_al, "Alphabetisch sortiert"},
    {EDITVOC_SORT_LS, mergesort_ls, "Nach Lernstatus sortiert"},
    {EDITVOC_SORT_ED, mergesort_ed, "Nach Eingabedatum sortiert"},
    {EDITVOC_SORT_WI, mergesort_wi, "Nach Wissensstand sortiert"},
    {EDITVOC_SORT_LD, mergesort_ld, "Nach letzter Abfrage sortiert"},
};

// Sorts the whole list; its order is the list's order from now on. The rows
// are built anew, so every mark goes.
void sort_list(HWND hwnd, const SortButton& s) {
  if (voc_index > 0) {
    Get_schluss();
    head = s.sort(head);
  }
  PostStatusText(s.status);
  Edit_Voc_InitDlg(hwnd);  // puts z back on the last entry
}

// The change dialog for the first marked row.
void change_entry(HWND hwnd, HWND list) {
  const SHORT row = first_mark(list);
  if (row == LIT_NONE) {
    information(hwnd, kMarkFirst);
    return;
  }
  voc_position = row + 1;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwnd, Change_Voc_DlgProc, 0, DLG_CHANGE, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
}

void specify_marks(HWND hwnd) { WinDlgBox(HWND_DESKTOP, hwnd, Specify_Tag_DlgProc, 0, DLG_SPECIFY, nullptr); }

void search(HWND hwnd) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwnd, Search_Voc_DlgProc, 0, DLG_SEARCH, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
}

}  // namespace

LONG Edit_Vocabulary() {
  if (voc_index == 0) {
    DisplayMessage("Keine Daten zum Bearbeiten vorhanden!");
    return 0;
  }
  if (!is_file_active) {
    DisplayMessage("Es ist keine Datei aktiv!");
    return 0;
  }
  PostStatusText("Vokabeln bearbeiten...");
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, Edit_Voc_DlgProc, 0, DLG_EDITVOC, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return 0;
}

LONG EditLoeschen(HWND hwndElement, HWND hwnd) {
  if (first_mark(hwndElement) == LIT_NONE) {
    information(hwnd, kMarkFirst);
    return 1;
  }
  if (WinMessageBox(HWND_DESKTOP, hwnd, "Dieser Schritt kann nicht mehr rückgängig gemacht werden!"_cp,
                    "Löschen von Vokabeln"_cp, ID_MESSAGEBOX, MB_OKCANCEL | MB_WARNING | MB_MOVEABLE) == MBID_CANCEL)
    return 1;
  // Row and entry go together, so the rows below move up in step with the
  // entries.
  for (SHORT row = first_mark(hwndElement); row != LIT_NONE; row = first_mark(hwndElement)) {
    WinSendMsg(hwndElement, LM_DELETEITEM, MPFROMSHORT(row), MPVOID);
    Delete_Record(static_cast<SHORT>(row + 1));
  }
  show_total(hwnd);
  PostStatusText("Vokabel(n) wurden gelöscht"_cp);
  return 0;
}

MRESULT Edit_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  static HWND hwndElement = 0;  // the list box 1405
  hwndEditVoc = hwnd;
  switch (msg) {
    case WM_INITDLG:
      Edit_Voc_InitDlg(hwnd);
      hwndElement = WinWindowFromID(hwnd, EDITVOC_LIST);
      break;
    case WM_BUTTON2CLICK:
      specify_marks(hwnd);
      break;
    case WM_HELP:
      Dialog_Help(HELP_EDITVOC);
      break;
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
      if (id == EDITVOC_LIST && code == LN_ENTER) {
        change_entry(hwnd, hwndElement);
        return MRVOID;
      }
      if (id == EDITVOC_LIST && code == WM_BUTTON2CLICK) {
        specify_marks(hwnd);
        return MRVOID;
      }
      if (code == BN_CLICKED)
        for (const SortButton& s : kSorts)
          if (s.id == id) {
            sort_list(hwnd, s);
            return MRVOID;
          }
      break;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case EDITVOC_QUIT:
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        case EDITVOC_MARK:
          for (LONG row = 0; row < voc_index; ++row)
            WinSendMsg(hwndElement, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(row)), MPFROMLONG(TRUE));
          return MRVOID;
        case EDITVOC_UNMARK:
          WinSendMsg(hwndElement, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMLONG(FALSE));
          return MRVOID;
        case EDITVOC_SPECIFY:
          specify_marks(hwnd);
          return MRVOID;
        case EDITVOC_DELETE:
          EditLoeschen(hwndElement, hwnd);
          return MRVOID;
        case EDITVOC_CHANGE:
          change_entry(hwnd, hwndElement);
          return MRVOID;
        case EDITVOC_SEARCH:
          search(hwnd);
          return MRVOID;
        case EDITVOC_UPDATE:
          Edit_Voc_InitDlg(hwnd);
          return MRVOID;
        case EDITVOC_PRINT:
          information(hwnd, "Drucken - noch nicht implementiert!");
          return MRVOID;
      }
      break;  // the cancel command of Esc closes the dialog like "~Beenden"
    case WM_CHAR:
      if (delete_key_released(mp1, mp2)) {
        EditLoeschen(hwndElement, hwnd);
        return MRVOID;
      }
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- Changing one entry (dialog 1500) ---------------------------------------------

namespace {

// "<<" and ">>" at the ends of the list.
void cannot_browse(HWND hwnd, const char* text) {
  WinMessageBox(HWND_DESKTOP, hwnd, text, "Information", ID_MESSAGEBOX, MB_OK | MB_WARNING | MB_MOVEABLE);
  PostStatusText(text);
}

// Saves the entry on screen and shows the next marked one of the list
// editor, if there is one after it.
void next_mark(HWND hwnd) {
  if (voc_position >= voc_index) return;
  Save_Change_Dlg(hwnd);
  const HWND list = WinWindowFromID(hwndEditVoc, EDITVOC_LIST);
  if (list == NULLHANDLE) return;
  const SHORT row = static_cast<SHORT>(
      SHORT1FROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<SHORT>(voc_position - 1)), MPVOID)));
  if (row == LIT_NONE) return;
  voc_position = row + 1;
  ShowDS_Change_Dlg(hwnd);
}

}  // namespace

MRESULT Change_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Init_ChangeVoc_Dlg(hwnd);
      ShowDS_Change_Dlg(hwnd);
      break;
    case WM_HELP:
      Dialog_Help(HELP_EDITVOC);
      break;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case CHANGE_SAVE:
          Save_Change_Dlg(hwnd);
          PostStatusText("Vokabel wurde gesichert");
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        case CHANGE_DISCARD:
          PostStatusText("Änderungen verworfen"_cp);
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        case CHANGE_NEXT:
          if (voc_position >= voc_index) {
            cannot_browse(hwnd, "Ende der Liste - Weiterblättern unmöglich"_cp);
            return MRVOID;
          }
          Save_Change_Dlg(hwnd);
          ++voc_position;
          ShowDS_Change_Dlg(hwnd);
          return MRVOID;
        case CHANGE_PREVIOUS:
          if (voc_position <= 1) {
            cannot_browse(hwnd, "Anfang der Liste - Weiterblättern unmöglich"_cp);
            return MRVOID;
          }
          Save_Change_Dlg(hwnd);
          --voc_position;
          ShowDS_Change_Dlg(hwnd);
          return MRVOID;
        case CHANGE_NEXT_MARK:
          next_mark(hwnd);
          return MRVOID;
      }
      break;  // the cancel command of Esc closes the dialog without saving
    case WM_CHAR:
      // The Delete key edits the fields; its release must not reach the list
      // editor, where it would delete the marked entries.
      if (delete_key_released(mp1, mp2)) return MRVOID;
      break;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
