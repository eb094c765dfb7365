#include "ui/shared.h"

#include "pm/help/helpmgr.h"

HAB hab = 0;
HWND hwndFrame = 0;
HWND hwndClient = 0;
HWND hwndStatus = 0;
HWND hwndToolbar = 0;
HWND hwndMenu = 0;
HWND hHelp = 0;
HWND hwndEditVoc = 0;
DATETIME Current_Date{};

void PostStatusText(const char* text) { WinPostMsg(hwndFrame, WM_STATUSTEXT, MPFROMP(text), MPVOID); }

void Init_Message_Box() {
  SetMessageHandler([](ULONG owner, const char* text) {
    WinMessageBox(HWND_DESKTOP, owner == MESSAGE_OWNER_FRAME ? hwndFrame : owner, text, "Fehler!", ID_MESSAGEBOX,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
  });
}

// The help manager answers 0 when it has shown the panel; a request to no
// help instance answers 0 as well and so shows nothing.
void Dialog_Help(USHORT panel) {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))) != 0)
    DisplayMessage("Hilfe - Fehler");
}
