/*
 * Lets the user choose a word list, shows how its lines are judged, and appends the new ones on
 * confirmation. Import_File_From_Disk reads the file into an ImportPreview on its own stack and
 * passes it to a modal dialog, whose procedure keeps it in g_preview for the helpers. A click on
 * either check box judges the same parsed lines again without rereading the file. Only take
 * changes the list, and it relies on the latest verdicts.
 */
#include "exchange/importdlg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "pm/base/cp850.h"
#include "pm/win/stddlg.h"
#include "resources/ids.h"
#include "store/vocfile.h"
#include "ui/shared.h"

namespace {

// Points to a local variable of Import_File_From_Disk, so it is valid only from WM_INITDLG until
// that function clears it.
ImportPreview* g_preview = nullptr;  // of the dialog that is open

const char* code_text(ImportCode code) {
  switch (code) {
    case ImportCode::Utf8:
      return "UTF-8";
    case ImportCode::Utf8Bom:
      return "UTF-8 mit Byte Order Mark";
    case ImportCode::Cp850:
      return "Codepage 850";
    case ImportCode::Utf16:
      return "UTF-16";
  }
  return "";
}

// "Form: ..., Zeichensatz ..." of the file, the identifiers of a KVTML file
// in the roles they have with "Spalten tauschen" as it stands.
std::string form_text(const ImportFile& file, bool swapped) {
  std::string form;
  switch (file.format) {
    case ImportFormat::Export:
      form = "Export von Lexitorium (Texte mit ~)";
      break;
    case ImportFormat::Tabs:
      form = "Liste mit Tabulatoren";
      break;
    case ImportFormat::Semicolons:
      form = "Liste mit Semikolons";
      break;
    case ImportFormat::Separated:
      form = "Liste mit Trennzeichen \"" + std::string(1, file.separator) + "\"";
      break;
    case ImportFormat::Kvtml: {
      // Only the displayed roles change places here; the names stored in file stay as read, so a
      // second click shows the first order again.
      const std::string& foreign = swapped ? file.germanName : file.foreignName;
      const std::string& german = swapped ? file.foreignName : file.germanName;
      form = "KVTML 2.0, Fremdsprache \"" + foreign + "\", Deutsch \"" + german + "\" (" +
             std::to_string(file.entries) + (file.entries == 1 ? " Eintrag, " : " Einträge, "_cp) +
             std::to_string(file.identifiers) + " Identifier)";
      break;
    }
  }
  if (file.headers) form += file.html ? ", Kopfzeilen, HTML" : ", Kopfzeilen";
  return "Form: " + form + ", Zeichensatz " + code_text(file.code);
}

// BM_QUERYCHECK can also return 2 for an indeterminate box, which counts as not checked.
bool checked(HWND hwnd, USHORT id) {
  return SHORT1FROMMR(WinSendDlgItemMsg(hwnd, id, BM_QUERYCHECK, MPVOID, MPVOID)) == 1;
}

// Judges the lines with the check boxes as they stand and shows the rows
// and the counts.
void show_verdicts(HWND hwnd) {
  ImportFile& file = g_preview->file;
  const bool swapped = checked(hwnd, IMPORT_SWAP);
  Judge_Import(file, checked(hwnd, IMPORT_CUT), swapped);
  // Only the KVTML text depends on the swap, so for other formats the line set by init stays.
  if (file.format == ImportFormat::Kvtml) WinSetDlgItemText(hwnd, IMPORT_FORMAT, form_text(file, swapped).c_str());
  // Without this, the rows of the previous judging would stay above the new ones.
  WinSendDlgItemMsg(hwnd, IMPORT_LIST, LM_DELETEALL, MPVOID, MPVOID);
  for (const ImportLine& line : file.lines)
    WinSendDlgItemMsg(hwnd, IMPORT_LIST, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(Import_Row(line).c_str()));
  // The verdict's number selects the control, so a further ImportVerdict value needs its own count
  // field in the dialog.
  for (int v = 0; v < IMPORT_VERDICTS; ++v) {
    char count[16];
    std::snprintf(count, sizeof count, "%lu", static_cast<unsigned long>(file.counts[v]));
    WinSetDlgItemText(hwnd, IMPORT_COUNT(v), count);
  }
}

void init(HWND hwnd) {
  const std::string name = "Datei: " + g_preview->name;
  WinSetDlgItemText(hwnd, IMPORT_FILE, name.c_str());
  WinSetDlgItemText(hwnd, IMPORT_FORMAT, form_text(g_preview->file, false).c_str());
  // A list and a KVTML file have columns to swap, the export has none.
  WinEnableWindow(WinWindowFromID(hwnd, IMPORT_SWAP), g_preview->file.format != ImportFormat::Export);
  // Must run before the user can take anything: a line's verdict starts as IMPORT_NEW, so unjudged
  // lines would pass for new ones.
  show_verdicts(hwnd);
  // Enter takes the lines at once; the list is a Tab away.
  WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, IMPORT_TAKE));
}

void take(HWND hwnd) {
  bool full = false;
  g_preview->imported = Append_Import(g_preview->file, Day_Of(Current_Date), &full);
  // Running out of memory undoes nothing: if 40 of 100 new lines fitted, those 40 stay, the dialog
  // still ends with 1 and 40 is reported.
  if (full) DisplayMessage("Ungenügender Hauptspeicher!"_cp);
  WinDismissDlg(hwnd, 1);
}

}  // namespace

MRESULT Import_DlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_INITDLG:
      // PM passes the last argument of WinLoadDlg here as mp2; the helpers need it set before init
      // runs.
      g_preview = static_cast<ImportPreview*>(PVOIDFROMMP(mp2));
      init(hwnd);
      return MRFROMLONG(TRUE);  // the focus is set
    case WM_CONTROL: {
      const USHORT id = SHORT1FROMMP(mp1);
      if ((id == IMPORT_CUT || id == IMPORT_SWAP) && SHORT2FROMMP(mp1) == BN_CLICKED) show_verdicts(hwnd);
      return MRVOID;
    }
    case WM_COMMAND:
      switch (SHORT1FROMMP(mp1)) {
        case IMPORT_TAKE:  // "~Übernehmen", and Enter
          take(hwnd);
          break;
        case IMPORT_CANCEL:  // "~Abbrechen"
        case DID_CANCEL:     // Esc
          WinDismissDlg(hwnd, 0);
          break;
        default:
          break;
      }
      return MRVOID;
    case WM_HELP:
      Dialog_Help(HELP_IMPORT);
      return MRVOID;
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

LONG Import_File_From_Disk(HWND hwnd) {
  static const PCSZ kFilters[] = {"Vokabellisten (*.txt *.csv *.tsv *.kvtml)", "Alle Dateien (*)", nullptr};
  FILEDLG fd;  // no name: the dialog starts in the current folder
  if (!Ask_File_Name(hwndFrame, FDS_OPEN_DIALOG, "Vokabeln importieren", "Importieren", "", fd, kFilters)) return -1;

  ImportPreview preview;
  const ImportRead read = Read_Import_File(fd.szFullFile, preview.file);
  if (read != ImportRead::Ok) {
    DisplayMessage(Import_Read_Message(read));
    return -1;
  }
  // Keeps what follows the last slash, so "/home/x/liste.txt" shows as "liste.txt"; a name without
  // a slash is shown whole.
  const char* slash = std::strrchr(fd.szFullFile, '/');
  preview.name = slash ? slash + 1 : fd.szFullFile;
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, hwnd, Import_DlgProc, 0, DLG_IMPORT, &preview);
  const ULONG result = WinProcessDlg(dlg);
  // WinDismissDlg only hides the dialog and ends its loop; the window must be destroyed while
  // preview still exists.
  WinDestroyWindow(dlg);
  g_preview = nullptr;
  return result == 1 ? preview.imported : -1;
}

void Import_Vocabulary() {
  if (!Check_File_Active()) return;
  PostStatusText("Vokabeln importieren");
  const LONG imported = Import_File_From_Disk(hwndFrame);
  // Zero is not a failure: confirming a file without new lines reports "0 Vokabeln importiert".
  if (imported < 0) {
    PostStatusText("Vokabeln wurden nicht importiert");
    return;
  }
  // Read when the frame handles the message, which is before the next import.
  static char text[40];
  std::snprintf(text, sizeof text, "%ld Vokabeln importiert", static_cast<long>(imported));
  PostStatusText(text);
}
