// Dialog templates of the program, in id order.
#include "pm/pmres.h"
#include "store/cp850.h"

namespace {

constexpr ULONG kEntry = WS_VISIBLE | WS_TABSTOP | ES_MARGIN;
constexpr ULONG kButton = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kLabel = WS_VISIBLE | DT_LEFT | DT_VCENTER;
constexpr ULONG kHelpYellow = RGB(200, 200, 0);

// 800: a new, empty vocabulary file. The name leaves room for ".LXT" in
// Current_File (254 characters).
constexpr DlgControl kNewFile[] = {
    {.kind = CtlKind::EntryField, .id = 801, .text = nullptr, .x = 8, .y = 67, .cx = 196, .cy = 12,
     .style = kEntry | WS_GROUP, .textLimit = 250},
    {.kind = CtlKind::StaticText, .id = 802, .text = "Dateiname"_cp, .x = 8, .y = 80, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = 803, .text = nullptr, .x = 8, .y = 45, .cx = 196, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 804, .text = "Fremsprache"_cp, .x = 8, .y = 58, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::EntryField, .id = 807, .text = nullptr, .x = 8, .y = 23, .cx = 196, .cy = 12,
     .style = kEntry},
    {.kind = CtlKind::StaticText, .id = 808, .text = "Beschreibung"_cp, .x = 8, .y = 36, .cx = 196, .cy = 8,
     .style = kLabel},
    {.kind = CtlKind::PushButton, .id = 805, .text = "~Anlegen"_cp, .x = 8, .y = 4, .cx = 60, .cy = 14,
     .style = kButton | WS_GROUP | BS_DEFAULT},
    {.kind = CtlKind::PushButton, .id = 806, .text = "A~bbrechen"_cp, .x = 76, .y = 4, .cx = 60, .cy = 14,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = 809, .text = "~Hilfe"_cp, .x = 144, .y = 4, .cx = 60, .cy = 14,
     .style = kButton | BS_HELP, .bg = kHelpYellow},
};
constexpr DlgTemplate kDlg800 = {800, "Neue Datei erstellen"_cp, FS_DLGBORDER | FS_TITLEBAR, 212, 92, kNewFile,
                                 std::size(kNewFile)};

// 265: product information.
constexpr ULONG kCentred = WS_VISIBLE | DT_CENTER | DT_VCENTER;
constexpr DlgControl kProdInfo[] = {
    {.kind = CtlKind::StaticText, .id = 266, .text = "Lexitorium", .x = 8, .y = 68, .cx = 259, .cy = 54,
     .style = kCentred, .font = "36.Tms Rmn Italic", .fg = RGB(0, 0, 0)},
    {.kind = CtlKind::StaticText, .id = 258, .text = "Der Vokabeltrainer für OS/2"_cp, .x = 8, .y = 48, .cx = 259,
     .cy = 12, .style = kCentred},
    {.kind = CtlKind::StaticText, .id = 257, .text = "Ver. 0.87", .x = 8, .y = 32, .cx = 259, .cy = 12,
     .style = kCentred},
    {.kind = CtlKind::PushButton, .id = DID_ERROR, .text = "~OK", .x = 107, .y = 6, .cx = 60, .cy = 16,
     .style = kButton | WS_GROUP | BS_DEFAULT},
};
constexpr DlgTemplate kDlg265 = {265, "Produktinformation", FS_DLGBORDER | FS_TITLEBAR | FS_SYSMENU, 275, 130,
                                 kProdInfo, std::size(kProdInfo)};

constexpr const DlgTemplate* kAll[] = {&kDlg265, &kDlg800};

}  // namespace

const DlgTemplate* const* ResourceDlgTemplates(std::size_t* count) {
  *count = std::size(kAll);
  return kAll;
}
