// Learning: the drill commands, the query selection (dialog 1800) that
// chooses the entries to be asked, and the drill (dialog 1300) with the
// right answer after a wrong one (dialog 1900); the learning progress
// (dialog 2300).
#pragma once

#include <string>
#include <vector>

#include "pm/win/pmwin.h"

struct vocrecord;

// ---- The drill commands and the query selection (dialog 1800) --------------

// Direction of the next drill, set by the drill commands and read by the
// drill.
extern USHORT status;
constexpr USHORT GERMAN_TO_FOREIGN = 0;
constexpr USHORT FOREIGN_TO_GERMAN = 1;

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

// ---- The drill (dialog 1300) and the right answer (dialog 1900) -------------
// The drill asks the entries of Queries from the front, one after another,
// until query_options.anz_abfragen questions are asked, no chosen entry is
// left, or the user cancels. Every answer is booked in the entry in memory.

// Right and wrong answers of the running drill; 0 at its start.
extern LONG korrekt;
extern LONG falsch;
// The drill looks at slots 0 to 299 of Queries only, so one drill asks at
// most 300 entries; an asked entry's slot becomes 0.

// Posted to the drill dialog at its start: puts the focus into the answer.
constexpr ULONG WM_FOCUS_ANSWER = WM_USER + 3;
static_assert(WM_FOCUS_ANSWER == 4099);

// Dialog procedure of dialog 1300, loaded with WinLoadDlg (owner hwndFrame)
// and run with WinProcessDlg; every way out ends it with 1.
MRESULT Learn_DF_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Runs dialog 1300 owned by the frame until it ends: the drill of the query
// selection and of the due entries, on the entries chosen in Queries.
void Run_Drill();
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

// ---- Booking an answer, as every way of asking books it ----------------------------
// The query count goes up by one and the last query becomes today. A right
// answer counts as right, raises the stage by one up to 10 and sounds the
// right tone. A wrong one counts as wrong, sounds the wrong tone and runs
// dialog 1900 on the entry, which must be the one in Position, whose result
// decides what becomes of the stage. A counter at its largest value stays
// there.
void Book_Right_Answer(vocrecord& r);
void Book_Wrong_Answer(vocrecord& r);

// ---- The drill on the due entries (dialog 2400, "Fällige Vokabeln") ------------
// Which entries are due is the rule of learn/schedule.h, with the options
// due_options (settings/options.h).

// Command 515: without an open file "Es ist keine Datei aktiv!" and nothing
// else; else runs dialog 2400 owned by the main client window, the drill
// that its "~Beginnen" starts included. Always 0.
LONG Start_Due_Query();
// Dialog procedure of dialog 2400. It opens with the stored options and
// shows the entries due at each stage and in total, afresh whenever an
// interval or "Nie abgefragte einbeziehen" changes; "~Standard" puts the
// default intervals back. "~Beginnen" refuses an interval outside 1 to 9999
// or a number of questions outside 1 to 300 with a box naming the field;
// with nothing due it says so and the dialog stays; else it stores the
// options in due_options, fills Queries with the due entries in the order
// of asking (at most the number of questions) and runs the drill in the
// chosen direction. "~Abbrechen" and Esc end it and store nothing.
MRESULT Due_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- Flash cards and the choice of four (dialogs 2500, 2600, 2700) -------------------
// What they ask is chosen as learn/deck.h says, with the options
// card_options and choice_options (settings/options.h).

// Commands 525 ("~Karteikarten...") and 530 ("~Auswahlabfrage..."): without
// an open file "Es ist keine Datei aktiv!" and nothing else; else dialog
// 2500, titled "Karteikarten" or "Auswahlabfrage", owned by the main client
// window, and the cards or questions that its "~Beginnen" starts. Always 0.
LONG Start_Cards();
LONG Start_Choice();
// Dialog procedure of dialog 2500. It opens with the stored options and
// shows under "Ausgewählt:" how many entries would be asked, afresh with
// every change. "~Beginnen" refuses a stage outside 1 to 10, "von" above
// "bis" (when the range is chosen) and a number of questions outside 1 to
// 300 with a box naming the field; with nothing chosen it says "Keine
// Vokabeln ausgewählt." and the dialog stays; the choice of four also needs
// two different answers in the file. Else it stores the options and runs
// dialog 2600 or 2700 on the entries chosen. "~Abbrechen" and Esc end it and
// store nothing.
MRESULT Choose_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Loads dialog 2600 (flash cards) or 2700 (the choice of four) owned by the
// frame on the entries at these list positions (1 = head, in the order of
// asking, at least one), in this direction, showing the first card or
// question. Run it with WinProcessDlg; Close_Deck destroys it.
HWND Open_Deck(ULONG dialog, USHORT direction, const std::vector<LONG>& positions);
void Close_Deck(HWND dlg);
// Dialog procedure of dialog 2600, the flash cards: each card shows its
// question side; "~Aufdecken" (Enter, Space) shows the answer side and only
// then "~Gewusst" and "~Nicht gewusst" (also the keys J and N) book the
// card as a right or wrong answer. After the last card a box gives the
// totals. "~Beenden" and Esc ask as the drill asks and leave the card on
// screen unbooked.
MRESULT Cards_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Dialog procedure of dialog 2700, the choice of four: the question and up
// to four answers on buttons "~1" to "~4" (also the keys 1 to 4). A right
// choice is booked right; a wrong one is marked " (falsch)" and disabled,
// "Richtig ist: ..." names the right answer, and it is booked wrong. After
// the last question a box gives the totals; "~Beenden" and Esc as in flash
// cards.
MRESULT Choice_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// ---- The learning progress (dialog 2300, "Lernstand") -----------------------------
// Command 520: without an open file "Es ist keine Datei aktiv!" and nothing
// else; else runs dialog 2300 owned by the frame. Always 0.
LONG Show_Progress();
// Dialog procedure of dialog 2300: at its opening it works out the figures
// of the list (learn/progress.h) and shows them; it paints the chart of the
// stages; "Als Bild ~speichern..." saves the chart as a PNG picture;
// "~Schließen" and Esc end it with 1.
MRESULT Progress_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Saves the chart of dialog hwnd as a PNG picture under a name chosen in the
// save-as dialog, and says so in the status line. 0 when saved; 1 when the
// user cancelled or the picture could not be written (an error box then
// says so).
LONG Save_Progress_Chart(HWND hwnd);
// The row of the list of the most missed entries: first foreign form and
// first German meaning in columns of 30 characters and two blanks (a longer
// text cut to 28 and marked with "->"), the wrong and right answers and the
// stage, right-aligned under the headings "Falsch", "Richtig" and "LS".
std::string Progress_Missed_Row(const vocrecord* r);
