/*
 * Runs the program from start to end and carries out the commands of the main window.
 * Start_Main_Window creates the frame, and while that call is still running the client gets
 * WM_CREATE, where create reserves the record pool, reads the settings and opens a file named on
 * the command line. After that Run_Main_Window feeds MyWindowProc, which passes menu commands to
 * command. The shared flag is_file_active decides which commands may run. Closing goes through
 * close_program, whose WM_QUIT ends the loop so that End_Main_Window can take everything down.
 */
#include "shell/lexito.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "edit/edit.h"
#include "exchange/exportdlg.h"
#include "exchange/importdlg.h"
#include "learn/learn.h"
#include "pm/base/cp850.h"
#include "pm/base/dosbeep.h"
#include "pm/base/dostime.h"
#include "pm/help/helpmgr.h"
#include "pm/win/menu.h"
#include "print/print.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/options.h"
#include "shell/frame.h"
#include "shell/help.h"
#include "shell/paint.h"
#include "shell/prodinfo.h"
#include "store/dbank.h"
#include "store/filedlg.h"
#include "store/vocfile.h"
#include "ui/shared.h"

// Kept globally because create needs the arguments but is reached through a window message, which
// does not carry them.
int argcG = 0;
char** argvG = nullptr;
HMQ hmq = 0;

namespace {

const char* const kNoMemory = "Ungenügender Hauptspeicher!"_cp;

// Reserves the record pool, with the messages of its two failures; the
// result of Reserve_Pool.
LONG reserve_pool() {
  const LONG result = Reserve_Pool();
  if (result == 1) DisplayMessage(kNoMemory);
  if (result == 2) DisplayMessage("Der Speicher kann nicht angesprochen werden!");
  return result;
}

// Any other result needs no action. The two cases differ in one step: without a profile the
// defaults must be loaded before they are written.
void read_settings(HWND hwnd) {
  switch (Read_Options(hwnd)) {
    case OPTIONS_NO_PROFILE:
      DisplayMessage("Es existiert noch keine Parameterdatei - Lege neue Datei an.");
      Load_Std_Options();
      Write_Options(hwnd);
      break;
    case OPTIONS_UNREADABLE:  // the defaults are loaded already
      DisplayMessage("Die Parameterdatei konnte nicht gelesen werden - Lege neue Datei an.");
      Write_Options(hwnd);
      break;
  }
}

// The pool comes before the file, since the records read are placed in it. The status text is
// posted, not sent: while WM_CREATE runs, the status line does not exist and the frame is not
// subclassed yet, so the message has to wait for the loop.
void create(HWND hwnd) {
  DosGetDateTime(&Current_Date);
  if (reserve_pool() == 1) return;  // no settings, no file
  read_settings(hwnd);
  if (argcG >= 2) {
    // A name that is no UTF-8, or holds characters beyond code page 850,
    // or does not fit Current_File, is refused, never cut or changed.
    std::string name;
    if (!cp850::from_utf8(argvG[1], name)) {
      DisplayMessage("Der Dateiname enthält Zeichen, die das Programm nicht darstellen kann!"_cp);
      return;
    }
    // The size is compared after the conversion to code page 850, where each character takes one
    // byte. An equal size is refused too, because strcpy below also writes the terminating zero.
    if (name.size() >= sizeof Current_File) {
      DisplayMessage(
          ("Der Dateiname ist zu lang (höchstens "_cp + std::to_string(sizeof Current_File - 1) + " Zeichen)!")
              .c_str());
      return;
    }
    // Extract_Filename and Read_Record take no arguments, so Current_File has to be filled before
    // them.
    std::strcpy(Current_File, name.c_str());
    Extract_Filename();
    Read_Record();
    // The frame is the client's parent; hwndFrame is not known yet.
    if (is_file_active)
      WinPostMsg(WinQueryWindow(hwnd, QW_PARENT), WM_STATUSTEXT, MPFROMP("Vokabel-Datei wurde geöffnet"_cp), MPVOID);
  }
}

// "~Schließen": the list is written and discarded. When it cannot be
// written, the file stays open with its list, so nothing is lost.
void close_file(HWND hwnd) {
  if (Write_File_To_Disk() != 0) return;
  // Release_Pool drops every record at once, so it may run only after the write has succeeded. A
  // fresh pool is reserved straight away, ready for the next file opened or created in this
  // session.
  Release_Pool();
  voc_index = 0;
  is_file_active = 0;
  if (reserve_pool() == 1) return;
  Write_Options(hwnd);
  PostStatusText("Vokabel-Datei wurde geschlossen");
  Init_Toolbar();
}

// The backup is made before the write, while the file on disk still has its earlier contents. The
// settings are written even when the list could not be, but success is reported only for the list.
void save_file(HWND hwnd) {
  make_backup();
  const bool written = Write_File_To_Disk() == 0;
  Write_Options(hwnd);
  if (written) PostStatusText("Vokabel-Datei wurde gesichert");
}

// The confirmed end. When the open file cannot be written the program does
// not end, so the user can make room and try again.
void close_program(HWND hwnd) {
  if (WinMessageBox(HWND_DESKTOP, hwndFrame, "Wollen Sie wirklich schon aufhören?"_cp, "Verlassen des Programms"_cp,
                    ID_MESSAGEBOX, MB_YESNO | MB_QUERY | MB_MOVEABLE) == MBID_NO)
    return;
  // With no open file there is nothing to write and the end goes ahead. The pool is released only
  // after the write, which still needs the records.
  if (is_file_active && Write_File_To_Disk() != 0) return;
  Write_Options(hwnd);
  Release_Pool();
  // WM_QUIT makes WinGetMsg return false in Run_Main_Window. The windows stay until
  // End_Main_Window destroys them.
  WinPostMsg(hwnd, WM_QUIT, MPVOID, MPVOID);
}

// Both values are fixed when this source file is compiled, so they do not change when only other
// files are rebuilt.
void build_information(HWND hwnd) {
  char text[80];
  std::snprintf(text, sizeof text, "Datum: %s  Zeit: %s", __DATE__, __TIME__);
  WinMessageBox(HWND_DESKTOP, hwnd, text, "Compile Date & Time", ID_MESSAGEBOX, MB_OK | MB_INFORMATION | MB_MOVEABLE);
}

// Handles a command of the main window; false for an id that is none.
bool command(HWND hwnd, USHORT id) {
  // A command that is refused, for instance for want of an open file, still counts as handled.
  // Only an unknown id returns false and goes on to the default procedure.
  switch (id) {
    case CMD_OPEN:
      if (is_file_active) {
        DisplayMessage("Es ist bereits eine Datei geöffnet!"_cp);
        return true;
      }
      FileOpen();
      // Brings the buttons in line with is_file_active at once, without waiting for the next
      // message.
      Init_Toolbar();
      if (is_file_active) PostStatusText("Vokabel-Datei wurde geöffnet"_cp);
      return true;
    case CMD_NEW: {
      if (is_file_active) {
        DisplayMessage("Es ist bereits eine Datei geöffnet!"_cp);
        return true;
      }
      PostStatusText("Neue Datei erstellen");
      const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwndFrame, New_File_DlgProc, 0, DLG_NEWFILE, nullptr);
      // Dismissing a dialog loaded this way ends WinProcessDlg and hides the window but does not
      // free it, hence the explicit destroy.
      WinProcessDlg(dlg);
      WinDestroyWindow(dlg);
      return true;
    }
    case CMD_CLOSE:
      if (!Check_File_Active()) return true;
      close_file(hwnd);
      return true;
    case CMD_SAVE:
      if (!Check_File_Active()) return true;
      save_file(hwnd);
      return true;
    case CMD_EXIT:
      // Takes the same way as the window's close button, so the question and the writing of the
      // file stand in one place.
      WinPostMsg(hwnd, WM_CLOSE, MPVOID, MPVOID);
      return true;
    case CMD_HELP_INDEX:
      HelpIndex();
      return true;
    case CMD_HELP_GENERAL:
      HelpGeneral();
      return true;
    case CMD_HELP_USING:
      HelpUsingHelp();
      return true;
    case CMD_PRODUCT_INFO:
      ProdInfo();
      return true;
    case CMD_BUILD_INFO:
      build_information(hwnd);
      return true;
    case CMD_EXPORT:
      if (!Check_File_Active()) return true;
      // The export has finished before the text is chosen; -1 is its answer when nothing was
      // exported.
      PostStatusText(Export_File_To_Disk(hwndFrame) == -1 ? "Vokabel-Datei wurde nicht exportiert"
                                                          : "Vokabel-Datei wurde exportiert");
      return true;
    case CMD_IMPORT:
      Import_Vocabulary();
      return true;
    case CMD_EXCHANGE:
      if (!Check_File_Active()) return true;
      PostStatusText(Exchange_File_To_Disk(hwndFrame) == -1 ? "Vokabel-Datei wurde nicht exportiert"
                                                            : "Vokabel-Datei wurde exportiert");
      return true;

    // Printing.
    case CMD_PRINT:
      Print_Vocabulary();
      return true;

    // Learning.
    case CMD_QUERY_GERMAN_FOREIGN:
      Start_Query(GERMAN_TO_FOREIGN);
      return true;

    case CMD_QUERY_FOREIGN_GERMAN:
      Start_Query(FOREIGN_TO_GERMAN);
      return true;

    case CMD_DUE:
      Start_Due_Query();
      return true;

    case CMD_CARDS:
      Start_Cards();
      return true;

    case CMD_CHOICE:
      Start_Choice();
      return true;

    case CMD_PROGRESS:
      Show_Progress();
      return true;

    // Editing.
    case CMD_NEW_ENTRIES:
      New_Entries();
      return true;

    case CMD_EDIT_VOCABULARY:
      Edit_Vocabulary();
      return true;
  }
  return false;
}

}  // namespace

MRESULT MyWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Done ahead of every message, so the buttons follow is_file_active even where the code that
  // changed it did not update them.
  Init_Toolbar();
  switch (msg) {
    case WM_CREATE:
      create(hwnd);
      return MRVOID;
    case WM_INITMENU:
      Init_Menu(HWNDFROMMP(mp2));
      return MRVOID;
    case WM_COMMAND:
      // The low half of mp1 holds the command id.
      if (!command(hwnd, SHORT1FROMMP(mp1))) break;
      return MRVOID;
    case WM_PAINT:
      Paint_Client_Window(hwnd);
      return MRVOID;
    case WM_CLOSE:
      close_program(hwnd);
      return MRVOID;
  }
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

int Start_Main_Window(int argc, char** argv) {
  argcG = argc;
  argvG = argv;
  // The resources come first because the menus and dialogs are loaded from them later.
  Bind_Resources();
  Init_Message_Box();
  hab = WinInitialize(0);
  if (hab == 0) {
    // Without the window system and a message queue no message box can be shown, so the failure is
    // only heard.
    DosBeep(TONE_NO_WINDOWS.frequency, TONE_NO_WINDOWS.duration);
    return 1;
  }
  hmq = WinCreateMsgQueue(hab, 0);
  if (hmq == 0) {
    DosBeep(TONE_NO_WINDOWS.frequency, TONE_NO_WINDOWS.duration);
    WinTerminate(hab);
    return 1;
  }
  if (!WinRegisterClass(hab, "MyWindow", MyWindowProc, CS_SIZEREDRAW, 0)) {
    DisplayMessage("Could Not Register Class");
    return 1;
  }
  if (Create_Main_Frame("MyWindow") == 0) return 1;
  Create_Help_Instance();
  return 0;
}

void Run_Main_Window() {
  QMSG qmsg;
  while (WinGetMsg(hab, &qmsg, 0, 0, 0)) WinDispatchMsg(hab, &qmsg);
}

// Goes against the order of creation: the windows need the queue and the queue needs hab, so each
// is released before what it rests on. The handles are zeroed so that none of them names a
// destroyed window.
void End_Main_Window() {
  WinDestroyHelpInstance(hHelp);
  hHelp = 0;
  WinDestroyWindow(hwndFrame);
  hwndFrame = hwndClient = hwndStatus = hwndToolbar = hwndMenu = 0;
  WinDestroyMsgQueue(hmq);
  WinTerminate(hab);
}
