// The program's start and end, and the main window with its commands.
#pragma once

#include "pm/dostime.h"
#include "pm/pmframe.h"
#include "pm/pmhelp.h"
#include "pm/pmwin.h"

extern int argcG;
extern char** argvG;
extern HMQ hmq;
extern PFNWP pfnwOldFrameProc;
extern HELPINIT HelpInit;
extern ULONG flCreate;  // 0xCD13: fixed-size frame with title bar, system menu, minimise button, icon, accelerators
extern DATETIME Current_Date;  // taken once at start: the date of new entries and answers

// Window procedure of the client window class "MyWindow".
MRESULT MyWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Start-up up to the message loop: the frame with client, status line,
// menus, size and help. 0 when the program can run, else the exit code.
int Start_Main_Window(int argc, char** argv);
// Runs the message loop until WM_QUIT.
void Run_Main_Window();
// Releases help, frame, queue and window system.
void End_Main_Window();

// The help commands of the "~Hilfe" menu.
void HelpIndex();
void HelpGeneral();
void HelpUsingHelp();
