/*
 * Writes the list in a format for other vocabulary programs. The save-as dialog yields the path
 * and the file type, the type picks the function that builds the text, and the finished text goes
 * to disk in one call.
 */
#include "exchange/exportdlg.h"

#include <string>

#include "exchange/exchange.h"
#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/win/stddlg.h"
#include "resources/ids.h"
#include "store/vocfile.h"
#include "ui/shared.h"

LONG Exchange_File_To_Disk(HWND hwnd) {
  // Same order as ExchangeType, since fd.ulFilter is compared with its values.
  static const PCSZ kTypes[] = {"Tabelle mit Tabulatoren (*.txt)", "KVTML 2.0 (*.kvtml)", nullptr};
  char proposed[CURRENT_FILE_SIZE] = "";
  // A failed name edit only empties the proposal; the export goes on.
  if (DosEditName(1, Current_File_Only, "*.txt", proposed, sizeof proposed) != NO_ERROR) proposed[0] = '\0';
  FILEDLG fd;  // no folder: the dialog starts in the current one
  if (!Ask_File_Name(hwndFrame, FDS_SAVEAS_DIALOG, "Vokabeln für andere Programme exportieren"_cp, "Exportieren",
                     proposed, fd, kTypes))
    return -1;
  const std::string text =
      fd.ulFilter == EXCHANGE_KVTML ? Exchange_Kvtml_Text(Current_File_Only) : Exchange_Table_Text();
  if (DosReplaceFile(fd.szFullFile, text.data(), static_cast<ULONG>(text.size())) == NO_ERROR) return 0;
  // Nothing was replaced: a file of that name is as it was.
  WinMessageBox(HWND_DESKTOP, hwnd, "Die Datei konnte nicht geschrieben werden!", "Fehler", ID_MESSAGEBOX,
                MB_OK | MB_ERROR | MB_MOVEABLE);
  return -1;
}
