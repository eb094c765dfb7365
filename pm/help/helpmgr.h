// The help manager: a help instance shows panels of a help library in a help
// window of ours, by panel number, through the help messages sent to the
// instance. Help tables map the menu items of an application window to
// panels. Nothing here needs the toolkit.
#pragma once

#include <cstddef>
#include <string>

#include "pm/win/pmwin.h"

// ---- Creation record ---------------------------------------------------------
// The help table is given in resource form: the table's resource id in the
// low 16 bits, all ones in the high 16 bits (HELPTABLE_RESOURCE(9999)).
struct HELPINIT {
  ULONG cb;                          // size of the record as the caller filled it
  ULONG ulReturnCode;                // set by WinCreateHelpInstance: 0 or HMERR_*
  PCSZ pszTutorialName;              // no tutorial: nullptr
  ULONG phtHelpTable;                // HELPTABLE_RESOURCE(id) of the program's help table
  HMODULE hmodHelpTableModule;       // 0: the program's own resources
  HMODULE hmodAccelActionBarModule;  // 0: no help accelerators or action bar of our own
  ULONG idAccelTable;                // 0
  ULONG idActionBar;                 // 0
  PCSZ pszHelpWindowTitle;           // title of the help window, code page 850
  ULONG fShowPanelId;                // 0: panel numbers are not shown in the window
  PCSZ pszHelpLibraryName;           // file name of the library, code page 850
};

constexpr ULONG HELPTABLE_RESOURCE(USHORT id) { return 0xFFFF0000u | id; }

// Return codes (HELPINIT.ulReturnCode and the results of the help messages).
constexpr ULONG HMERR_NO_HELP_IN_CHAIN = 0x1001;  // no window with help in the owner chain
constexpr ULONG HMERR_NO_SUCH_WINDOW = 0x1002;  // association with a window that does not exist
constexpr ULONG HMERR_BAD_PARAMETER = 0x1003;      // creation record or message parameters unusable
constexpr ULONG HMERR_NO_HELP_TABLE = 0x1004;          // the help table or its subtable is not a resource
constexpr ULONG HMERR_LIBRARY_NOT_FOUND = 0x1005;      // the help library file is not there
constexpr ULONG HMERR_LIBRARY_UNREADABLE = 0x1006;     // the library cannot be read or is damaged
constexpr ULONG HMERR_PANEL_NOT_FOUND = 0x1007;        // the library has no such panel
constexpr ULONG HMERR_NO_EXT_HELP = 0x1008;            // the help table gives the window no extended help

// ---- Help messages, sent to the help instance ----------------------------------
// Each returns 0 when the help window shows what was asked for, else HMERR_*.
// mp1: ULONG panel number, mp2: HM_RESOURCEID. mp1 and mp2 both 0: the help
// window's own page on using the help.
constexpr ULONG HM_DISPLAY_HELP = 0x0220;
// Both 0: the extended help of the associated window (the panel its help
// table entry names).
constexpr ULONG HM_EXT_HELP = 0x0221;
// Both 0: the index of the library.
constexpr ULONG HM_HELP_INDEX = 0x0222;
constexpr ULONG HM_RESOURCEID = 0;

// ---- Services ---------------------------------------------------------------------
// Creates a help instance from the record. The help table (and each subtable it
// names) must be a resource and the library must exist; it is looked up beside
// the program (see WinQueryHelpLibraryPath) but only read when help is first
// asked for. From then on F1 in a frame window asks the help manager (see
// WinSetHelpHook): on a highlighted menu item as WinHelpForMenuItem, elsewhere
// as WinHelpForWindow. Returns the instance, or 0 with ulReturnCode set.
HWND WinCreateHelpInstance(HAB hab, HELPINIT* init);
// Destroys the instance and its help window; its associations end.
BOOL WinDestroyHelpInstance(HWND hwndHelp);
// Associates the instance with an application window (the main frame); its id
// selects the help table entry. hwndHelp 0 removes the window's association
// and succeeds, so a program whose instance could not be created goes on
// without help. FALSE when the window or the instance does not exist.
BOOL WinAssociateHelpInstance(HWND hwndHelp, HWND hwndApp);
// The instance associated with the window or, failing that, with the nearest
// window in its owner chain; 0 for none.
HWND WinQueryHelpInstance(HWND hwnd);

// F1 on a highlighted menu item of an application window: shows the item's
// panel from the window's help subtable, or the window's extended help for an
// item the subtable does not list. Returns 0 when shown, else HMERR_*.
ULONG WinHelpForMenuItem(HWND hwndApp, USHORT idItem);
// F1 anywhere else in an application window: its extended help, the panel
// its help table entry names. Returns 0 when shown, else HMERR_*.
ULONG WinHelpForWindow(HWND hwndApp);

// Where a help library of the given name (code page 850) is looked for: the
// folder set by WinSetHelpLibraryFolder; else the folder of the program's
// executable, or, where the library is not there but in an installation's
// data folder, BIN/../share/NAME/ for the executable BIN/NAME (see
// pmhelp::LibraryPathBeside). A name with a '/' is taken as it stands. UTF-8
// result.
std::string WinQueryHelpLibraryPath(PCSZ libraryName);
// Tests point the lookup at a folder of their own (UTF-8); nullptr goes back
// to the executable's folders.
void WinSetHelpLibraryFolder(const char* folder);

// ---- Help tables: resources RT_HELPTABLE and RT_HELPSUBTABLE ----------------------------
struct HELPSUBITEM {
  USHORT idItem;   // menu item
  USHORT idPanel;  // its panel
};
struct HELPSUBTABLE {
  USHORT id;
  const HELPSUBITEM* items;
  std::size_t count;
};
struct HELPTABLEENTRY {
  USHORT idAppWindow;  // window id of the application window
  USHORT idSubTable;   // its subtable
  USHORT idExtPanel;   // its extended help panel
};
struct HELPTABLE {
  USHORT id;
  const HELPTABLEENTRY* entries;
  std::size_t count;
};


// ---- What the help window shows (for tests) -------------------------------------------
enum class HelpPage { None, Panel, Index, UsingHelp };
struct HELPVIEW {
  BOOL fVisible = FALSE;
  HelpPage page = HelpPage::None;
  ULONG idPanel = 0;          // the panel shown when page is Panel
  BOOL fLibraryRead = FALSE;  // the library has been read
  std::string title;          // title of the page shown, UTF-8
  std::string text;           // the page as plain text, UTF-8
  std::string windowTitle;    // UTF-8
  int indexEntries = 0;       // entries of the index list
};
BOOL WinQueryHelpView(HWND hwndHelp, HELPVIEW* view);
// Follows the link of the page shown to the given panel, as a click on it
// would; FALSE when the page has no such link.
BOOL WinHelpFollowLink(HWND hwndHelp, ULONG idPanel);
