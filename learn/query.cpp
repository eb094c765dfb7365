// The drill commands and the query selection.
#include "learn/learn.h"

#include <cstdio>
#include <cstdlib>

#include "pm/base/cp850.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/shared.h"

USHORT status = 0;
LONG Queries[QUERIES_SIZE] = {};

namespace {

// The flags LS1 to LS10 of Query_Options, stage by stage.
constexpr USHORT Query_Options::*kStageFlags[LS_COUNT] = {
    &Query_Options::LS1, &Query_Options::LS2, &Query_Options::LS3, &Query_Options::LS4, &Query_Options::LS5,
    &Query_Options::LS6, &Query_Options::LS7, &Query_Options::LS8, &Query_Options::LS9, &Query_Options::LS10,
};

// The controls that follow "Gesamte Datei" and "Datumsbegrenzung": disabled
// while the whole file is asked.
constexpr USHORT kDateControls[] = {QUERY_ENTRYDATE,   QUERY_LASTDATE, QUERY_FROM_DAY, QUERY_FROM_MONTH,
                                    QUERY_FROM_YEAR,   QUERY_TO_DAY,   QUERY_TO_MONTH, QUERY_TO_YEAR,
                                    QUERY_DATES_GROUP, QUERY_BEGIN,    QUERY_TODAY,    QUERY_FROM_LABEL,
                                    QUERY_TO_LABEL};

// The first date of "Beginn".
constexpr char kBeginDay[] = "25";
constexpr char kBeginMonth[] = "10";
constexpr char kBeginYear[] = "1970";

void Enable_Date_Controls(HWND hwnd, BOOL enable) {
  for (USHORT id : kDateControls) WinEnableWindow(WinWindowFromID(hwnd, id), enable);
}

// The slider's positions 0 to QO_COUNT_MAX are numbers of questions.
void Set_Slider(HWND hwnd, int position) {
  if (position < 0) position = 0;
  if (position > QO_COUNT_MAX) position = QO_COUNT_MAX;
  WinSendDlgItemMsg(hwnd, QUERY_SLIDER, SLM_SETSLIDERINFO, MPFROM2SHORT(SMA_SLIDERARMPOSITION, SMA_RANGEVALUE),
                    MPFROMSHORT(static_cast<SHORT>(position)));
}

// The number in the first `chars` characters of a field, as atoi reads it:
// an empty or non-numeric field gives 0.
int Read_Number(HWND hwnd, USHORT id, LONG chars) {
  char text[8];
  WinQueryDlgItemText(hwnd, id, chars + 1, text);
  return std::atoi(text);
}

voc_date Read_Date(HWND hwnd, USHORT dayId, USHORT monthId, USHORT yearId) {
  return {static_cast<USHORT>(Read_Number(hwnd, dayId, 2)), static_cast<USHORT>(Read_Number(hwnd, monthId, 2)),
          static_cast<USHORT>(Read_Number(hwnd, yearId, 4))};
}

void Show_Date(HWND hwnd, USHORT dayId, USHORT monthId, USHORT yearId, const voc_date& date) {
  WinSetDlgItemShort(hwnd, dayId, date.day, FALSE);
  WinSetDlgItemShort(hwnd, monthId, date.month, FALSE);
  WinSetDlgItemShort(hwnd, yearId, date.year, FALSE);
}

bool Stage_Passes(const vocrecord& r) {
  return r.ls >= LS_FIRST && r.ls <= LS_LAST && query_options.*kStageFlags[r.ls - LS_FIRST] == 1;
}

bool In_Range(const voc_date& date) {
  return comp_datum(query_options.datum_von, date) <= 0 && comp_datum(query_options.datum_bis, date) >= 0;
}

bool Date_Passes(const vocrecord& r) {
  switch (query_options.status) {
    case QO_WHOLE_FILE:
      return true;
    case QO_ENTRY_DATE:
      return In_Range(r.input);
    case QO_LAST_QUERY:
      return In_Range(r.last_repeat);
    default:
      return false;
  }
}

// "~Beginnen": the options from the controls, then the selection and the
// drill. A refused number leaves everything else as it was.
void Begin_Query(HWND hwnd) {
  query_options = Query_Options{};

  const USHORT count = static_cast<USHORT>(Read_Number(hwnd, QUERY_COUNT, 2));
  if (count < QO_COUNT_MIN || count > QO_COUNT_MAX) {
    char text[80];
    std::snprintf(text, sizeof text, "Die Zahl der Abfragen muß zwischen %u und %u liegen!"_cp, QO_COUNT_MIN,
                  QO_COUNT_MAX);
    DisplayMessage(text);
    return;
  }
  query_options.anz_abfragen = count;

  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage)
    if (Is_Checked(hwnd, QUERY_LS(stage))) query_options.*kStageFlags[stage - LS_FIRST] = 1;

  // A date limit with neither date chosen goes by the last query.
  if (Is_Checked(hwnd, QUERY_WHOLE))
    query_options.status = QO_WHOLE_FILE;
  else if (Is_Checked(hwnd, QUERY_ENTRYDATE))
    query_options.status = QO_ENTRY_DATE;
  else
    query_options.status = QO_LAST_QUERY;

  // The dates are kept in every mode, also when they do not limit.
  query_options.datum_von = Read_Date(hwnd, QUERY_FROM_DAY, QUERY_FROM_MONTH, QUERY_FROM_YEAR);
  query_options.datum_bis = Read_Date(hwnd, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR);

  if (Is_Checked(hwnd, QUERY_SAVE_OPTIONS)) lexitorium_options.qo = query_options;

  if (Init_Random_Array() == 1) {
    Show_Information(hwnd, "Kein Datensatz erfüllt die Abfragebedingungen!"_cp);
    return;
  }

  WinDismissDlg(hwnd, 1);
  Run_Drill();
}

// WM_CONTROL of dialog 1800.
void Control(HWND hwnd, USHORT id, USHORT code, MPARAM mp2) {
  switch (id) {
    case QUERY_WHOLE:
    case QUERY_LIMIT:
      if (code == BN_CLICKED) Enable_Date_Controls(hwnd, !Is_Checked(hwnd, QUERY_WHOLE));
      break;
    case QUERY_SLIDER:
      if (code == SLN_CHANGE || code == SLN_SLIDERTRACK)
        WinSetDlgItemShort(hwnd, QUERY_COUNT, SHORT1FROMMP(mp2), FALSE);
      break;
    case QUERY_COUNT:
      if (code == EN_KILLFOCUS) Set_Slider(hwnd, Read_Number(hwnd, QUERY_COUNT, 2));
      break;
    // The texts go in first: writing them reports a change of the fields,
    // which takes the check mark away.
    case QUERY_TODAY:
      if (code == BN_CLICKED) {
        Show_Date(hwnd, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR, Day_Of(Current_Date));
        Set_Check(hwnd, QUERY_TODAY, true);
      }
      break;
    case QUERY_BEGIN:
      if (code == BN_CLICKED) {
        WinSetDlgItemText(hwnd, QUERY_FROM_DAY, kBeginDay);
        WinSetDlgItemText(hwnd, QUERY_FROM_MONTH, kBeginMonth);
        WinSetDlgItemText(hwnd, QUERY_FROM_YEAR, kBeginYear);
        Set_Check(hwnd, QUERY_BEGIN, true);
      }
      break;
    // A date typed over the preset: its check box no longer holds.
    case QUERY_TO_DAY:
    case QUERY_TO_MONTH:
    case QUERY_TO_YEAR:
      if (code == EN_CHANGE) Set_Check(hwnd, QUERY_TODAY, false);
      break;
    case QUERY_FROM_DAY:
    case QUERY_FROM_MONTH:
    case QUERY_FROM_YEAR:
      if (code == EN_CHANGE) Set_Check(hwnd, QUERY_BEGIN, false);
      break;
    default:
      break;
  }
}

}  // namespace

LONG Start_Query(USHORT direction) {
  if (!Check_File_Active()) return 0;
  status = direction;
  PostStatusText(direction == GERMAN_TO_FOREIGN ? "Abfrage Deutsch-Fremd" : "Abfrage Fremd-Deutsch");
  DlgInit(hwndClient);
  return 0;
}

void DlgInit(HWND owner) {
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, Query_Options_DlgProc, 0, DLG_QUERY, nullptr);
  WinProcessDlg(dlg);
  WinDestroyWindow(dlg);
}

void Reset_Query_Options(HWND hwnd) {
  query_options = Query_Options{};
  query_options = lexitorium_options.qo;
  const Query_Options& q = query_options;

  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage)
    Set_Check(hwnd, QUERY_LS(stage), q.*kStageFlags[stage - LS_FIRST] != 0);

  WinSetDlgItemShort(hwnd, QUERY_COUNT, q.anz_abfragen, FALSE);
  Set_Slider(hwnd, q.anz_abfragen);

  // Mode 0 checks "Gesamte Datei", 1 and 2 "Datumsbegrenzung" with the date
  // they go by; any other mode checks none. Buttons of an earlier choice go.
  Set_Check(hwnd, QUERY_WHOLE, q.status == QO_WHOLE_FILE);
  Set_Check(hwnd, QUERY_LIMIT, q.status == QO_ENTRY_DATE || q.status == QO_LAST_QUERY);
  Set_Check(hwnd, QUERY_ENTRYDATE, q.status == QO_ENTRY_DATE);
  Set_Check(hwnd, QUERY_LASTDATE, q.status == QO_LAST_QUERY);
  // The date controls as a click on the buttons above would leave them.
  Enable_Date_Controls(hwnd, q.status != QO_WHOLE_FILE);

  // Asking the whole file leaves the fields as they are.
  if (q.status != QO_WHOLE_FILE) {
    Show_Date(hwnd, QUERY_FROM_DAY, QUERY_FROM_MONTH, QUERY_FROM_YEAR, q.datum_von);
    Show_Date(hwnd, QUERY_TO_DAY, QUERY_TO_MONTH, QUERY_TO_YEAR, q.datum_bis);
  }
}

LONG Init_Random_Array() {
  for (LONG& slot : Queries) slot = 0;
  int fill = 0;
  const vocrecord* r = head;
  for (LONG k = 1; k <= voc_index && fill < QUERIES_SIZE; ++k, r = r->next)
    if (Stage_Passes(*r) && Date_Passes(*r)) Queries[fill++] = k;
  return fill == 0 ? 1 : 0;
}

MRESULT Query_Options_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Reset_Query_Options(hwnd);
      return MRVOID;  // the focus goes to the first tab stop, stage 1
    case WM_HELP:
      Dialog_Help(HELP_QUERY);
      return MRVOID;
    case WM_CONTROL:
      Control(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
      return MRVOID;
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case QUERY_ALL_STAGES:  // "1-10"
          for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) Set_Check(hwnd, QUERY_LS(stage), true);
          break;
        case QUERY_STANDARD:  // "~Standard": the stored options again
          Reset_Query_Options(hwnd);
          break;
        case QUERY_START:  // "~Beginnen", also Enter
          Begin_Query(hwnd);
          break;
        case QUERY_CANCEL:  // "~Abbrechen"
        case DID_CANCEL:    // Esc and closing the window: the same, nothing saved
          WinDismissDlg(hwnd, 1);
          break;
        default:
          break;
      }
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
