// Editing the vocabulary list: the new entries dialog, the list editor with
// its change, search and mark specification dialogs, and the main window's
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
