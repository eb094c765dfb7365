// The ids of the program's resources, commands, dialogs and their controls,
// and the help panels the dialogs ask for. Templates, dialog procedures and
// tests all use these names; the numbers are those of the design.
#pragma once

#include "pm/win/pmwin.h"

// ---- Main window ----------------------------------------------------------------
// The frame's resources share its id: menu, accelerator table, icon, help
// subtable.
constexpr USHORT ID_MAINWINDOW = 256;
constexpr USHORT ID_TOOLBAR = 255;     // menu resource of the toolbar
constexpr USHORT ID_STATUSLINE = 254;  // the status line, a child of the frame
constexpr USHORT ID_HELPTABLE = 9999;

// Commands of the menu bar, the toolbar and the accelerators. The pull-downs
// carry the ids of their items in the menu bar.
constexpr USHORT CMD_FILE = 100;  // pull-down "~Datei"
constexpr USHORT CMD_OPEN = 105;
constexpr USHORT CMD_NEW = 110;
constexpr USHORT CMD_CLOSE = 115;
constexpr USHORT CMD_SAVE = 117;
constexpr USHORT CMD_EXPORT = 118;
constexpr USHORT CMD_SEPARATOR = 125;  // the separators of the pull-downs
constexpr USHORT CMD_EXIT = 130;
constexpr USHORT CMD_EDIT = 200;  // pull-down "~Bearbeiten"
constexpr USHORT CMD_NEW_ENTRIES = 205;
constexpr USHORT CMD_EDIT_VOCABULARY = 210;
constexpr USHORT CMD_PRINT = 405;
constexpr USHORT CMD_QUERY = 500;  // pull-down "~Abfragen"
constexpr USHORT CMD_QUERY_GERMAN_FOREIGN = 505;
constexpr USHORT CMD_QUERY_FOREIGN_GERMAN = 510;
constexpr USHORT CMD_HELP = 700;  // pull-down "~Hilfe"
constexpr USHORT CMD_HELP_INDEX = 705;
constexpr USHORT CMD_HELP_GENERAL = 710;
constexpr USHORT CMD_HELP_USING = 715;
constexpr USHORT CMD_PRODUCT_INFO = 720;
constexpr USHORT CMD_BUILD_INFO = 730;  // accelerator Ctrl+L only

// ---- Dialog 265: product information ------------------------------------------------
constexpr USHORT DLG_PRODINFO = 265;
constexpr USHORT PRODINFO_NAME = 266;
constexpr USHORT PRODINFO_SUBTITLE = 258;
constexpr USHORT PRODINFO_VERSION = 257;
constexpr USHORT PRODINFO_OK = DID_ERROR;

// ---- Dialog 800: a new vocabulary file ------------------------------------------------
constexpr USHORT DLG_NEWFILE = 800;
constexpr USHORT NEWFILE_NAME = 801;
constexpr USHORT NEWFILE_NAME_LABEL = 802;
constexpr USHORT NEWFILE_LANGUAGE = 803;
constexpr USHORT NEWFILE_LANGUAGE_LABEL = 804;
constexpr USHORT NEWFILE_CREATE = 805;
constexpr USHORT NEWFILE_CANCEL = 806;
constexpr USHORT NEWFILE_DESCRIPTION = 807;
constexpr USHORT NEWFILE_DESCRIPTION_LABEL = 808;
constexpr USHORT NEWFILE_HELP = 809;
constexpr USHORT HELP_NEWFILE = 10010;
