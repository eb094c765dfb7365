// The export for other vocabulary programs with its save-as dialog.
#pragma once

#include "pm/win/pmwin.h"

// The file types of the export for other programs, in the order the save-as
// dialog offers them.
enum ExchangeType : ULONG { EXCHANGE_TABLE, EXCHANGE_KVTML };

// Command 121 "Für ~andere Programme exportieren...": exports the list for
// other programs (exchange/exchange.h) into a file the user picks in the
// save-as dialog "Vokabeln für andere Programme exportieren" (OK button
// "Exportieren", starting in the current folder), which offers the table
// (*.txt) and KVTML 2.0 (*.kvtml) and proposes the open file's name part
// with "txt" after its last dot. Written like the export: whole or not at
// all. A file that cannot be written is reported in an error box owned by
// hwnd. 0 exported, -1 not (cancelled, not written).
LONG Exchange_File_To_Disk(HWND hwnd);
