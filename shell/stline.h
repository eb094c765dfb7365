// The window handles every part of the program shares, the error box, and
// the status line with the status text message.
#pragma once

#include "pm/pmwin.h"

extern HAB hab;
extern HWND hwndFrame;    // main frame: owner of dialogs and boxes, receives status texts
extern HWND hwndClient;   // client window of class MyWindow
extern HWND hwndStatus;   // the status line, a static text with id 254
extern HWND hwndToolbar;  // toolbar (menu resource 255)
extern HWND hwndMenu;     // main menu (menu resource 256)
extern HWND hHelp;        // help instance; 0 when there is none
extern HWND hwndEditVoc;  // the list editor while it is open

// Posted to hwndFrame with the address of a text that stays readable until
// the frame has handled it; any thread may post it.
constexpr ULONG WM_STATUSTEXT = WM_USER + 2;
static_assert(WM_STATUSTEXT == 4098);

// Posts a status text to the frame.
void PostStatusText(const char* text);

// The status line as composed last: the text, "  Aktive Datei: " and the
// name part of the open file or "keine". Cut to 99 characters.
extern char ausgabe[100];

// Shows a status text in the status line (the frame hands message 4098 here).
void Status_Text(const char* text);

// Makes DisplayMessage show its texts in the error box "Fehler!" (style
// 16448, id 263) owned by hwndFrame.
void Init_Message_Box();
