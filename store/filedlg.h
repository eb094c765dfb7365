// The dialogs of the vocabulary file: "Neue Datei erstellen" (dialog 800),
// the open dialog, and the export with its save-as dialog.
#pragma once

#include "pm/win/pmwin.h"

// Shows the open dialog; when a file is chosen, reads it.
void FileOpen();

// Dialog procedure of dialog 800.
MRESULT New_File_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Exports the list as text (store/export.h) into a file the user picks in
// the save-as dialog "Vokabeldatei exportieren", which proposes the open
// file's name part with "txt" after its last dot. The file is written whole
// or not at all: an existing file is replaced only by a complete export.
// hwnd owns the box of a failed write. 0 exported, -1 not (cancelled, a name
// too long for the export, the file not written).
LONG Export_File_To_Disk(HWND hwnd);
