// The program's start and end, and the main window with its commands.
#pragma once

#include "pm/win/frame.h"
#include "ui/shared.h"

extern int argcG;
extern char** argvG;
extern HMQ hmq;

// Window procedure of the client window class "MyWindow".
MRESULT MyWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Start-up up to the message loop: the program's resources, the frame with
// client, status line, menus, size and help. 0 when the program can run, else the exit code.
int Start_Main_Window(int argc, char** argv);
// Runs the message loop until WM_QUIT.
void Run_Main_Window();
// Releases help, frame, queue and window system.
void End_Main_Window();
