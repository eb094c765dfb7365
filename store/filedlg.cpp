#include "store/filedlg.h"

#include <cstdio>
#include <cstring>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/win/stddlg.h"
#include "resources/ids.h"
#include "store/export.h"
#include "store/vocfile.h"
#include "ui/shared.h"

void FileOpen() {
  FILEDLG fd;
  if (!Ask_File_Name(hwndFrame, FDS_OPEN_DIALOG, "Vokabeldatei laden", "Laden", "*.LXT", fd)) return;
  std::strcpy(Current_File, fd.szFullFile);  // both hold any path the file system takes
  Extract_Filename();
  Read_Record();
}

MRESULT New_File_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case NEWFILE_CREATE:  // "~Anlegen"
          WinQueryDlgItemText(hwnd, NEWFILE_NAME, 255, Current_File);
          if (std::strlen(Current_File) < 3) {
            WinMessageBox(HWND_DESKTOP, hwnd, "Kein gültiger Dateiname!"_cp, "Fehler!", ID_MESSAGEBOX,
                          MB_OK | MB_ERROR | MB_MOVEABLE);
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, NEWFILE_NAME));
            return MRVOID;
          }
          std::strcat(Current_File, ".LXT");
          if (CreateFile(Current_File) != 0) {
            DisplayMessage("Datei konnte nicht geöffnet werden!"_cp);
            return MRVOID;
          }
          is_file_active = 1;
          Extract_Filename();
          PostStatusText("Datei wurde angelegt");
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        case NEWFILE_CANCEL:  // "A~bbrechen"
          WinDismissDlg(hwnd, 1);
          return MRVOID;
        default:  // Esc and every other command leave the dialog open
          return MRVOID;
      }
    case WM_HELP:
      Dialog_Help(HELP_NEWFILE);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

namespace {

// The export's names pass through buffers of 80 (the vocabulary file's name
// part) and 200 bytes (the name chosen), NUL included.
constexpr std::size_t kExportNamePart = 80;
constexpr std::size_t kExportName = 200;

// "... zu lang (höchstens N Zeichen)!" for a name that does not fit a buffer
// of size bytes.
void Name_Too_Long(const char* what, std::size_t size) {
  char text[160];
  std::snprintf(text, sizeof text, "%s ist für den Export zu lang (höchstens %zu Zeichen)!"_cp, what, size - 1);
  DisplayMessage(text);
}

}  // namespace

LONG Export_File_To_Disk(HWND hwnd) {
  if (std::strlen(Current_File_Only) >= kExportNamePart) {
    Name_Too_Long("Der Name der Vokabeldatei", kExportNamePart);
    return -1;
  }
  char proposed[kExportName] = "";
  if (DosEditName(1, Current_File_Only, "*.txt", proposed, sizeof proposed) != NO_ERROR) {
    DisplayMessage("Return Code != 0, DosEditName, *.TXT");
    return -1;
  }
  FILEDLG fd;  // no folder: the dialog starts in the current one
  if (!Ask_File_Name(hwndFrame, FDS_SAVEAS_DIALOG, "Vokabeldatei exportieren", "Exportieren", proposed, fd)) return -1;
  if (std::strlen(fd.szFullFile) >= kExportName) {
    Name_Too_Long("Der gewählte Dateiname"_cp, kExportName);
    return -1;
  }
  const std::string text = Export_Text();
  switch (DosReplaceFile(fd.szFullFile, text.data(), static_cast<ULONG>(text.size()))) {
    case NO_ERROR:
      return 0;
    case ERROR_WRITE_FAULT:
    case ERROR_DISK_FULL:
      // Not all of it reached the disk; the file chosen is as it was.
      WinMessageBox(HWND_DESKTOP, hwnd, "Exportierte Datei konnte nicht geschlossen werden", "Fehler", ID_MESSAGEBOX,
                    MB_OK | MB_ERROR | MB_MOVEABLE);
      return -1;
    default:  // the file could not be made there
      return -1;
  }
}
