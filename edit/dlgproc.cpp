// The dialog procedures of the editing dialogs.
#include "edit/edit.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/shared.h"

// ---- New entries (dialog 900) ------------------------------------------------

namespace {

// The learning stage of the checked radio button "1" to "10".
SHORT Checked_Stage(HWND hwnd) {
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage)
    if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, NEWENTRY_LS(stage), BM_QUERYCHECK, MPVOID, MPVOID)) == 1) return stage;
  return LS_FIRST;  // one of them is always checked; the opening checks "1"
}

// "~Speichern": the checks in their order, then one new record at the end of
// the list. A failed check leaves the form and the list as they are.
void Save_Entry(HWND hwnd) {
  char text[VOC_TEXT];
  if (voc_index == VOC_MAX) {
    DisplayMessage("Es wurde die maximale Anzahl an Vokabeln eingegeben!");
    return;
  }
  WinQueryDlgItemText(hwnd, NEWENTRY_FOREIGN1, sizeof text, text);
  if (text[0] == '\0') {
    Show_Information(hwnd, "Bitte geben Sie eine Vokabel ein!");
    return;
  }
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS1, sizeof text, text);
  if (text[0] == '\0') {
    Show_Information(hwnd, "Bitte geben Sie die Deutsche Bedeutung ein!");
    return;
  }
  WinQueryDlgItemText(hwnd, NEWENTRY_FOREIGN1, sizeof text, text);
  if (SearchDoubleVoc(text) == 0) {
    Show_Information(hwnd, "Vokabel schon vorhanden!");
    return;
  }
  char texts[6][VOC_TEXT];
  const USHORT ids[6] = {NEWENTRY_FOREIGN1, NEWENTRY_FOREIGN2, NEWENTRY_TRANS1,
                         NEWENTRY_TRANS2,   NEWENTRY_TRANS3,   NEWENTRY_TRANS4};
  for (std::size_t t = 0; t < 6; ++t) WinQueryDlgItemText(hwnd, ids[t], VOC_TEXT, texts[t]);
  if (Append_Entry({texts[0], texts[1], texts[2], texts[3], texts[4], texts[5]}, Day_Of(Current_Date),
                   Checked_Stage(hwnd)) == nullptr) {
    DisplayMessage("Ungenügender Hauptspeicher!"_cp);
    return;
  }
  WinSetDlgItemShort(hwnd, NEWENTRY_COUNT, static_cast<USHORT>(voc_index), FALSE);

  DosBeep(TONE_RIGHT.frequency, TONE_RIGHT.duration);
  PostStatusText("Vokabel wurde gesichert");
  Update_Form(hwnd);
}

}  // namespace

LONG New_Entries() {
  if (!Check_File_Active()) return 0;
  PostStatusText("Neue Vokabeln eingeben");
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, NewEntryDlgProc, 0, DLG_NEWENTRY, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return 0;
}

MRESULT NewEntryDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Init_Entry_DlgProc(hwnd, Current_Date);
      return MRFROMLONG(FALSE);  // the focus goes to the first tab stop, 903
    case WM_HELP:
      Dialog_Help(HELP_NEWENTRY);
      return MRVOID;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case NEWENTRY_SAVE:  // "~Speichern", and Enter
          Save_Entry(hwnd);
          break;
        case NEWENTRY_DISCARD:  // "~Verwerfen"
          Update_Form(hwnd);
          break;
        case NEWENTRY_LEAVE:  // "~Eingabe verlassen", the only way out
          WinDismissDlg(hwnd, 1);
          break;
        default:  // Esc's cancel and every other command are ignored
          break;
      }
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- The list editor (dialog 1400) ----------------------------------------------

namespace {

const char* const kMarkFirst = "Bitte markieren Sie zuerst einen Datensatz!";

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
  VocOrder order;
  const char* status;
};
constexpr SortButton kSorts[] = {
    {EDITVOC_SORT_AL, VocOrder::Alphabet, "Alphabetisch sortiert"},
    {EDITVOC_SORT_LS, VocOrder::Stage, "Nach Lernstatus sortiert"},
    {EDITVOC_SORT_ED, VocOrder::EntryDate, "Nach Eingabedatum sortiert"},
    {EDITVOC_SORT_WI, VocOrder::Knowledge, "Nach Wissensstand sortiert"},
    {EDITVOC_SORT_LD, VocOrder::LastQuery, "Nach letzter Abfrage sortiert"},
};

// Sorts the whole list; its order is the list's order from now on. The rows
// are built anew, so every mark goes.
void sort_list(HWND hwnd, const SortButton& s) {
  Sort_Voc_List(s.order);
  PostStatusText(s.status);
  Edit_Voc_InitDlg(hwnd);
}

// The change dialog for the first marked row.
void change_entry(HWND hwnd, HWND list) {
  const SHORT row = first_mark(list);
  if (row == LIT_NONE) {
    Show_Information(hwnd, kMarkFirst);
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
  if (!Check_File_Active()) return 0;
  PostStatusText("Vokabeln bearbeiten...");
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, Edit_Voc_DlgProc, 0, DLG_EDITVOC, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
  return 0;
}

LONG EditLoeschen(HWND hwndElement, HWND hwnd) {
  if (first_mark(hwndElement) == LIT_NONE) {
    Show_Information(hwnd, kMarkFirst);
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
          Show_Information(hwnd, "Drucken - noch nicht implementiert!");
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
  Show_Information(hwnd, text, MB_WARNING);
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

// ---- Search (dialog 1600) and marking by conditions (dialog 2000) ----

namespace {

constexpr ULONG kInformation = MB_OK | MB_INFORMATION | MB_MOVEABLE;

// Marks the entry at list position k in the list editor: row k - 1.
void Mark_Entry(LONG k) {
  WinSendDlgItemMsg(hwndEditVoc, EDITVOC_LIST, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(k - 1)), MPFROMLONG(TRUE));
}

// "Gefunden: N" under the given title.
void Show_Found(HWND hwnd, LONG count, const char* title) {
  char text[32];
  std::snprintf(text, sizeof text, "Gefunden: %ld", static_cast<long>(count));
  WinMessageBox(HWND_DESKTOP, hwnd, text, title, ID_MESSAGEBOX, kInformation);
}

void Show_Nothing_Found(HWND hwnd) { Show_Information(hwnd, "Es konnte kein Datensatz gefunden werden!"); }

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
