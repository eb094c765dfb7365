// Dialog templates of the program.
#include "pm/base/cp850.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// Describes three dialogs as constant tables and hands them out through DialogTemplates(). Each
// table row gives a control's kind, id, text, place, size and style; a DlgTemplate ties the table
// and its length to the dialog's id, title, frame flags and size. Coordinates start at the lower
// left, so a larger y is higher up. The order of the rows matters: Tab follows it, and a control
// with WS_GROUP opens a group that runs to the next control with that flag.
constexpr ULONG kEntry = WS_VISIBLE | WS_TABSTOP | ES_MARGIN;
// Carries no WS_GROUP; the first button of a row adds it, so that the buttons after it join its
// group.
constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP;
// Without WS_TABSTOP, since a label takes no input and Tab must pass over it.
constexpr ULONG kLabel = WS_VISIBLE | DT_LEFT | DT_VCENTER;
// Background of the help buttons in dialogs 800 and 900, which sets them apart from the other
// buttons.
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
// The size follows from the rows: 8 + 196 + 8 gives the width 212, and the top label ends at 80 +
// 8 = 88, four below the height 92. Another field with its label needs 22 more units, the step
// from y = 45 to y = 67. std::size keeps the count in step with the table.
constexpr DlgTemplate kDlg800 = {DLG_NEWFILE, "Neue Datei erstellen"_cp, FS_DLGBORDER | FS_TITLEBAR, 212, 92, kNewFile,
                                 std::size(kNewFile)};

// 265: product information.
constexpr ULONG kCentred = WS_VISIBLE | DT_CENTER | DT_VCENTER;
// The OK button is the only control here that Tab can reach. The font string names the point size
// before the dot and the face after it. Texts with an umlaut need _cp; plain ASCII reads the same
// in code page 850 and can go without.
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
// The only one of the three templates with FS_SYSMENU, which gives the title bar a system menu.
constexpr DlgTemplate kDlg265 = {DLG_PRODINFO, "Produktinformation", FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU, 275, 130,
                                 kProdInfo, std::size(kProdInfo)};

// 900: new entries. Two columns of entry fields under the heading: the
// foreign forms on the left, the German meanings on the right. Below the
// second rule the buttons sit on the left, the learning stage in the middle,
// count and date on the right. The text limits of 39 characters are set by
// the dialog's opening.
constexpr ULONG kRule = RGB(38, 142, 210);
// For the count and the date: they look like entry fields but refuse typing, and without
// WS_TABSTOP the Tab key skips them.
constexpr ULONG kReadOnly = WS_VISIBLE | ES_MARGIN | ES_READONLY;
// Must stay without WS_GROUP: the flag on a radio button would split the ten stages into separate
// groups, and their places in the group would no longer match the stage numbers.
constexpr ULONG kRadio = WS_VISIBLE | WS_TABSTOP;
// Tab runs through both foreign forms, then the four meanings, whatever the numeric order of their
// ids. Fields stand 16 units apart, from y = 112 down to 64. The radio buttons form two rows of
// five, 24 units apart: stage 7 is second in the lower row, at x = 178 + 24 = 202, y = 10. The
// WS_GROUP on the save button ends the radio group; without it the push buttons would belong to
// that group too.
constexpr DlgControl kNewEntry[] = {
    {.kind = CtlKind::EntryField, .id = NEWENTRY_FOREIGN1, .text = nullptr, .x = 8, .y = 112, .cx = 180, .cy = 12,
     .style = kEntry | WS_GROUP},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_FOREIGN2, .text = nullptr, .x = 8, .y = 96, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_TRANS1, .text = nullptr, .x = 208, .y = 112, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_TRANS2, .text = nullptr, .x = 208, .y = 96, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_TRANS3, .text = nullptr, .x = 208, .y = 80, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_TRANS4, .text = nullptr, .x = 208, .y = 64, .cx = 180, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = NEWENTRY_FOREIGN_LABEL, .text = "Vokabel", .x = 8, .y = 126, .cx = 180,
     .cy = 8, .style = kLabel},
    {.kind = CtlKind::StaticText, .id = NEWENTRY_TRANS_LABEL, .text = "Deutsche Bedeutung(en)", .x = 208, .y = 126,
     .cx = 180, .cy = 8, .style = kLabel},
    {.kind = CtlKind::StaticText, .id = NEWENTRY_HEADING, .text = "Neue Vokabeln eingeben", .x = 8, .y = 144,
     .cx = 380, .cy = 22, .style = kLabel, .font = "18.Tms Rmn"},
    {.kind = CtlKind::FilledRect, .id = NEWENTRY_RULE_TOP, .text = nullptr, .x = 8, .y = 139, .cx = 380, .cy = 2,
     .style = WS_VISIBLE, .fg = kRule},
    {.kind = CtlKind::FilledRect, .id = NEWENTRY_RULE_BOTTOM, .text = nullptr, .x = 8, .y = 56, .cx = 380, .cy = 2,
     .style = WS_VISIBLE, .fg = kRule},
    {.kind = CtlKind::StaticText, .id = NEWENTRY_COUNT_LABEL, .text = "Vokabelanzahl", .x = 316, .y = 40, .cx = 72,
     .cy = 8, .style = kLabel},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_COUNT, .text = nullptr, .x = 316, .y = 28, .cx = 72, .cy = 12,
     .style = kReadOnly},
    {.kind = CtlKind::StaticText, .id = NEWENTRY_DATE_LABEL, .text = "Datum", .x = 316, .y = 18, .cx = 72, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = NEWENTRY_DATE, .text = nullptr, .x = 316, .y = 6, .cx = 72, .cy = 12,
     .style = kReadOnly},
    // The group box starts the radio buttons' group, so that the button "1"
    // stands at place 1 of it.
    {.kind = CtlKind::GroupBox, .id = NEWENTRY_LS_GROUP, .text = "Lernstatus", .x = 170, .y = 4, .cx = 132, .cy = 46,
     .style = WS_VISIBLE | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(1), .text = "1", .x = 178, .y = 24, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(2), .text = "2", .x = 202, .y = 24, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(3), .text = "3", .x = 226, .y = 24, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(4), .text = "4", .x = 250, .y = 24, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(5), .text = "5", .x = 274, .y = 24, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(6), .text = "6", .x = 178, .y = 10, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(7), .text = "7", .x = 202, .y = 10, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(8), .text = "8", .x = 226, .y = 10, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(9), .text = "9", .x = 250, .y = 10, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::RadioButton, .id = NEWENTRY_LS(10), .text = "10", .x = 274, .y = 10, .cx = 22, .cy = 10,
     .style = kRadio},
    {.kind = CtlKind::PushButton, .id = NEWENTRY_SAVE, .text = "~Speichern", .x = 8, .y = 28, .cx = 74, .cy = 16,
     .style = kButton | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = NEWENTRY_DISCARD, .text = "~Verwerfen", .x = 88, .y = 28, .cx = 74, .cy = 16,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = NEWENTRY_HELP, .text = "~Hilfe"_cp, .x = 8, .y = 8, .cx = 74, .cy = 16,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
    {.kind = CtlKind::PushButton, .id = NEWENTRY_LEAVE, .text = "~Eingabe verlassen", .x = 88, .y = 8, .cx = 74,
     .cy = 16, .style = kButton, .bg = RGB(130, 142, 210)},
};
// Both the right column and the rules end at x = 388, which leaves the same margin of 8 as on the
// left within the width 396.
constexpr DlgTemplate kDlg900 = {DLG_NEWENTRY, "Vokabeldatei um neue Einträge erweitern"_cp, FS_DLGBORDER | FS_TITLEBAR,
                                 396, 172, kNewEntry, std::size(kNewEntry)};

// A new template must be added here as well, or DialogTemplates() will not return it.
constexpr const DlgTemplate* kAll[] = {&kDlg265, &kDlg800, &kDlg900};

}  // namespace

// The span and the pointers in it refer to static constants, so a caller may keep them for the
// whole run and must not free them.
std::span<const DlgTemplate* const> DialogTemplates() { return kAll; }
