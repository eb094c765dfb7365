/*
 * Holds the window state that dialogs share and wraps common window calls for them. The handles
 * start at 0, so hwndFrame has to be set before a status text is posted to it or an error box
 * names it as owner. Dialog_Help reports a failure through DisplayMessage, so that text appears in
 * a box only after Init_Message_Box has run.
 */
#include "ui/shared.h"

#include <cstdio>
#include <cstring>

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
    // hwndFrame is read at each message, not at installation, so a frame created later is still
    // picked up.
    WinMessageBox(HWND_DESKTOP, owner == MESSAGE_OWNER_FRAME ? hwndFrame : owner, text, "Fehler!", ID_MESSAGEBOX,
                  MB_OK | MB_ERROR | MB_MOVEABLE);
  });
}

bool Is_Checked(HWND dlg, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(dlg, id, BM_QUERYCHECK, MPVOID, MPVOID)) != 0;
}

void Set_Check(HWND dlg, USHORT id, bool on) {
  WinSendDlgItemMsg(dlg, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), MPVOID);
}

void Show_Number(HWND dlg, USHORT id, long long value) {
  char text[24];  // "-9223372036854775808" at most
  std::snprintf(text, sizeof text, "%lld", value);
  WinSetDlgItemText(dlg, id, text);
}

LONG Read_Whole_Number(HWND dlg, USHORT id, LONG min, LONG max) {
  char text[16];
  WinQueryDlgItemText(dlg, id, sizeof text, text);
  const std::size_t length = std::strlen(text);
  // Five digits give at most 99999, so value cannot overflow; "000012" is refused for its length
  // although its value is small.
  if (length == 0 || length > 5) return -1;
  LONG value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    // "407" builds up as 4, 40, 407.
    value = value * 10 + (text[i] - '0');
  }
  return value >= min && value <= max ? value : -1;
}

void Show_Information(HWND owner, const char* text, ULONG icon) {
  WinMessageBox(HWND_DESKTOP, owner, text, "Information", ID_MESSAGEBOX, MB_OK | icon | MB_MOVEABLE);
}

bool Ask_File_Name(HWND owner, ULONG kind, PCSZ title, PCSZ okButton, const char* proposed, FILEDLG& fd,
                   const PCSZ* filters) {
  fd = FILEDLG{};
  fd.cbSize = sizeof fd;
  fd.fl = kind | FDS_CENTER;
  fd.pszTitle = title;
  fd.pszOKButton = okButton;
  fd.papszFilters = filters;
  std::snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s", proposed);
  // A cancelled dialog also returns nonzero, so lReturn has to tell OK from Cancel.
  return WinFileDlg(HWND_DESKTOP, owner, &fd) != 0 && fd.lReturn == DID_OK;
}

// The help manager answers 0 when it has shown the panel; a request to no
// help instance answers 0 as well and so shows nothing.
void Dialog_Help(USHORT panel) {
  if (LONGFROMMR(WinSendMsg(hHelp, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))) != 0)
    DisplayMessage("Hilfe - Fehler");
}
