// Learning: the drill commands, the query selection (dialog 1800) that
// chooses the entries to be asked, and the drill (dialog 1300) with the
// right answer after a wrong one (dialog 1900).
#pragma once

#include "pm/win/pmwin.h"

// ---- The drill commands and the query selection (dialog 1800) --------------

// Direction of the next drill, set by the drill commands and read by the
// drill: 0 German to foreign language, 1 foreign language to German.
extern USHORT status;

// The positions (1 = head) of the entries chosen for a drill, in list order
// from slot 0; 0 marks an empty slot. The drill takes them from the front.
constexpr int QUERIES_SIZE = 3000;
extern LONG Queries[QUERIES_SIZE];

// Commands 505 (direction 0, F5) and 510 (direction 1, F6): without an open
// file "Es ist keine Datei aktiv!" and nothing else; else sets status, posts
// "Abfrage Deutsch-Fremd" or "Abfrage Fremd-Deutsch" and runs the query
// selection owned by the main client window. Always 0.
LONG Start_Query(USHORT direction);

// Runs dialog 1800 owned by owner until it ends, the drill that its
// "~Beginnen" starts included.
void DlgInit(HWND owner);

// Dialog procedure of dialog 1800. "~Beginnen" reads the options into
// query_options (and into the stored options under "Optionen sichern"),
// selects the entries and, when there are any, ends the dialog and runs the
// drill. "~Abbrechen" and Esc end it without a selection and without saving.
MRESULT Query_Options_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Copies the stored options into query_options and shows them in the
// dialog: stages, number of questions, date mode and, unless the whole file
// is asked, the date range. The date controls are enabled exactly when
// "Gesamte Datei" is not checked.
void Reset_Query_Options(HWND hwnd);

// Fills Queries afresh from query_options: every entry whose stage (1 to
// 10) is ticked and, in mode 1 or 2, whose entry date or date of the last
// query lies within datum_von to datum_bis (both included). 1 when no entry
// qualifies, else 0.
LONG Init_Random_Array();

// ---- The drill (dialog 1300) -------------------------------------------------

// Dialog procedure of dialog 1300.
MRESULT Learn_DF_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
