// The main menu (256), the toolbar (255) and the accelerators (256) of the
// main window.
#include "pm/base/cp850.h"
#include "pm/win/menu.h"
#include "pm/win/pmres.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr USHORT kText = MIS_TEXT;
// An item of this style also names its submenu's item table and length; the other styles pass
// nullptr and 0.
constexpr USHORT kSub = MIS_TEXT | MIS_SUBMENU;
constexpr USHORT kPic = MIS_BITMAP;

// The tilde marks the letter that picks the item from the keyboard. The part after the tab only
// displays a key; the kMainKeys row with the same command id makes it work, so "Strg+O" here and
// the CMD_OPEN row there must change together.
constexpr MenuItemTemplate kFile[] = {
    {CMD_OPEN, kText, "Ö~ffnen\tStrg+O"_cp, nullptr, 0},
    {CMD_NEW, kText, "~Neu\tF2"_cp, nullptr, 0},
    {CMD_CLOSE, kText, "~Schließen\tAlt+F3"_cp, nullptr, 0},
    {CMD_SAVE, kText, "S~ichern\tStrg+S"_cp, nullptr, 0},
    {CMD_EXPORT, kText, "~Exportieren...\tStrg+E"_cp, nullptr, 0},
    {CMD_IMPORT, kText, "~Importieren..."_cp, nullptr, 0},
    {CMD_EXCHANGE, kText, "Für ~andere Programme exportieren..."_cp, nullptr, 0},
    {CMD_PRINT, kText, "~Drucken...\tStrg+P"_cp, nullptr, 0},
    {CMD_SEPARATOR, MIS_SEPARATOR, nullptr, nullptr, 0},
    {CMD_EXIT, kText, "E~xit\tAlt+X"_cp, nullptr, 0},
};
constexpr MenuItemTemplate kEdit[] = {
    {CMD_NEW_ENTRIES, kText, "~Neu Einträge\tStrg+N"_cp, nullptr, 0},
    {CMD_EDIT_VOCABULARY, kText, "~Vokabeln bearbeiten\tStrg+B"_cp, nullptr, 0},
};
// Text with a letter outside ASCII, such as "Fällige", needs _cp; "~Karteikarten..." is plain
// ASCII and does without.
constexpr MenuItemTemplate kQuery[] = {
    {CMD_QUERY_GERMAN_FOREIGN, kText, "~Deutsch-Fremdsprache\tF5"_cp, nullptr, 0},
    {CMD_QUERY_FOREIGN_GERMAN, kText, "~Fremdsprache-Deutsch\tF6"_cp, nullptr, 0},
    {CMD_DUE, kText, "~Fällige Vokabeln..."_cp, nullptr, 0},
    {CMD_CARDS, kText, "~Karteikarten...", nullptr, 0},
    {CMD_CHOICE, kText, "~Auswahlabfrage...", nullptr, 0},
    {CMD_PROGRESS, kText, "~Lernstand..."_cp, nullptr, 0},
};
constexpr MenuItemTemplate kHelp[] = {
    {CMD_HELP_INDEX, kText, "Hilfe~index"_cp, nullptr, 0},
    {CMD_HELP_GENERAL, kText, "~Allgemeines"_cp, nullptr, 0},
    {CMD_HELP_USING, kText, "Hilfe ~benutzen"_cp, nullptr, 0},
    {CMD_SEPARATOR, MIS_SEPARATOR, nullptr, nullptr, 0},
    {CMD_PRODUCT_INFO, kText, "~Produktinformation"_cp, nullptr, 0},
};
// std::size takes each submenu's length from its array, separators included: kFile gives 10, kEdit
// 2. A row added to a submenu needs no change here.
constexpr MenuItemTemplate kMainItems[] = {
    {CMD_FILE, kSub, "~Datei"_cp, kFile, std::size(kFile)},
    {CMD_EDIT, kSub, "~Bearbeiten"_cp, kEdit, std::size(kEdit)},
    {CMD_QUERY, kSub, "~Abfragen"_cp, kQuery, std::size(kQuery)},
    {CMD_HELP, kSub, "~Hilfe"_cp, kHelp, std::size(kHelp)},
};
// kMainAccel has the same id. The two stay apart because Bind_Resources enters them under
// different types, RT_MENU and RT_ACCELTABLE.
constexpr MenuTemplate kMainMenu = {ID_MAINWINDOW, kMainItems, std::size(kMainItems)};

// The toolbar: each picture is the bitmap resource with the item's id; the
// text names the button (tooltip, screen readers) as its menu item does.
constexpr MenuItemTemplate kToolItems[] = {
    {CMD_NEW, kPic, "Neu", nullptr, 0},
    {CMD_OPEN, kPic, "Öffnen"_cp, nullptr, 0},
    {CMD_CLOSE, kPic, "Schließen"_cp, nullptr, 0},
    {CMD_EXIT, kPic, "Exit", nullptr, 0},
    {CMD_EDIT_VOCABULARY, kPic, "Vokabeln bearbeiten", nullptr, 0},
    {CMD_NEW_ENTRIES, kPic, "Neu Einträge"_cp, nullptr, 0},
    {CMD_PRINT, kPic, "Drucken", nullptr, 0},
    {CMD_QUERY_GERMAN_FOREIGN, kPic, "Deutsch-Fremdsprache", nullptr, 0},
    {CMD_QUERY_FOREIGN_GERMAN, kPic, "Fremdsprache-Deutsch", nullptr, 0},
    {CMD_HELP_GENERAL, kPic, "Allgemeines", nullptr, 0},
};
constexpr MenuTemplate kToolbar = {ID_TOOLBAR, kToolItems, std::size(kToolItems)};

// These eleven keys are all: the print item's "Strg+P" is only text.
constexpr AccelEntry kMainKeys[] = {
    {AF_CHAR | AF_ALT, 'x', CMD_EXIT},
    {AF_CHAR | AF_CONTROL, 'o', CMD_OPEN},
    {AF_VIRTUALKEY, VK_F2, CMD_NEW},
    {AF_VIRTUALKEY | AF_ALT, VK_F3, CMD_CLOSE},
    {AF_CHAR | AF_CONTROL, 's', CMD_SAVE},
    {AF_CHAR | AF_CONTROL, 'e', CMD_EXPORT},
    {AF_CHAR | AF_CONTROL, 'n', CMD_NEW_ENTRIES},
    {AF_CHAR | AF_CONTROL, 'b', CMD_EDIT_VOCABULARY},
    {AF_VIRTUALKEY, VK_F5, CMD_QUERY_GERMAN_FOREIGN},
    {AF_VIRTUALKEY, VK_F6, CMD_QUERY_FOREIGN_GERMAN},
    {AF_CHAR | AF_CONTROL, 'l', CMD_BUILD_INFO},
};
// Ctrl+L is the one key here whose command, CMD_BUILD_INFO, has no row in the menus or the
// toolbar.
constexpr AccelTable kMainAccel = {ID_MAINWINDOW, kMainKeys, std::size(kMainKeys)};

}  // namespace

// A new menu must be listed in kAll, or Bind_Resources, which walks this span, leaves it out of
// its table.
std::span<const MenuTemplate* const> Menus() {
  // Static because the span only points at the array: with a local one it would dangle after the
  // return.
  static constexpr const MenuTemplate* kAll[] = {&kToolbar, &kMainMenu};
  return kAll;
}

std::span<const AccelTable* const> AccelTables() {
  // A single table still goes out as a span, so that Bind_Resources loops over it as over the
  // menus.
  static constexpr const AccelTable* kAll[] = {&kMainAccel};
  return kAll;
}
