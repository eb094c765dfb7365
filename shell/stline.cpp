/*
 * Composes the status line from a text and the name of the open file, then gives the same line to
 * hwndStatus and to WinNoteStatusText.
 */
#include "shell/stline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/vocfile.h"
#include "ui/shared.h"

char ausgabe[100];

void Status_Text(const char* text) {
  if (!is_file_active) std::strcpy(Current_File_Only, "keine");
  const std::string line = std::string(text) + "  Aktive Datei: " + Current_File_Only;
  const std::size_t n = std::min(line.size(), sizeof ausgabe - 1);  // a longer line is cut
  std::memcpy(ausgabe, line.data(), n);
  ausgabe[n] = '\0';
  WinSetWindowText(hwndStatus, ausgabe);
  WinNoteStatusText(ausgabe);
}
