// Editing the vocabulary list: the new entries dialog, the list editor with
// its change, search and mark specification dialogs, and the main window's
// commands that open them. The dialog procedures are in dlgproc.cpp, their
// initialisers in init.cpp.
#pragma once

#include "pm/win/pmwin.h"

// ---- Search (dialog 1600) and mark specification (dialog 2000) ----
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
