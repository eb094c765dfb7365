#include "shell/stline.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "store/cp850.h"
#include "store/message.h"
#include "store/vocfile.h"

HAB hab = 0;
HWND hwndFrame = 0;
HWND hwndClient = 0;
HWND hwndStatus = 0;
HWND hwndToolbar = 0;
HWND hwndMenu = 0;
HWND hHelp = 0;
HWND hwndEditVoc = 0;

char ausgabe[100];

void PostStatusText(const char* text) { WinPostMsg(hwndFrame, WM_STATUSTEXT, MPFROMP(text), MPVOID); }

void Status_Text(const char* text) {
  if (!is_file_active) std::strcpy(Current_File_Only, "keine");
  const std::string line = std::string(text) + "  Aktive Datei: " + Current_File_Only;
  const std::size_t n = std::min(line.size(), sizeof ausgabe - 1);  // a longer line is cut
  std::memcpy(ausgabe, line.data(), n);
  ausgabe[n] = '\0';
  WinSetWindowText(hwndStatus, ausgabe);
  WinNoteStatusText(ausgabe);
}

void Init_Message_Box() {
  SetMessageHandler([](ULONG owner, const char* text) {
    WinMessageBox(HWND_DESKTOP, owner == MESSAGE_OWNER_FRAME ? hwndFrame : owner, text, "Fehler!", 263,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
  });
}
