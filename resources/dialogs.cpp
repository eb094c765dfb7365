// Dialog templates of the program.
#include "pm/base/cp850.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr ULONG kEntry = WS_VISIBLE | WS_TABSTOP | ES_MARGIN;
constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kLabel = WS_VISIBLE | DT_LEFT | DT_VCENTER;
constexpr ULONG kHelpYellow = RGB(200, 200, 0);

// 800: a new, empty vocabulary file. The name takes at most 250 characters,
// so that with ".LXT" behind it it stays within the 255 bytes that the dialog
// procedure reads it with.
constexpr DlgControl kNewFile[] = {
    {.kind = CtlKind::EntryField, .id = NEWFILE_NAME, .text = nullptr, .x = 8, .y = 67, .cx = 196, .cy = 12,
     .style = kEntry | WS_GROUP, .textLimit = 250},
    {.kind = CtlKind::StaticText, .id = NEWFILE_NAME_LABEL, .text = "Dateiname"_cp, .x = 8, .y = 80, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = NEWFILE_LANGUAGE, .text = nullptr, .x = 8, .y = 45, .cx = 196, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = NEWFILE_LANGUAGE_LABEL, .text = "Fremsprache"_cp, .x = 8, .y = 58, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = NEWFILE_DESCRIPTION, .text = nullptr, .x = 8, .y = 23, .cx = 196, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = NEWFILE_DESCRIPTION_LABEL, .text = "Beschreibung"_cp, .x = 8, .y = 36, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::PushButton, .id = NEWFILE_CREATE, .text = "~Anlegen"_cp, .x = 8, .y = 4, .cx = 60, .cy = 14,
     .style = kButton | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = NEWFILE_CANCEL, .text = "A~bbrechen"_cp, .x = 76, .y = 4, .cx = 60, .cy = 14,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = NEWFILE_HELP, .text = "~Hilfe"_cp, .x = 144, .y = 4, .cx = 60, .cy = 14,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
};
constexpr DlgTemplate kDlg800 = {DLG_NEWFILE, "Neue Datei erstellen"_cp, FS_DLGBORDER | FS_TITLEBAR, 212, 92, kNewFile,
                                 std::size(kNewFile)};

// 265: product information.
constexpr ULONG kCentred = WS_VISIBLE | DT_CENTER | DT_VCENTER;
constexpr DlgControl kProdInfo[] = {
    {.kind = CtlKind::StaticText, .id = PRODINFO_NAME, .text = "Lexitorium", .x = 8, .y = 68, .cx = 259, .cy = 54,
     .style = kCentred, .font = "36.Tms Rmn Italic", .fg = RGB(0, 0, 0)},
    {.kind = CtlKind::StaticText, .id = PRODINFO_SUBTITLE, .text = "Der Vokabeltrainer für OS/2"_cp, .x = 8, .y = 48, .cx = 259,
     .cy = 12, .style = kCentred},
    {.kind = CtlKind::StaticText, .id = PRODINFO_VERSION, .text = "Ver. 0.87", .x = 8, .y = 32, .cx = 259, .cy = 12,
     .style = kCentred},
    {.kind = CtlKind::PushButton, .id = PRODINFO_OK, .text = "~OK", .x = 107, .y = 6, .cx = 60, .cy = 16,
     .style = kButton | WS_GROUP | BS_DEFAULT},
};
constexpr DlgTemplate kDlg265 = {DLG_PRODINFO, "Produktinformation", FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU, 275, 130,
                                 kProdInfo, std::size(kProdInfo)};

// 1600: search. The list editor runs it for "~Suchen".
constexpr ULONG kRuleBlue = RGB(130, 142, 210);
constexpr DlgControl kSearch[] = {
    {.kind = CtlKind::StaticText, .id = SEARCH_HEADING, .text = "Vokabeln suchen", .x = 8, .y = 68, .cx = 256, .cy = 18,
     .style = kLabel, .font = "18.Tms Rmn"},
    {.kind = CtlKind::FilledRect, .id = SEARCH_RULE_TOP, .text = nullptr, .x = 8, .y = 64, .cx = 256, .cy = 2,
     .style = WS_VISIBLE, .fg = kRuleBlue},
    {.kind = CtlKind::StaticText, .id = SEARCH_TEXT_LABEL, .text = "Zu suchender Text", .x = 8, .y = 50, .cx = 256, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = SEARCH_TEXT, .text = nullptr, .x = 8, .y = 36, .cx = 256, .cy = 12,
     .style = kEntry | WS_GROUP, .textLimit = 39},
    {.kind = CtlKind::FilledRect, .id = SEARCH_RULE_BOTTOM, .text = nullptr, .x = 8, .y = 27, .cx = 256, .cy = 2,
     .style = WS_VISIBLE, .fg = kRuleBlue},
    {.kind = CtlKind::PushButton, .id = SEARCH_START, .text = "~Suche Starten", .x = 8, .y = 6, .cx = 80, .cy = 14,
     .style = kButton | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = SEARCH_CANCEL, .text = "~Abbrechen", .x = 96, .y = 6, .cx = 60, .cy = 14,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = SEARCH_HELP, .text = "~Hilfe", .x = 164, .y = 6, .cx = 60, .cy = 14,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
};
constexpr DlgTemplate kDlg1600 = {DLG_SEARCH, "Suchen von Vokabeln", FS_DLGBORDER | FS_TITLEBAR, 272, 90, kSearch,
                                  std::size(kSearch)};

// 2000: mark specification. The conditions on the left, the stage range
// and the date range on the right; the stage fields and the date controls
// are enabled only while their condition is checked.
constexpr ULONG kNumber = kEntry | ES_RIGHT;  // the number fields read 4 characters
constexpr DlgControl kSpecify[] = {
    {.kind = CtlKind::StaticText, .id = SPECIFY_HEADING, .text = "Markierung festlegen", .x = 6, .y = 90, .cx = 228,
     .cy = 18, .style = kLabel, .font = "18.Tms Rmn"},
    {.kind = CtlKind::FilledRect, .id = SPECIFY_RULE, .text = nullptr, .x = 6, .y = 87, .cx = 228, .cy = 2,
     .style = WS_VISIBLE, .fg = kRuleBlue},
    {.kind = CtlKind::GroupBox, .id = SPECIFY_OPTIONS_GROUP, .text = "Optionen", .x = 6, .y = 22, .cx = 110, .cy = 62,
     .style = WS_VISIBLE},
    {.kind = CtlKind::CheckBox, .id = SPECIFY_NEW, .text = "Neue Vokabeln", .x = 11, .y = 64, .cx = 100, .cy = 10,
     .style = kButton | WS_GROUP},
    {.kind = CtlKind::CheckBox, .id = SPECIFY_LS, .text = "Bestimmter Lernstatus", .x = 11, .y = 54, .cx = 100,
     .cy = 10, .style = kButton},
    {.kind = CtlKind::CheckBox, .id = SPECIFY_DATE, .text = "Bestimmtes Datum", .x = 11, .y = 44, .cx = 100, .cy = 10,
     .style = kButton},
    {.kind = CtlKind::RadioButton, .id = SPECIFY_ENTRYDATE, .text = "Eingabedatum", .x = 21, .y = 34, .cx = 90,
     .cy = 10, .style = kButton | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = SPECIFY_LASTDATE, .text = "Zuletzt abgefragt", .x = 21, .y = 24, .cx = 90,
     .cy = 10, .style = kButton},
    {.kind = CtlKind::GroupBox, .id = SPECIFY_LS_GROUP, .text = "Lernstatusbereich", .x = 122, .y = 60, .cx = 112,
     .cy = 24, .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::StaticText, .id = SPECIFY_LS_TO_LABEL, .text = "bis", .x = 176, .y = 64, .cx = 14, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_DATE_FROM_LABEL, .text = "von", .x = 127, .y = 38, .cx = 16, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = SPECIFY_LS_FROM, .text = nullptr, .x = 145, .y = 63, .cx = 26, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_LS_TO, .text = nullptr, .x = 192, .y = 63, .cx = 26, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::StaticText, .id = SPECIFY_LS_FROM_LABEL, .text = "von", .x = 127, .y = 64, .cx = 16, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_FROM_DOT1, .text = ".", .x = 164, .y = 38, .cx = 3, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_FROM_DOT2, .text = ".", .x = 187, .y = 38, .cx = 3, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_TO_DOT1, .text = ".", .x = 164, .y = 25, .cx = 3, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_TO_DOT2, .text = ".", .x = 187, .y = 25, .cx = 3, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = SPECIFY_DATE_TO_LABEL, .text = "bis", .x = 127, .y = 25, .cx = 16, .cy = 10,
     .style = kLabel},
    {.kind = CtlKind::GroupBox, .id = SPECIFY_DATE_GROUP, .text = "Datumsbereich", .x = 122, .y = 22, .cx = 112,
     .cy = 36, .style = WS_VISIBLE},
    {.kind = CtlKind::EntryField, .id = SPECIFY_FROM_DAY, .text = nullptr, .x = 145, .y = 37, .cx = 18, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_FROM_MONTH, .text = nullptr, .x = 168, .y = 37, .cx = 18, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_FROM_YEAR, .text = nullptr, .x = 191, .y = 37, .cx = 27, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_TO_DAY, .text = nullptr, .x = 145, .y = 24, .cx = 18, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_TO_MONTH, .text = nullptr, .x = 168, .y = 24, .cx = 18, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::EntryField, .id = SPECIFY_TO_YEAR, .text = nullptr, .x = 191, .y = 24, .cx = 27, .cy = 12,
     .style = kNumber, .textLimit = 4},
    {.kind = CtlKind::PushButton, .id = SPECIFY_OK, .text = "~OK", .x = 6, .y = 4, .cx = 44, .cy = 14,
     .style = kButton | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = SPECIFY_CANCEL, .text = "~Abbrechen", .x = 54, .y = 4, .cx = 54, .cy = 14,
     .style = kButton, .bg = kRuleBlue},
    {.kind = CtlKind::PushButton, .id = SPECIFY_HELP, .text = "~Hilfe", .x = 112, .y = 4, .cx = 44, .cy = 14,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
    {.kind = CtlKind::CheckBox, .id = SPECIFY_SAVE_OPTIONS, .text = "Optionen sichern", .x = 162, .y = 6, .cx = 72,
     .cy = 10, .style = kButton | WS_GROUP},
};
constexpr DlgTemplate kDlg2000 = {DLG_SPECIFY, "Markierung spezifizieren", FS_DLGBORDER | FS_TITLEBAR, 240, 110,
                                  kSpecify, std::size(kSpecify)};

constexpr const DlgTemplate* kAll[] = {&kDlg265, &kDlg800, &kDlg1600, &kDlg2000};

}  // namespace

std::span<const DlgTemplate* const> DialogTemplates() { return kAll; }
