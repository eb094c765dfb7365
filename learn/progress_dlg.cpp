// The learning progress, dialog 2300 "Lernstand": the entries per stage as
// a bar chart that the dialog paints, the counts of the list, and the
// twenty entries answered wrongly most often. Everything is worked out from
// the records when the window opens.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "learn/learn.h"
#include "learn/progress.h"
#include "learn/schedule.h"
#include "pm/base/dosfile.h"
#include "pm/win/gpi.h"
#include "pm/win/stddlg.h"
#include "resources/ids.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "store/vocfile.h"
#include "ui/shared.h"

namespace {

// The figures of the window that is open (there is one at most: it is
// modal).
progress_stats shown{};

// Colours of the chart (RGB).
constexpr LONG kWhite = 0xFFFFFF;
constexpr LONG kBar = 0x828ED2;  // the blue of the program's rules
constexpr LONG kBarOutline = 0x3C468C;
constexpr LONG kAxis = 0x808080;
constexpr LONG kText = 0x000000;

constexpr char kCaption[] = "Vokabeln je Lernstatus";

// Characters of the two text columns of the list, as in the list editor: a
// text of up to 30 characters whole, a longer one cut to 28 and "->".
constexpr std::size_t kTextColumn = 30;

// A text in a column of width characters and two blanks behind it: a text
// that does not fit is cut to width - 2 and marked with "->".
void Append_Column(std::string& row, const char* text, std::size_t width) {
  const std::size_t len = strnlen(text, VOC_TEXT - 1);
  if (len <= width) {
    row.append(text, len).append(width - len, ' ');
  } else {
    row.append(text, width - 2).append("->");
  }
  row.append(2, ' ');
}

// What a screen reader says of the chart: its caption and every bar.
std::string Chart_Description(const progress_stats& s) {
  std::string text = kCaption;
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    char part[40];
    std::snprintf(part, sizeof part, "%s LS %d: %ld", stage == LS_FIRST ? ":" : ",", stage,
                  static_cast<long>(s.per_stage[stage]));
    text += part;
  }
  return text;
}

void Progress_InitDlg(HWND hwnd) {
  const voc_date today = Day_Of(Current_Date);
  shown = Count_Progress(head, voc_index, today);
  Show_Number(hwnd, PROGRESS_TOTAL, shown.entries);
  Show_Number(hwnd, PROGRESS_NEVER, shown.never_asked);
  Show_Number(hwnd, PROGRESS_TODAY, shown.asked_today);
  Show_Number(hwnd, PROGRESS_DUE, Count_Due(head, voc_index, today, due_options).total);
  Show_Number(hwnd, PROGRESS_OUTSIDE, shown.outside);
  // Entries outside the stages are told only when there are any: they are
  // in the total but in no bar.
  WinShowWindow(WinWindowFromID(hwnd, PROGRESS_OUTSIDE_LABEL), shown.outside > 0);
  WinShowWindow(WinWindowFromID(hwnd, PROGRESS_OUTSIDE), shown.outside > 0);
  WinSetDlgItemText(hwnd, PROGRESS_CHART, Chart_Description(shown).c_str());
  WinSendDlgItemMsg(hwnd, PROGRESS_MISSED, LM_DELETEALL, MPVOID, MPVOID);
  for (int i = 0; i < shown.missed_count; ++i)
    WinSendDlgItemMsg(hwnd, PROGRESS_MISSED, LM_INSERTITEM, MPFROMSHORT(LIT_END),
                      MPFROMP(Progress_Missed_Row(shown.missed[i]).c_str()));
}

// The width and the heights above and below the base line of a text in the
// presentation space's font.
struct Extent {
  LONG width, ascent, descent;
};
Extent Text_Extent(HPS hps, const char* text) {
  POINTL box[TXTBOX_COUNT] = {};
  GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(text)), text, TXTBOX_COUNT, box);
  return {box[TXTBOX_CONCAT].x, box[TXTBOX_TOPLEFT].y, -box[TXTBOX_BOTTOMLEFT].y};
}

void Text_At(HPS hps, LONG x, LONG y, const char* text) {
  const POINTL at = {x, y};
  GpiCharStringAt(hps, &at, static_cast<LONG>(std::strlen(text)), text);
}

// The chart on a white ground: the caption at the top, a bar for each stage
// 1 to 10 on a common base line, the count over each bar and the stage
// under it. The tallest bar fills the height there is; a bar of a stage
// with entries is at least one pixel high.
void Draw_Progress_Chart(const OWNERITEM& item, const progress_stats& s) {
  const HPS hps = item.hps;
  const LONG width = item.rclItem.xRight, height = item.rclItem.yTop;
  GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
  WinFillRect(hps, &item.rclItem, kWhite);

  const Extent line = Text_Extent(hps, "0123456789");
  const LONG line_height = line.ascent + line.descent;
  const LONG margin = line_height / 2, gap = line_height / 4;
  GpiSetColor(hps, kText);
  Text_At(hps, margin, height - margin - line.ascent, kCaption);

  // Stage numbers at the bottom, the base line above them, and room for the
  // count over the tallest bar below the caption.
  const LONG label_base = margin + line.descent;
  const LONG base = margin + line_height + gap;
  const LONG top = height - margin - line_height - gap - line_height - gap;
  const LONG plot = top > base ? top - base : 0;
  LONG most = 0;
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage) most = std::max(most, s.per_stage[stage]);

  const LONG slot = (width - 2 * margin) / LS_COUNT;
  const LONG bar_width = std::max<LONG>(1, slot * 3 / 5);
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    const LONG count = s.per_stage[stage];
    const LONG centre = margin + (stage - 1) * slot + slot / 2;
    LONG bar = 0;
    if (count > 0 && most > 0) bar = std::max<LONG>(1, static_cast<LONG>(static_cast<long long>(count) * plot / most));
    if (bar > 0) {
      const POINTL lower_left = {centre - bar_width / 2, base};
      const POINTL upper_right = {lower_left.x + bar_width, base + bar};
      GpiMove(hps, &lower_left);
      GpiSetColor(hps, kBar);
      GpiBox(hps, DRO_FILL, &upper_right, 0, 0);
      GpiSetColor(hps, kBarOutline);
      GpiBox(hps, DRO_OUTLINE, &upper_right, 0, 0);
    }
    char number[16];
    GpiSetColor(hps, kText);
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(count));
    Text_At(hps, centre - Text_Extent(hps, number).width / 2, base + bar + gap + line.descent, number);
    std::snprintf(number, sizeof number, "%d", stage);
    Text_At(hps, centre - Text_Extent(hps, number).width / 2, label_base, number);
  }
  // The base line under the bars.
  GpiSetColor(hps, kAxis);
  const POINTL from = {margin, base - 1}, to = {width - margin - 1, base - 1};
  GpiMove(hps, &from);
  GpiLine(hps, &to);
}

}  // namespace

std::string Progress_Missed_Row(const vocrecord* r) {
  std::string row;
  Append_Column(row, r->fremd_vok_1, kTextColumn);
  Append_Column(row, r->trans_1, kTextColumn);
  char numbers[48];
  std::snprintf(numbers, sizeof numbers, "%6ld  %7ld  %3d", static_cast<long>(r->repeat_false),
                static_cast<long>(r->repeat_true), r->ls);
  return row + numbers;
}

LONG Show_Progress() {
  if (!Check_File_Active()) return 0;
  WinDlgBox(HWND_DESKTOP, hwndFrame, Progress_DlgProc, 0, DLG_PROGRESS, nullptr);
  return 0;
}

LONG Save_Progress_Chart(HWND hwnd) {
  // Proposed: the vocabulary file's name with the extension .png.
  char proposed[200] = "Lernstand.png";
  char edited[200];
  if (DosEditName(1, Current_File_Only, "*.png", edited, sizeof edited) == NO_ERROR) std::strcpy(proposed, edited);
  FILEDLG fd;  // no folder: the dialog starts in the current one
  if (!Ask_File_Name(hwnd, FDS_SAVEAS_DIALOG, "Lernstand als Bild speichern", "Speichern", proposed, fd)) return 1;
  if (!WinSaveWindowImage(WinWindowFromID(hwnd, PROGRESS_CHART), fd.szFullFile)) {
    const std::string text = std::string("Das Bild konnte nicht gespeichert werden:\n") + fd.szFullFile;
    WinMessageBox(HWND_DESKTOP, hwnd, text.c_str(), "Fehler!", ID_MESSAGEBOX, MB_OK | MB_ERROR | MB_MOVEABLE);
    return 1;
  }
  PostStatusText("Lernstand als Bild gespeichert");
  return 0;
}

MRESULT Progress_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      Progress_InitDlg(hwnd);
      // Enter closes the window from the start.
      WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, PROGRESS_CLOSE));
      return MRFROMLONG(TRUE);
    case WM_DRAWITEM:
      if (SHORT1FROMMP(mp1) != PROGRESS_CHART) break;
      Draw_Progress_Chart(*static_cast<const OWNERITEM*>(PVOIDFROMMP(mp2)), shown);
      return MRFROMLONG(TRUE);
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case PROGRESS_SAVE:
          Save_Progress_Chart(hwnd);
          return MRVOID;
        case PROGRESS_CLOSE:
        case DID_CANCEL:  // Esc
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        default:
          return MRVOID;
      }
    case WM_HELP:
      Dialog_Help(HELP_PROGRESS);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
