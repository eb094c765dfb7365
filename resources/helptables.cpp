// Help tables: the main frame's entry in help table 9999 and its subtable
// 256, which gives the panel of each menu item for F1 on a highlighted item.
// Items without an entry (118, 500) get the frame's extended help.
#include <iterator>

#include "pm/help/helpmgr.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

constexpr HELPSUBITEM kMainMenu[] = {
    {100, 10000}, {105, 10005}, {110, 10010}, {115, 10015}, {117, 10020}, {130, 10030}, {120, 10035}, {121, 10040},
    {200, 20000}, {205, 20005}, {210, 20010}, {400, 40000}, {405, 40005}, {505, 50005}, {510, 50010}, {515, 50030}, {525, 50040}, {530, 50045},
    {605, 60005}, {610, 60010}, {615, 60015}, {700, 4464},  {705, 4469},  {710, 4474},  {715, 4479},  {720, 4484},
};
constexpr HELPSUBTABLE kSubTable256 = {ID_MAINWINDOW, kMainMenu, std::size(kMainMenu)};

// clang-format off
constexpr HELPTABLEENTRY kMainTable[] = {
    {.idAppWindow = ID_MAINWINDOW, .idSubTable = ID_MAINWINDOW, .idExtPanel = 4474},
};
// clang-format on
constexpr HELPTABLE kHelpTable9999 = {ID_HELPTABLE, kMainTable, std::size(kMainTable)};

}  // namespace

const HELPTABLE& HelpTable() { return kHelpTable9999; }

const HELPSUBTABLE& HelpSubTable() { return kSubTable256; }
