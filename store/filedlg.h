// The dialogs of the vocabulary file: "Neue Datei erstellen" (dialog 800)
// and the open dialog.
#pragma once

#include "pm/win/pmwin.h"

// Shows the open dialog; when a file is chosen, reads it.
void FileOpen();

// Dialog procedure of dialog 800.
MRESULT New_File_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
