// Learning: the drill commands, the query selection (dialog 1800) that
// chooses the entries to be asked, and the drill (dialog 1300) with the
// right answer after a wrong one (dialog 1900).
#pragma once

#include "pm/win/pmwin.h"

// ---- The drill (dialog 1300) and the right answer (dialog 1900) -------------
// The drill asks the entries of Queries from the front, one after another,
// until query_options.anz_abfragen questions are asked, no chosen entry is
// left, or the user cancels. Every answer is booked in the entry in memory.

// Direction of the next drill: 0 German to foreign language (the German
// meanings are shown), 1 foreign language to German. Set by the drill
// commands before the drill starts.
extern USHORT status;
// Right and wrong answers of the running drill; 0 at its start.
extern LONG korrekt;
extern LONG falsch;
// The record positions chosen for a drill, in list order from slot 0; 0
// marks an empty slot or one already asked. The drill looks at slots 0 to
// 299 only, so one drill asks at most 300 entries.
extern LONG Queries[3000];

// Posted to the drill dialog at its start: puts the focus into the answer.
constexpr ULONG WM_FOCUS_ANSWER = WM_USER + 3;
static_assert(WM_FOCUS_ANSWER == 4099);

// Dialog procedure of dialog 1300, loaded with WinLoadDlg (owner hwndFrame)
// and run with WinProcessDlg; every way out ends it with 1.
MRESULT Learn_DF_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Takes the next chosen entry out of Queries (it is in Position afterwards)
// and shows it with its statistics and the drill's totals. 0 when an entry
// is shown, 1 when none is left.
LONG Update_Query_Form(HWND hwnd);
// The answer against the entry in Position for the direction status: 0
// right, 1 wrong. A to Z match a to z, every other character must match
// exactly; nothing is trimmed, and an empty answer is wrong.
LONG Check_Answer(const char* answer);
// Dialog procedure of dialog 1900, run with WinDlgBox (owner hwndFrame): it
// shows the expected forms of the entry in Position. The result says what
// becomes of the learning stage: 1 set it to 1, 2 lower it by one, 3 leave it.
MRESULT Wrong_Answer_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
