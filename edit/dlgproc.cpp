// The dialog procedures of the editing dialogs.
#include <cstddef>
#include <cstring>

#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "resources/ids.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/shared.h"

// ---- New entries (dialog 900) ------------------------------------------------

namespace {

// The notices of "~Speichern": a box of its own, owned by the dialog.
void Entry_Information(HWND hwnd, const char* text) {
  WinMessageBox(HWND_DESKTOP, hwnd, text, "Information", ID_MESSAGEBOX, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

// The learning stage of the checked radio button "1" to "10".
SHORT Checked_Stage(HWND hwnd) {
  for (int stage = 1; stage <= 10; ++stage)
    if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, NEWENTRY_LS(stage), BM_QUERYCHECK, MPVOID, MPVOID)) == 1)
      return static_cast<SHORT>(stage);
  return 1;  // one of them is always checked; the opening checks "1"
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
    Entry_Information(hwnd, "Bitte geben Sie eine Vokabel ein!");
    return;
  }
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS1, sizeof text, text);
  if (text[0] == '\0') {
    Entry_Information(hwnd, "Bitte geben Sie die Deutsche Bedeutung ein!");
    return;
  }
  WinQueryDlgItemText(hwnd, NEWENTRY_FOREIGN1, sizeof text, text);
  if (SearchDoubleVoc(text) == 0) {
    Entry_Information(hwnd, "Vokabel schon vorhanden!");
    return;
  }
  if (Create_Record(voc_index == 0 ? NEW_LIST : APPEND) != 0) {
    DisplayMessage("Ungenügender Hauptspeicher!"_cp);
    return;
  }
  WinSetDlgItemShort(hwnd, NEWENTRY_COUNT, static_cast<USHORT>(voc_index), FALSE);

  // Every byte up to the link is set, so that nothing of an earlier record
  // in the same block reaches the file.
  std::memset(z, 0, offsetof(vocrecord, next));
  WinQueryDlgItemText(hwnd, NEWENTRY_FOREIGN1, VOC_TEXT, z->fremd_vok_1);
  WinQueryDlgItemText(hwnd, NEWENTRY_FOREIGN2, VOC_TEXT, z->fremd_vok_2);
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS1, VOC_TEXT, z->trans_1);
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS2, VOC_TEXT, z->trans_2);
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS3, VOC_TEXT, z->trans_3);
  WinQueryDlgItemText(hwnd, NEWENTRY_TRANS4, VOC_TEXT, z->trans_4);
  z->input = {Current_Date.day, Current_Date.month, Current_Date.year};
  z->ls = Checked_Stage(hwnd);
  z->repeat = 0;
  z->repeat_false = 0;
  z->repeat_true = 0;
  z->last_repeat = {1, 1, 1};  // never asked: the mark of a new entry
  z->status = 22;

  DosBeep(1000, 50);
  PostStatusText("Vokabel wurde gesichert");
  Update_Form(hwnd);
}

}  // namespace

LONG New_Entries() {
  if (!is_file_active) {
    DisplayMessage("Es ist keine Datei aktiv!");
    return 0;
  }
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
