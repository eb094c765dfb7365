// The import of a word list: the open dialog "Vokabeln importieren" and the
// dialog "Import prüfen" (dialog 2200), which shows every line of the file
// with its verdict before anything changes (exchange/import.h).
#pragma once

#include <string>

#include "exchange/import.h"
#include "pm/win/pmwin.h"

// What the dialog "Import prüfen" works on: the file read, its name part, and
// how many entries "~Übernehmen" appended.
struct ImportPreview {
  ImportFile file;
  std::string name;  // program text
  LONG imported = 0;
};

// Command 120 "~Importieren...": without an open file "Es ist keine Datei
// aktiv!"; else the status text "Vokabeln importieren", the import, and then
// "N Vokabeln importiert" or "Vokabeln wurden nicht importiert".
void Import_Vocabulary();

// Lets the user pick a file in the open dialog "Vokabeln importieren"
// (starting in the current folder, text files or all files), reads it and
// runs "Import prüfen", owned by hwnd. A file that cannot be taken is
// refused with an error box. Returns the number of entries appended, -1
// when nothing was imported (cancelled, refused); the list changes only by
// "~Übernehmen".
LONG Import_File_From_Disk(HWND hwnd);

// Dialog procedure of dialog 2200; the creation parameter is the
// ImportPreview. "~Übernehmen" appends the lines judged new and ends the
// dialog with 1; "~Abbrechen" and Esc end it with 0 and change nothing.
MRESULT Import_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
