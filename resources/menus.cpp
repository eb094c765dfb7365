// Main menu and toolbar (both resource 255/256) and the accelerators of the
// main window.
#include "pm/pmframe.h"
#include "pm/pmmenu.h"
#include "store/cp850.h"

namespace {

constexpr USHORT kText = MIS_TEXT;
constexpr USHORT kSub = MIS_TEXT | MIS_SUBMENU;
constexpr USHORT kPic = MIS_BITMAP;

constexpr MenuItemTemplate kFile[] = {
    {105, kText, "Ö~ffnen\tStrg+O"_cp, nullptr, 0},
    {110, kText, "~Neu\tF2"_cp, nullptr, 0},
    {115, kText, "~Schließen\tAlt+F3"_cp, nullptr, 0},
    {117, kText, "S~ichern\tStrg+S"_cp, nullptr, 0},
    {118, kText, "~Exportieren...\tStrg+E"_cp, nullptr, 0},
    {405, kText, "~Drucken...\tStrg+P"_cp, nullptr, 0},
    {125, MIS_SEPARATOR, nullptr, nullptr, 0},
    {130, kText, "E~xit\tAlt+X"_cp, nullptr, 0},
};
constexpr MenuItemTemplate kEdit[] = {
    {205, kText, "~Neu Einträge\tStrg+N"_cp, nullptr, 0},
    {210, kText, "~Vokabeln bearbeiten\tStrg+B"_cp, nullptr, 0},
};
constexpr MenuItemTemplate kQuery[] = {
    {505, kText, "~Deutsch-Fremdsprache\tF5"_cp, nullptr, 0},
    {510, kText, "~Fremdsprache-Deutsch\tF6"_cp, nullptr, 0},
};
constexpr MenuItemTemplate kHelp[] = {
    {705, kText, "Hilfe~index"_cp, nullptr, 0},
    {710, kText, "~Allgemeines"_cp, nullptr, 0},
    {715, kText, "Hilfe ~benutzen"_cp, nullptr, 0},
    {125, MIS_SEPARATOR, nullptr, nullptr, 0},
    {720, kText, "~Produktinformation"_cp, nullptr, 0},
};
constexpr MenuItemTemplate kMainItems[] = {
    {100, kSub, "~Datei"_cp, kFile, std::size(kFile)},
    {200, kSub, "~Bearbeiten"_cp, kEdit, std::size(kEdit)},
    {500, kSub, "~Abfragen"_cp, kQuery, std::size(kQuery)},
    {700, kSub, "~Hilfe"_cp, kHelp, std::size(kHelp)},
};
constexpr MenuTemplate kMainMenu = {256, kMainItems, std::size(kMainItems)};

// The toolbar: each picture is the bitmap resource with the item's id.
constexpr MenuItemTemplate kToolItems[] = {
    {110, kPic, nullptr, nullptr, 0}, {105, kPic, nullptr, nullptr, 0}, {115, kPic, nullptr, nullptr, 0},
    {130, kPic, nullptr, nullptr, 0}, {210, kPic, nullptr, nullptr, 0}, {205, kPic, nullptr, nullptr, 0},
    {405, kPic, nullptr, nullptr, 0}, {505, kPic, nullptr, nullptr, 0}, {510, kPic, nullptr, nullptr, 0},
    {710, kPic, nullptr, nullptr, 0},
};
constexpr MenuTemplate kToolbar = {255, kToolItems, std::size(kToolItems)};

// These eleven keys are all: the print item's "Strg+P" is only text.
constexpr AccelEntry kMainKeys[] = {
    {AF_CHAR | AF_ALT, 'x', 130},       {AF_CHAR | AF_CONTROL, 'o', 105}, {AF_VIRTUALKEY, VK_F2, 110},
    {AF_VIRTUALKEY | AF_ALT, VK_F3, 115}, {AF_CHAR | AF_CONTROL, 's', 117}, {AF_CHAR | AF_CONTROL, 'e', 118},
    {AF_CHAR | AF_CONTROL, 'n', 205},   {AF_CHAR | AF_CONTROL, 'b', 210}, {AF_VIRTUALKEY, VK_F5, 505},
    {AF_VIRTUALKEY, VK_F6, 510},        {AF_CHAR | AF_CONTROL, 'l', 730},
};
constexpr AccelTable kMainAccel = {256, kMainKeys, std::size(kMainKeys)};

}  // namespace

const MenuTemplate* ResourceMenu(ULONG id) {
  if (id == kMainMenu.id) return &kMainMenu;
  if (id == kToolbar.id) return &kToolbar;
  return nullptr;
}

const AccelTable* ResourceAccelTable(ULONG id) { return id == kMainAccel.id ? &kMainAccel : nullptr; }
