// The standard file and font dialogs.
#pragma once

#include <climits>

#include "pm/win/gpi.h"
#include "pm/win/pmwin.h"

constexpr ULONG FDS_CENTER = 0x00000001;
constexpr ULONG FDS_OPEN_DIALOG = 0x00000100;
constexpr ULONG FDS_SAVEAS_DIALOG = 0x00000200;

struct FILEDLG {
  ULONG cbSize;
  ULONG fl;           // FDS_*
  ULONG lReturn;      // DID_OK or DID_CANCEL when the dialog has ended
  PCSZ pszTitle;      // program text
  PCSZ pszOKButton;   // program text
  // The file types offered, each "Name (pattern pattern ...)" in program
  // text, in a list ended by nullptr; the first is chosen at the start.
  // nullptr: a pattern given as the initial name is the only filter.
  const PCSZ* papszFilters = nullptr;
  // Out: the index of the file type chosen when the dialog ended. In a
  // save-as dialog, choosing another type gives the name typed so far the
  // ending of the type's first pattern.
  ULONG ulFilter = 0;
  // In: the initial name, which may be a pattern such as "*.LXT".
  // Out: the fully qualified name chosen (program text).
  char szFullFile[PATH_MAX];
};

// The file dialog's own message box, which refuses a name and carries the
// dialog's title.
constexpr ULONG FDLG_MESSAGE_ID = 0;

// Runs the file dialog modally. Returns a nonzero handle when the dialog
// could be shown (then lReturn says how it ended), 0 when it could not. A
// name with characters that the program's text cannot hold is refused in the
// dialog, which stays open.
HWND WinFileDlg(HWND hwndParent, HWND hwndOwner, FILEDLG* pfild);

// ---- Font dialog ---------------------------------------------------------------

constexpr ULONG FNTS_CENTER = 0x00000001;  // centred on the owner (or the screen)

struct FONTDLG {
  ULONG cbSize;
  HPS hpsScreen;    // presentation space of the window the fonts are for
  PCSZ pszTitle;    // program text; none: the dialog's own title
  PCSZ pszPreview;  // program text of the sample; none: the dialog's own
  // In: the family to start at (program text), empty for the default.
  // Out: the chosen family, cut to usFamilyBufLen - 1 characters.
  PSZ pszFamilyname;
  USHORT usFamilyBufLen;  // bytes of that buffer, the terminating NUL included
  LONG clrFore, clrBack;  // colour indexes of the sample (CLR_*)
  FIXED fxPointSize;      // in: the size to start at (0: the dialog's own); out: the chosen size
  ULONG fl;               // FNTS_*
  USHORT usCodePage;      // taken as given; family names are program text (code page 850)
  ULONG lReturn;          // DID_OK or DID_CANCEL when the dialog has ended
};

// Runs the font dialog modally. The dialog lists the installed families in
// whole point sizes; a family given by a face name of the program ("Courier",
// "Tms Rmn") starts at the family that stands in for it. Returns a nonzero
// handle when the dialog could be shown (then lReturn says how it ended, and
// on DID_OK the family and the size are written back), 0 when it could not.
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, FONTDLG* pfntd);
