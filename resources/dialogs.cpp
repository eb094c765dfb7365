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

constexpr const DlgTemplate* kAll[] = {&kDlg265, &kDlg800};

}  // namespace

std::span<const DlgTemplate* const> DialogTemplates() { return kAll; }
