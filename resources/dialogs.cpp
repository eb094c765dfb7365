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

// 1400: the list editor. Its buttons leave the focus where it is when
// clicked, so that the marks in the list stay in reach of the keyboard.
constexpr ULONG kEditBlue = RGB(130, 142, 210);
constexpr ULONG kEditButton = kButton | BS_NOPOINTERFOCUS;
constexpr ULONG kRadio = WS_VISIBLE | WS_TABSTOP;
constexpr DlgControl kEditVoc[] = {
    {.kind = CtlKind::StaticText, .id = EDITVOC_HEAD_LS, .text = "LS", .x = 12, .y = 196, .cx = 14, .cy = 8,
     .style = kLabel, .fg = RGB(0, 0, 0)},
    {.kind = CtlKind::StaticText, .id = EDITVOC_HEAD_DATE, .text = "E-Datum", .x = 29, .y = 196, .cx = 46, .cy = 8,
     .style = kLabel, .fg = RGB(0, 0, 0)},
    {.kind = CtlKind::StaticText, .id = EDITVOC_HEAD_TEXT, .text = "Fremdvokabel - Deutsche Bedeutung", .x = 79, .y = 196,
     .cx = 200, .cy = 8, .style = kLabel, .fg = RGB(0, 0, 0)},
    {.kind = CtlKind::FilledRect, .id = EDITVOC_BAR_LEFT, .text = nullptr, .x = 0, .y = 0, .cx = 5, .cy = 228,
     .style = WS_VISIBLE, .fg = kEditBlue},
    {.kind = CtlKind::FilledRect, .id = EDITVOC_BAR_TOP_LEFT, .text = nullptr, .x = 5, .y = 213, .cx = 9, .cy = 6,
     .style = WS_VISIBLE, .fg = kEditBlue},
    {.kind = CtlKind::StaticText, .id = EDITVOC_HEADING, .text = "Vokabeln bearbeiten", .x = 18, .y = 206, .cx = 112,
     .cy = 20, .style = WS_VISIBLE | DT_CENTER | DT_VCENTER, .font = "14.Tms Rmn"},
    {.kind = CtlKind::FilledRect, .id = EDITVOC_BAR_TOP_RIGHT, .text = nullptr, .x = 134, .y = 213, .cx = 321, .cy = 6,
     .style = WS_VISIBLE, .fg = kEditBlue},
    {.kind = CtlKind::ListBox, .id = EDITVOC_LIST, .text = nullptr, .x = 10, .y = 24, .cx = 336, .cy = 170,
     .style = WS_VISIBLE | WS_TABSTOP | WS_GROUP | LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL, .font = "9.Courier"},
    {.kind = CtlKind::PushButton, .id = EDITVOC_SEARCH, .text = "~Suchen", .x = 10, .y = 5, .cx = 62, .cy = 14,
     .style = kEditButton | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = EDITVOC_DELETE, .text = "~Löschen"_cp, .x = 78, .y = 5, .cx = 62, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_PRINT, .text = "~Drucken", .x = 146, .y = 5, .cx = 62, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_CHANGE, .text = "~Ändern"_cp, .x = 214, .y = 5, .cx = 62, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_QUIT, .text = "~Beenden", .x = 282, .y = 5, .cx = 64, .cy = 14,
     .style = kEditButton, .bg = kEditBlue},
    {.kind = CtlKind::GroupBox, .id = EDITVOC_SORT_GROUP, .text = "Sortierfolge", .x = 354, .y = 122, .cx = 93, .cy = 84,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = EDITVOC_SORT_AL, .text = "Alphabetisch \x18", .x = 360, .y = 184, .cx = 84,
     .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = EDITVOC_SORT_LS, .text = "Lernstatus \x18", .x = 360, .y = 174, .cx = 84,
     .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = EDITVOC_SORT_ED, .text = "Eingabedatum \x19", .x = 360, .y = 164, .cx = 84,
     .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = EDITVOC_SORT_WI, .text = "Wissensstand \x18", .x = 360, .y = 154, .cx = 84,
     .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = EDITVOC_SORT_LD, .text = "Zul. abgefragt \x18", .x = 360, .y = 144, .cx = 84,
     .cy = 10, .style = kRadio},
    {.kind = CtlKind::StaticText, .id = EDITVOC_LEGEND_UP, .text = "\x18=aufsteigend", .x = 360, .y = 134, .cx = 84,
     .cy = 8, .style = kLabel},
    {.kind = CtlKind::StaticText, .id = EDITVOC_LEGEND_DOWN, .text = "\x19=absteigend", .x = 360, .y = 126, .cx = 84,
     .cy = 8, .style = kLabel},
    {.kind = CtlKind::StaticText, .id = EDITVOC_TOTAL_LABEL, .text = "Gesamt", .x = 356, .y = 107, .cx = 34, .cy = 10,
     .style = kLabel | WS_GROUP},
    {.kind = CtlKind::EntryField, .id = EDITVOC_TOTAL, .text = nullptr, .x = 394, .y = 106, .cx = 53, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::GroupBox, .id = EDITVOC_MARK_GROUP, .text = "Vokabeln", .x = 354, .y = 24, .cx = 93, .cy = 78,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = EDITVOC_MARK, .text = "~Markieren", .x = 360, .y = 80, .cx = 81, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_UNMARK, .text = "Dem~arkieren", .x = 360, .y = 64, .cx = 81, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_UPDATE, .text = "~Update", .x = 360, .y = 48, .cx = 81, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_SPECIFY, .text = "S~pezifizieren", .x = 360, .y = 32, .cx = 81, .cy = 14,
     .style = kEditButton},
    {.kind = CtlKind::PushButton, .id = EDITVOC_HELP, .text = "~Hilfe", .x = 385, .y = 5, .cx = 62, .cy = 14,
     .style = kEditButton | BS_HELP, .bg = kHelpYellow},
};
constexpr DlgTemplate kDlg1400 = {DLG_EDITVOC, "Vokabeln bearbeiten", FS_DLGBORDER | FS_TITLEBAR, 455, 228, kEditVoc,
                                  std::size(kEditVoc)};

// 1500: changing one entry. The six texts take 39 characters each (set by
// the dialog procedure); the dates and counters have the standard limit.
constexpr DlgControl kChange[] = {
    {.kind = CtlKind::FilledRect, .id = CHANGE_RULE_TOP, .text = nullptr, .x = 6, .y = 154, .cx = 384, .cy = 2,
     .style = WS_VISIBLE, .fg = kEditBlue},
    {.kind = CtlKind::StaticText, .id = CHANGE_HEADING, .text = "Eingegebene Vokabeln ändern"_cp, .x = 6, .y = 158,
     .cx = 384, .cy = 20, .style = kLabel, .font = "18.Tms Rmn"},
    {.kind = CtlKind::StaticText, .id = CHANGE_FOREIGN_LABEL, .text = "Vokabel", .x = 6, .y = 144, .cx = 180, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = CHANGE_TRANS_LABEL, .text = "Deutsche Bedeutung(en)", .x = 204, .y = 144,
     .cx = 186, .cy = 8, .style = kLabel},
    {.kind = CtlKind::EntryField, .id = CHANGE_FOREIGN1, .text = nullptr, .x = 6, .y = 130, .cx = 180, .cy = 12,
     .style = kEntry | WS_GROUP},
    {.kind = CtlKind::EntryField, .id = CHANGE_FOREIGN2, .text = nullptr, .x = 6, .y = 116, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_TRANS1, .text = nullptr, .x = 204, .y = 130, .cx = 186, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_TRANS2, .text = nullptr, .x = 204, .y = 116, .cx = 186, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_TRANS3, .text = nullptr, .x = 204, .y = 102, .cx = 186, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_TRANS4, .text = nullptr, .x = 204, .y = 88, .cx = 186, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::PushButton, .id = CHANGE_PREVIOUS, .text = "<<", .x = 6, .y = 68, .cx = 24, .cy = 14,
     .style = kButton | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = CHANGE_SAVE, .text = "~Speichern und beenden", .x = 34, .y = 68, .cx = 96,
     .cy = 14, .style = kButton | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = CHANGE_NEXT, .text = ">>", .x = 134, .y = 68, .cx = 24, .cy = 14,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = CHANGE_NEXT_MARK, .text = "~Zur nächsten Markierung"_cp, .x = 162, .y = 68,
     .cx = 100, .cy = 14, .style = kButton},
    {.kind = CtlKind::PushButton, .id = CHANGE_DISCARD, .text = "~Verwerfen und Ende", .x = 266, .y = 68, .cx = 80,
     .cy = 14, .style = kButton, .bg = kEditBlue},
    {.kind = CtlKind::PushButton, .id = CHANGE_HELP, .text = "~Hilfe", .x = 350, .y = 68, .cx = 40, .cy = 14,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
    {.kind = CtlKind::FilledRect, .id = CHANGE_RULE_BOTTOM, .text = nullptr, .x = 6, .y = 62, .cx = 384, .cy = 2,
     .style = WS_VISIBLE, .fg = kEditBlue},
    {.kind = CtlKind::GroupBox, .id = CHANGE_LS_GROUP, .text = "Lernstatus", .x = 6, .y = 4, .cx = 128, .cy = 54,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(1), .text = "1", .x = 12, .y = 28, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(2), .text = "2", .x = 36, .y = 28, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(3), .text = "3", .x = 60, .y = 28, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(4), .text = "4", .x = 84, .y = 28, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(5), .text = "5", .x = 108, .y = 28, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(6), .text = "6", .x = 12, .y = 12, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(7), .text = "7", .x = 36, .y = 12, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(8), .text = "8", .x = 60, .y = 12, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(9), .text = "9", .x = 84, .y = 12, .cx = 22, .cy = 10, .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = CHANGE_LS(10), .text = "10", .x = 108, .y = 12, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::EntryField, .id = CHANGE_INPUT_DAY, .text = nullptr, .x = 142, .y = 34, .cx = 18, .cy = 12,
     .style = kEntry | WS_GROUP},
    {.kind = CtlKind::EntryField, .id = CHANGE_INPUT_MONTH, .text = nullptr, .x = 166, .y = 34, .cx = 18, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_INPUT_YEAR, .text = nullptr, .x = 190, .y = 34, .cx = 30, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = CHANGE_INPUT_LABEL, .text = "Eingabedatum", .x = 142, .y = 48, .cx = 86, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = CHANGE_INPUT_DOT1, .text = ".", .x = 161, .y = 34, .cx = 4, .cy = 12,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = CHANGE_INPUT_DOT2, .text = ".", .x = 185, .y = 34, .cx = 4, .cy = 12,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = CHANGE_LAST_LABEL, .text = "Letzte Abfrage", .x = 142, .y = 20, .cx = 86, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = CHANGE_LAST_DAY, .text = nullptr, .x = 142, .y = 6, .cx = 18, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_LAST_MONTH, .text = nullptr, .x = 166, .y = 6, .cx = 18, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = CHANGE_LAST_YEAR, .text = nullptr, .x = 190, .y = 6, .cx = 30, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = CHANGE_LAST_DOT1, .text = ".", .x = 161, .y = 6, .cx = 4, .cy = 12,
     .style = kLabel},
    {.kind = CtlKind::StaticText, .id = CHANGE_LAST_DOT2, .text = ".", .x = 185, .y = 6, .cx = 4, .cy = 12,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = CHANGE_REPEAT, .text = nullptr, .x = 240, .y = 34, .cx = 40, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = CHANGE_REPEAT_LABEL, .text = "Anzahl der Abfragen", .x = 284, .y = 34, .cx = 102,
     .cy = 12, .style = kLabel},
    {.kind = CtlKind::EntryField, .id = CHANGE_FALSE, .text = nullptr, .x = 240, .y = 20, .cx = 40, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = CHANGE_FALSE_LABEL, .text = "Anzahl falsch beantwortet", .x = 284, .y = 20,
     .cx = 102, .cy = 12, .style = kLabel},
    {.kind = CtlKind::EntryField, .id = CHANGE_TRUE, .text = nullptr, .x = 240, .y = 6, .cx = 40, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = CHANGE_TRUE_LABEL, .text = "Anzahl richtig beantwortet", .x = 284, .y = 6,
     .cx = 102, .cy = 12, .style = kLabel},
    {.kind = CtlKind::GroupBox, .id = CHANGE_COUNTER_GROUP, .text = "Erfolgsbilanz", .x = 234, .y = 2, .cx = 156, .cy = 56,
     .style = WS_VISIBLE},
};
constexpr DlgTemplate kDlg1500 = {DLG_CHANGE, "Vokabeln ändern"_cp, FS_DLGBORDER | FS_TITLEBAR, 396, 180, kChange,
                                  std::size(kChange)};

constexpr const DlgTemplate* kAll[] = {&kDlg265, &kDlg800, &kDlg1400, &kDlg1500};

}  // namespace

std::span<const DlgTemplate* const> DialogTemplates() { return kAll; }
