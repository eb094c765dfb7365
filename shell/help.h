// Help commands of the main window and the help request of the dialogs.
#pragma once

#include "pm/os2def.h"

// A dialog's "~Hilfe" button or F1: shows the dialog's panel; when it could
// not be shown, "Hilfe - Fehler". Without a help instance nothing happens.
void Dialog_Help(USHORT panel);
