// Printing: the print settings dialog (dialog 2100) with its command, and
// the print job on a thread of its own.
#pragma once

#include <string>
#include <vector>

#include "pm/win/dev.h"
#include "pm/win/pmwin.h"
#include "store/dbank.h"

// ---- The print settings dialog (dialog 2100) ----------------------------------
// Command 405 "~Drucken...": runs the dialog owned by the main client window,
// then posts "Drucken der Vokabel-Datei" whatever came of it. Returns 0.
LONG Print_Vocabulary();
// Dialog procedure of dialog 2100. "~Druck starten" checks device, sort order
// and copies in this order, sorts the list, beeps and starts a print job of
// the list on the chosen queue; Esc leaves the dialog open.
MRESULT Print_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Loads print_options from the saved options and shows the sort orders (the
// saved one chosen) and the number of copies.
void Init_Print_Dlg(HWND hwnd);

// ---- The print job ---------------------------------------------------------------
// Everything a job prints, taken on the user-interface thread before it
// starts: the list may change, or go, while the job runs.
struct Print_Job {
  HWND frame = NULLHANDLE;  // receives the status texts
  LONG device_type = OD_QUEUED;
  std::string address;      // the queue's name (OD_DIRECT: the PDF file's path)
  std::string driver_name;  // the queue's driver, up to its first "."
  DRIVDATA driver_data{};
  int copies = 1;                  // the whole list this often, each copy from a new page
  std::vector<std::string> lines;  // one entry line per entry, in list order
};

// The page layout in 0.1 mm from the lower left corner of the page.
constexpr POINTL PRINT_HEADING_AT = {50, 2750};
constexpr POINTL PRINT_RULE_AT = {50, 2700};
constexpr LONG PRINT_LEFT_MARGIN = 100;  // x of every entry line
constexpr LONG PRINT_DY = 50;            // from one line to the next
constexpr LONG PRINT_Y_START = 2700;     // the rule; the lines of a page start below it
constexpr LONG PRINT_BOTTOM = 150;       // a new page starts after a line drawn lower

// The heading and the rule, 82 characters each.
inline constexpr char PRINT_HEADING_TEXT[] =
    "   LS E-Datum     Fremd                           Deutsch                         ";
inline constexpr char PRINT_RULE_TEXT[] =
    "------------------------------------------------------------------------          ";

// An entry's line: learning stage, entry date, first foreign form and first
// German meaning, as "%2d  %2d.%2d.%d  %-30.30s  %-30.30s".
std::string Print_Line(const vocrecord& r);

// The job of the list from head (voc_index entries) for the queue record,
// in copies copies, reporting to frame.
Print_Job Take_Print_Job(const PRQINFO3& queue, int copies, HWND frame);

// The job's work, on whichever thread calls it: the pages through the
// printer device context, "Drucke Vokabel: N" before every tenth entry and
// "Druck beendet" at the end, whatever failed on the way.
void Print_List(const Print_Job& job);

// The thread's entry: takes over the job (a Print_Job made with new),
// prints it and ends.
void Print_Thread(PVOID job);

// The status text "Drucke Vokabel: N". Every text stays readable for the
// rest of the run, so a posted one can wait in the queue as long as it must.
const char* Print_Progress_Text(LONG n);
