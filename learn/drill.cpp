// The drill (dialog 1300) and the right answer after a wrong one (dialog
// 1900).
#include "learn/learn.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <iterator>

#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "ui/shared.h"

LONG korrekt = 0;
LONG falsch = 0;

namespace {

// The slots of Queries that a drill looks at.
constexpr int kAskedSlots = 300;
static_assert(kAskedSlots <= static_cast<int>(std::size(Queries)));

// What stands in the third and fourth line when the two foreign forms are
// shown: 40 hyphens, one more than a text of an entry holds.
constexpr char kNoForm[] = "----------------------------------------";
static_assert(sizeof kNoForm == 41);

// Text limits of the lines: the texts of an entry take 39 characters; the
// third and fourth line take the 40 hyphens whole.
constexpr SHORT kTextLimit = VOC_TEXT - 1;
constexpr SHORT kLineLimits[] = {kTextLimit, kTextLimit, sizeof kNoForm - 1, sizeof kNoForm - 1};

constexpr USHORT kShown[] = {DRILL_SHOWN1, DRILL_SHOWN2, DRILL_SHOWN3, DRILL_SHOWN4};
constexpr USHORT kExpected[] = {WRONG_FORM1, WRONG_FORM2, WRONG_FORM3, WRONG_FORM4};

// Results of dialog 1900.
constexpr ULONG kStageToOne = 1;
constexpr ULONG kStageDown = 2;
constexpr ULONG kStageKept = 3;

// The German meanings and the foreign forms, in the order they are shown.
void German_Side(const vocrecord* r, const char* out[4]) {
  out[0] = r->trans_1;
  out[1] = r->trans_2;
  out[2] = r->trans_3;
  out[3] = r->trans_4;
}
void Foreign_Side(const vocrecord* r, const char* out[4]) {
  out[0] = r->fremd_vok_1;
  out[1] = r->fremd_vok_2;
  out[2] = kNoForm;
  out[3] = kNoForm;
}

// Right answers in percent of all answers, cut towards zero; 0 when there
// is no answer to count. Counters typed in by hand may be anything, so the
// sum can be 0 with answers on both sides, and the product needs 64 bits.
long long Percent_Right(LONG right, LONG wrong) {
  const long long all = static_cast<long long>(right) + wrong;
  return all == 0 ? 0 : static_cast<long long>(right) * 100 / all;
}

// One more, but a counter at its largest value stays there rather than
// turning negative.
void Count_Up(LONG& counter) {
  if (counter < INT32_MAX) ++counter;
}

void Focus_Answer(HWND hwnd) { WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, DRILL_ANSWER)); }

// Replaces the text of a control with its redrawing held, so that the text
// of the template never shows.
void Replace_Text(HWND hwnd, USHORT id, const char* text) {
  const HWND control = WinWindowFromID(hwnd, id);
  WinEnableWindowUpdate(control, FALSE);
  WinSetWindowText(control, text);
  WinShowWindow(control, TRUE);
}

// Books the answer typed on the entry in Position.
void Book_Answer(HWND hwnd) {
  char answer[VOC_TEXT];
  WinQueryDlgItemText(hwnd, DRILL_ANSWER, sizeof answer, answer);
  if (Check_Answer(answer) != 0) {
    ++falsch;
    Book_Wrong_Answer(*Position);
  } else {
    ++korrekt;
    Book_Right_Answer(*Position);
  }
}

// "~OK": the answer is booked, then the next question follows or the drill
// ends.
void Answer(HWND hwnd) {
  Book_Answer(hwnd);
  if (query_options.anz_abfragen == 0) {
    Show_Information(hwnd, "Das waren schon die angegebene Anzahl an Vokabeln.");
    WinDismissDlg(hwnd, 1);
    return;
  }
  if (Update_Query_Form(hwnd) != 0) {
    Show_Information(hwnd, "Keine weiteren Datensätze für die Abfrage!"_cp);
    WinDismissDlg(hwnd, 1);
    return;
  }
  --query_options.anz_abfragen;
  Focus_Answer(hwnd);
}

// "~Abbrechen" and Esc. The entry on screen keeps its counters.
void Cancel(HWND hwnd) {
  if (WinMessageBox(HWND_DESKTOP, hwndFrame, "Wollen Sie die Abfrage wirklich abbrechen?", "Verlassen des Abfragemodus",
                    ID_MESSAGEBOX, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_YES) {
    WinDismissDlg(hwnd, 1);
    return;
  }
  Focus_Answer(hwnd);
}

void Start(HWND hwnd) {
  for (int i = 0; i < 4; ++i) WinSendDlgItemMsg(hwnd, kShown[i], EM_SETTEXTLIMIT, MPFROMSHORT(kLineLimits[i]), MPVOID);
  WinSendDlgItemMsg(hwnd, DRILL_ANSWER, EM_SETTEXTLIMIT, MPFROMSHORT(kTextLimit), MPVOID);
  if (Update_Query_Form(hwnd) != 0) {
    Show_Information(hwnd, "Keine weiteren Datensätze für die Abfrage!"_cp);
    WinDismissDlg(hwnd, 1);
    return;
  }
  // The count includes the question on screen; a count of 0 (which the
  // selection never passes) ends the drill after this one.
  if (query_options.anz_abfragen > 0) --query_options.anz_abfragen;
  korrekt = 0;
  falsch = 0;
  if (status == GERMAN_TO_FOREIGN) {
    Replace_Text(hwnd, DRILL_HEADING, "Lernen Deutsch/Fremdsprache");
    Replace_Text(hwnd, DRILL_SHOWN_LABEL, "Deutsche Bedeutung(en)");
  } else {
    Replace_Text(hwnd, DRILL_HEADING, "Lernen Fremdsprache/Deutsch");
    Replace_Text(hwnd, DRILL_SHOWN_LABEL, "Fremde Bedeutung(en)");
  }
  WinPostMsg(hwnd, WM_FOCUS_ANSWER, MPVOID, MPVOID);
}

}  // namespace

void Book_Right_Answer(vocrecord& r) {
  Count_Up(r.repeat);
  r.last_repeat = Day_Of(Current_Date);
  Count_Up(r.repeat_true);
  if (r.ls < LS_LAST) ++r.ls;
  DosBeep(TONE_RIGHT.frequency, TONE_RIGHT.duration);
}

void Book_Wrong_Answer(vocrecord& r) {
  Count_Up(r.repeat);
  r.last_repeat = Day_Of(Current_Date);
  Count_Up(r.repeat_false);
  DosBeep(TONE_WRONG.frequency, TONE_WRONG.duration);
  switch (WinDlgBox(HWND_DESKTOP, hwndFrame, Wrong_Answer_DlgProc, 0, DLG_WRONG, nullptr)) {
    case kStageToOne:
      r.ls = LS_FIRST;
      break;
    case kStageDown:
      if (r.ls > LS_FIRST) --r.ls;
      break;
    default:  // kStageKept
      break;
  }
}

void Run_Drill() {
  const HWND drill = WinLoadDlg(HWND_DESKTOP, hwndFrame, Learn_DF_DlgProc, 0, DLG_DRILL, nullptr);
  WinProcessDlg(drill);
  WinDestroyWindow(drill);
}

LONG Update_Query_Form(HWND hwnd) {
  int slot = 0;
  while (slot < kAskedSlots && Queries[slot] == 0) ++slot;
  if (slot == kAskedSlots) return 1;
  voc_position = Queries[slot];
  const vocrecord* r = Get_Pointer();

  const char* shown[4];
  if (status == GERMAN_TO_FOREIGN)
    German_Side(r, shown);
  else
    Foreign_Side(r, shown);
  for (int i = 0; i < 4; ++i) WinSetDlgItemText(hwnd, kShown[i], shown[i]);

  if (SHORT1FROMMR(WinSendDlgItemMsg(hwnd, DRILL_SHOW_TOTALS, BM_QUERYCHECK, MPVOID, MPVOID)) == 1) {
    Show_Number(hwnd, DRILL_RIGHT, korrekt);
    Show_Number(hwnd, DRILL_WRONG, falsch);
    Show_Number(hwnd, DRILL_PERCENT, Percent_Right(korrekt, falsch));
  } else {
    for (USHORT id : {DRILL_RIGHT, DRILL_WRONG, DRILL_PERCENT}) WinSetDlgItemText(hwnd, id, "");
  }

  const USHORT remaining = query_options.anz_abfragen;
  WinSetDlgItemShort(hwnd, DRILL_REMAINING, remaining, FALSE);
  WinSendDlgItemMsg(hwnd, DRILL_SLIDER, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                    MPFROMSHORT(static_cast<SHORT>(remaining)));

  Show_Number(hwnd, DRILL_LS, r->ls);
  char date[20];  // "65535.65535.65535" at most
  std::snprintf(date, sizeof date, "%u.%u.%u", static_cast<unsigned>(r->last_repeat.day),
                static_cast<unsigned>(r->last_repeat.month), static_cast<unsigned>(r->last_repeat.year));
  WinSetDlgItemText(hwnd, DRILL_LAST, date);
  Show_Number(hwnd, DRILL_TOTAL_WRONG, r->repeat_false);
  Show_Number(hwnd, DRILL_TOTAL_RIGHT, r->repeat_true);
  WinSetDlgItemText(hwnd, DRILL_ANSWER, "");
  if (r->repeat_false == 0 && r->repeat_true == 0)
    WinSetDlgItemText(hwnd, DRILL_ENTRY_PERCENT, "NEU");
  else
    Show_Number(hwnd, DRILL_ENTRY_PERCENT, Percent_Right(r->repeat_true, r->repeat_false));

  Queries[slot] = 0;
  return 0;
}

LONG Check_Answer(const char* answer) {
  if (answer == nullptr || answer[0] == '\0') return 1;
  const vocrecord* r = Position;
  const char* expected[4];
  int count = 4;
  if (status == GERMAN_TO_FOREIGN) {
    Foreign_Side(r, expected);
    count = 2;  // the two foreign forms; the rest is only the shown filler
  } else {
    German_Side(r, expected);
  }
  for (int i = 0; i < count; ++i)
    if (strcmpi(answer, expected[i]) == 0) return 0;
  return 1;
}

MRESULT Learn_DF_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Start(hwnd);
      return MRFROMLONG(FALSE);
    case WM_FOCUS_ANSWER:
      Focus_Answer(hwnd);
      return MRVOID;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case DRILL_OK:  // "~OK", also Enter
          Answer(hwnd);
          break;
        case DRILL_CANCEL:  // "~Abbrechen", also Esc and the window's close
          Cancel(hwnd);
          break;
        default:  // no other command ends the drill
          break;
      }
      return MRVOID;
    case WM_CONTROL: {
      const USHORT code = SHORT2FROMMP(mp1);
      if (SHORT1FROMMP(mp1) == DRILL_SLIDER && (code == SLN_CHANGE || code == SLN_SLIDERTRACK)) {
        query_options.anz_abfragen = SHORT1FROMMP(mp2);
        WinSetDlgItemShort(hwnd, DRILL_REMAINING, query_options.anz_abfragen, FALSE);
      }
      return MRVOID;
    }
    case WM_HELP:
      Dialog_Help(HELP_DRILL);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT Wrong_Answer_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG: {
      const char* expected[4];
      if (status == GERMAN_TO_FOREIGN)
        Foreign_Side(Position, expected);
      else
        German_Side(Position, expected);
      for (int i = 0; i < 4; ++i) {
        WinSendDlgItemMsg(hwnd, kExpected[i], EM_SETTEXTLIMIT, MPFROMSHORT(kLineLimits[i]), MPVOID);
        WinSetDlgItemText(hwnd, kExpected[i], expected[i]);
      }
      return MRFROMLONG(FALSE);
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case WRONG_LS1:  // "LS ~1", also Enter
          WinDismissDlg(hwnd, kStageToOne);
          break;
        case WRONG_LOWER:  // "LS ~-1"
          WinDismissDlg(hwnd, kStageDown);
          break;
        case WRONG_KEEP:  // "LS ~lassen"
          WinDismissDlg(hwnd, kStageKept);
          break;
        default:  // Esc and every other command leave the choice open
          break;
      }
      return MRVOID;
    case WM_HELP:
      Dialog_Help(HELP_WRONG);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
