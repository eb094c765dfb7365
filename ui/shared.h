// What every window and dialog of the program shares: the window handles,
// the date of the run, the status text message, the error and information
// boxes, the file dialog, the tones and the help request of a dialog.
// The dialogs of every subsystem include this; it needs the platform layer
// only.
#pragma once

#include "pm/base/dostime.h"
#include "pm/win/pmwin.h"
#include "pm/win/stddlg.h"
#include "ui/message.h"

extern HAB hab;
extern HWND hwndFrame;    // main frame: owner of dialogs and boxes, receives status texts
extern HWND hwndClient;   // client window of class MyWindow
extern HWND hwndStatus;   // the status line, a static text with id 254
extern HWND hwndToolbar;  // toolbar (menu resource 255)
extern HWND hwndMenu;     // main menu (menu resource 256)
extern HWND hHelp;        // help instance; 0 when there is none
extern HWND hwndEditVoc;  // the list editor while it is open

// The date and time taken once when the main window is created:
// the date of every new entry and every answer for the whole run.
extern DATETIME Current_Date;

// Posted to hwndFrame with the address of a text that stays readable until
// the frame has handled it; any thread may post it.
constexpr ULONG WM_STATUSTEXT = WM_USER + 2;
static_assert(WM_STATUSTEXT == 4098);

// Posts a status text to the frame.
void PostStatusText(const char* text);

// Window id of the program's message boxes.
constexpr ULONG ID_MESSAGEBOX = 263;

// Makes DisplayMessage show its texts in the error box "Fehler!" (style
// 16448, id 263) owned by hwndFrame.
void Init_Message_Box();

// Whether the check box or radio button id of dlg is checked; checking it.
bool Is_Checked(HWND dlg, USHORT id);
void Set_Check(HWND dlg, USHORT id, bool on);
// A number as the text of control id of dlg, in decimal.
void Show_Number(HWND dlg, USHORT id, long long value);
// The whole number in a field of digits only (at most five), within min to
// max; -1 for anything else (empty, letters, blanks, out of range).
LONG Read_Whole_Number(HWND dlg, USHORT id, LONG min, LONG max);

// A box titled "Information" (id 263) with the button OK, owned by owner;
// icon is MB_INFORMATION or MB_WARNING.
void Show_Information(HWND owner, const char* text, ULONG icon = MB_INFORMATION);

// The file dialog centred on owner, opening a file (FDS_OPEN_DIALOG) or
// saving one (FDS_SAVEAS_DIALOG), starting with the name proposed (a name
// without a folder starts in the current one; a pattern such as "*.LXT"
// filters) and offering the file types filters (nullptr-ended, or nullptr).
// True when the user chose a name with OK: it is then in fd.szFullFile.
bool Ask_File_Name(HWND owner, ULONG kind, PCSZ title, PCSZ okButton, const char* proposed, FILEDLG& fd,
                   const PCSZ* filters = nullptr);

// The tones of the program, played with DosBeep.
struct Tone {
  ULONG frequency;  // Hz
  ULONG duration;   // ms
};
constexpr Tone TONE_RIGHT = {1000, 50};      // a right answer; an entry saved
constexpr Tone TONE_WRONG = {300, 50};       // a wrong answer
constexpr Tone TONE_PRINT = {1000, 500};     // a print job started
constexpr Tone TONE_NO_WINDOWS = {60, 100};  // the window system cannot be started

// A dialog's "~Hilfe" button or F1: shows the dialog's panel; when it could
// not be shown, "Hilfe - Fehler". Without a help instance nothing happens.
void Dialog_Help(USHORT panel);
