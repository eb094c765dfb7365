// Editing the vocabulary list: the new entries dialog, the list editor with
// its change, search and marking by conditions dialogs, and the main window's
// commands that open them. The dialog procedures are in dlgproc.cpp, their
// initialisers in init.cpp.
#pragma once

#include "pm/base/dostime.h"
#include "pm/win/pmwin.h"

// ---- New entries (dialog 900) ------------------------------------------------
// Command 205 "~Neu Einträge": without an open file "Es ist keine Datei
// aktiv!"; else the status text "Neue Vokabeln eingeben" and the dialog,
// owned by the frame, until "~Eingabe verlassen". Returns 0.
LONG New_Entries();
// Dialog procedure of dialog 900: each "~Speichern" appends one checked
// entry to the record list.
MRESULT NewEntryDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Fills the fresh form: the entry date from date, stage 1, the text limits.
void Init_Entry_DlgProc(HWND hwnd, DATETIME date);
// Empties the six text fields and puts the focus into the first foreign form.
void Update_Form(HWND hwnd);

// ---- The list editor (dialog 1400) ------------------------------------------
// Command 210 "~Vokabeln bearbeiten": refuses with an error box when the list
// is empty or no file is open, else runs the list editor owned by the frame.
// Always 0.
LONG Edit_Vocabulary();
// Row i of the list box 1405 shows the entry at position i + 1; a marked
// entry is a selected row. Stores its window in hwndEditVoc on every message.
MRESULT Edit_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Rebuilds every row of the list box from the list (all marks go), shows the
// row count in "Gesamt" and puts z back on the last entry.
void Edit_Voc_InitDlg(HWND hwnd);
// Deletes the entries of all marked rows of the list box hwndElement after
// the user confirmed it: 0 deleted, 1 nothing marked or cancelled.
LONG EditLoeschen(HWND hwndElement, HWND hwnd);

// ---- Changing one entry (dialog 1500) ---------------------------------------
// Shows the entry at voc_position; the list editor opens it as its owner.
MRESULT Change_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Looks up the entry and sets the text limits of the six text fields.
void Init_ChangeVoc_Dlg(HWND hwnd);
// Fills every control from the entry at voc_position (Position).
void ShowDS_Change_Dlg(HWND hwnd);
// Writes every control back into the entry Position.
void Save_Change_Dlg(HWND hwnd);

// ---- Search (dialog 1600) and marking by conditions (dialog 2000) ----
// Both mark entries in the list editor's list box (EDITVOC_LIST of
// hwndEditVoc): row i shows the entry at list position i + 1.

// "~Suche Starten" replaces the marks by every entry that holds the typed
// text (case-sensitive) in one of its six texts; the dialog ends when it
// found something. Esc leaves it open.
MRESULT Search_Voc_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// "~OK" adds to the marks every entry that meets all conditions that are
// checked (never asked, learning stage range, entry or last-query date
// range); the dialog ends when it found something. With "Optionen sichern"
// the conditions become the saved default. Esc leaves it open.
MRESULT Specify_Tag_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Loads tag_options from the saved default and shows them; the range
// controls of a condition that is off start disabled.
void Init_Specify_Tag(HWND hwnd);
// Enables or disables the controls that depend on the check box
// SPECIFY_DATE (date range and which date) or SPECIFY_LS (stage range).
void Enable_Specify_Group(HWND hwnd, USHORT checkBox, BOOL enable);
