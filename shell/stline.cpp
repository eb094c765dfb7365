#include "shell/stline.h"

#include <cstdio>
#include <cstring>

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
  // Cut to the line's 99 characters on purpose.
  if (std::snprintf(ausgabe, sizeof ausgabe, "%s  Aktive Datei: %s", text, Current_File_Only) < 0) ausgabe[0] = '\0';
  WinSetWindowText(hwndStatus, ausgabe);
  WinNoteStatusText(ausgabe);
}

void Init_Message_Box() {
  SetMessageHandler([](ULONG owner, const char* text) {
    WinMessageBox(HWND_DESKTOP, owner == MESSAGE_OWNER_FRAME ? hwndFrame : owner, text, "Fehler!", 263,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
  });
}
