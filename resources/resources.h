// The program's resources: dialog templates, menus, accelerators, pictures
// and help tables, with the ids of resources/ids.h.
#pragma once

#include <span>
#include <vector>

#include "pm/help/helpmgr.h"
#include "pm/win/pmres.h"

// Binds every resource of the program to it (DosBindResources), as a
// resource compiler binds them to an executable: the first thing main does.
void Bind_Resources();

// The tables one by one, for the tools and the checks of program data.
std::span<const DlgTemplate* const> DialogTemplates();
std::span<const MenuTemplate* const> Menus();
std::span<const AccelTable* const> AccelTables();
std::vector<const BitmapResource*> Bitmaps();
const HELPTABLE& HelpTable();
const HELPSUBTABLE& HelpSubTable();
