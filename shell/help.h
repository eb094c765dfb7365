// The program's help instance and the help commands of the main window's
// "~Hilfe" menu.
#pragma once

#include "pm/help/helpmgr.h"

extern HELPINIT HelpInit;

// Creates the help instance hHelp from HelpInit (help table 9999, library
// "LEXITO.HLP", window title "Hilfe") and associates it with hwndFrame. A
// failure is shown ("Fehler -> WinCreateHelpInstance", "Hilfe kann nicht
// initialisiert werden"); the program goes on without help then.
void Create_Help_Instance();

void HelpIndex();
void HelpGeneral();
void HelpUsingHelp();
