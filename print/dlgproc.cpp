// The print settings dialog and its command.
#include <cstring>

#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/base/dosmem.h"
#include "pm/base/dosthread.h"
#include "pm/win/stddlg.h"
#include "print/print.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "ui/shared.h"

namespace {

// What the dialog keeps from one opening to the next.
PVOID ppuffer = nullptr;     // the queue records of the last opening
ULONG anzahlgefunden = 0;    // records in it
ULONG gesamtanzahl = 0;      // queues the spooler knows
ULONG laengeinbyte = 0;      // bytes they need
char szFamilyname[40] = "";  // the font family chosen last; the font dialog starts there

PRQINFO3* Queue_Records() { return static_cast<PRQINFO3*>(ppuffer); }

enum class Queues { Listed, None, NoMemory };

// Fills the device list with the queues in the spooler's order and shows the
// first.
Queues List_Queues(HWND hwnd) {
  if (ppuffer != nullptr) {  // no job refers to it: each took what it needs
    DosFreeMem(ppuffer);
    ppuffer = nullptr;
  }
  anzahlgefunden = gesamtanzahl = laengeinbyte = 0;
  SplEnumQueue(nullptr, 3, nullptr, 0, &anzahlgefunden, &gesamtanzahl, &laengeinbyte, nullptr);
  if (gesamtanzahl == 0) return Queues::None;
  if (DosAllocMem(&ppuffer, laengeinbyte, PAG_READ | PAG_WRITE | PAG_COMMIT) != NO_ERROR) {
    ppuffer = nullptr;
    return Queues::NoMemory;
  }
  // Queues added since the first question do not fit and are left out.
  SplEnumQueue(nullptr, 3, ppuffer, laengeinbyte, &anzahlgefunden, &gesamtanzahl, &laengeinbyte, nullptr);
  if (anzahlgefunden == 0) return Queues::None;
  for (ULONG lauf = 0; lauf < anzahlgefunden; ++lauf)
    WinSendDlgItemMsg(hwnd, PRINT_DEVICE, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(Queue_Records()[lauf].pszName));
  WinSetDlgItemText(hwnd, PRINT_DEVICE, Queue_Records()[0].pszName);
  return Queues::Listed;
}

// The record of the queue named device; the first one when none is.
ULONG Queue_Index(const char* device) {
  for (ULONG lauf = 0; lauf < anzahlgefunden; ++lauf)
    if (std::strcmp(Queue_Records()[lauf].pszName, device) == 0) return lauf;
  return 0;
}

// "~Ändern": the platform's font dialog; the family chosen with OK shows in
// the font field, and the dialog opens on it the next time.
void Choose_Font(HWND hwnd) {
  FONTDLG fontdlg{};
  const HPS hpsScreen = WinGetPS(hwnd);
  fontdlg.cbSize = sizeof fontdlg;
  fontdlg.hpsScreen = hpsScreen;
  fontdlg.pszTitle = "Auswahl der Schriftart";
  fontdlg.pszPreview = "Lexitorium";
  fontdlg.pszFamilyname = szFamilyname;
  fontdlg.usFamilyBufLen = sizeof szFamilyname;
  fontdlg.clrFore = CLR_BLACK;
  fontdlg.clrBack = CLR_WHITE;
  fontdlg.fxPointSize = MAKEFIXED(10, 0);
  fontdlg.fl = FNTS_CENTER;
  fontdlg.usCodePage = 437;
  const HWND hwndFontDlg = WinFontDlg(HWND_DESKTOP, hwnd, &fontdlg);
  if (hwndFontDlg != NULLHANDLE && fontdlg.lReturn == DID_OK) WinSetDlgItemText(hwnd, PRINT_FONT, szFamilyname);
  WinReleasePS(hpsScreen);
}

// "~Druck starten": the checks in the order device, sort order, copies;
// then the list is sorted and the job starts on a thread of its own.
void Start_Printing(HWND hwnd) {
  WinQueryDlgItemText(hwnd, PRINT_DEVICE, sizeof print_options.device, print_options.device);
  if (print_options.device[0] == '\0') {
    DisplayMessage("Bitte wählen Sie einen Drucker aus!"_cp);
    return;
  }
  WinQueryDlgItemText(hwnd, PRINT_SORT, sizeof print_options.sortier_folge, print_options.sortier_folge);
  if (print_options.sortier_folge[0] == '\0') {
    DisplayMessage("Bitte wählen Sie eine Sortierfolge aus."_cp);
    return;
  }
  // No number, or one too large for the count, counts as none.
  SHORT copies = 0;
  if (!WinQueryDlgItemShort(hwnd, PRINT_COPIES, &copies, FALSE) || copies < 0) copies = 0;
  print_options.count_copies = copies;
  if (print_options.count_copies == 0) {
    DisplayMessage("Bitte wählen Sie mindestens eine Kopie aus."_cp);
    return;
  }
  if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, PRINT_SAVE_OPTIONS, BM_QUERYCHECK, MPVOID, MPVOID)) == 1)
    lexitorium_options.po = print_options;

  // A name that is none of the orders leaves the list as it is.
  if (const VocSortOrder* order = Find_Sort_Order(print_options.sortier_folge)) Sort_Voc_List(order->order);
  print_options.pspool = Queue_Index(print_options.device);
  DosBeep(TONE_PRINT.frequency, TONE_PRINT.duration);

  // The job prints what the list holds now, on the queue chosen, as often
  // as asked; the list may change while it runs.
  auto* job = new Print_Job(Take_Print_Job(Queue_Records()[print_options.pspool], copies, hwndFrame));
  TID threadping1 = 0;
  if (DosCreateThread(&threadping1, Print_Thread, job, CREATE_READY, 8192) != NO_ERROR) delete job;
  WinDismissDlg(hwnd, 1);
}

}  // namespace

LONG Print_Vocabulary() {
  WinDlgBox(HWND_DESKTOP, hwndClient, Print_DlgProc, 0, DLG_PRINT, nullptr);
  PostStatusText("Drucken der Vokabel-Datei");
  return 0;
}

void Init_Print_Dlg(HWND hwnd) {
  print_options = Print_Options{};
  print_options = lexitorium_options.po;
  for (const VocSortOrder& s : VOC_SORT_ORDERS)
    WinSendDlgItemMsg(hwnd, PRINT_SORT, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(s.name));
  WinSetDlgItemText(hwnd, PRINT_SORT, print_options.sortier_folge);
  WinSetDlgItemShort(hwnd, PRINT_COPIES, static_cast<USHORT>(print_options.count_copies), FALSE);
}

MRESULT Print_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      WinSendDlgItemMsg(hwnd, PRINT_FONT, EM_SETTEXTLIMIT, MPFROMSHORT(45), MPVOID);
      WinSetDlgItemText(hwnd, PRINT_FONT, "Courier");
      switch (List_Queues(hwnd)) {
        case Queues::Listed:
          break;
        case Queues::None:
          DisplayMessage("Es ist kein Druckertreiber im System installiert!");
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        case Queues::NoMemory:
          DisplayMessage("Ungenügender Hauptspeicher!"_cp);
          WinDismissDlg(hwnd, 1);
          return MRVOID;
      }
      Init_Print_Dlg(hwnd);
      return MRVOID;  // the focus goes to the first field, the copies
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case PRINT_CHANGE_FONT:  // "~Ändern"
          Choose_Font(hwnd);
          return MRVOID;
        case PRINT_START:  // "~Druck starten", also Enter
          Start_Printing(hwnd);
          return MRVOID;
        case PRINT_CANCEL:  // "~Abbrechen"
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        default:  // Esc and every other command leave the dialog open
          return MRVOID;
      }
    case WM_CONTROL:  // the lists' notifications change nothing
      return MRVOID;
    case WM_HELP:
      Dialog_Help(HELP_PRINT);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
