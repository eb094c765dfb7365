// Resources: tables of data that the layer finds by type and id, as a
// program finds the resources bound to its executable. The program binds its
// own tables (resources/) once at start; tests bind small tables of their
// own on top. Only the user-interface thread uses them. Plain C++, no Qt:
// what a resource's data looks like is the business of the service that asks
// for it (dialog templates, menus, ...).
#pragma once

#include "pm/base/os2def.h"

// Resource types.
constexpr ULONG RT_BITMAP = 2;
constexpr ULONG RT_MENU = 3;
constexpr ULONG RT_DIALOG = 4;
constexpr ULONG RT_ACCELTABLE = 8;
constexpr ULONG RT_HELPTABLE = 18;
constexpr ULONG RT_HELPSUBTABLE = 19;

constexpr APIRET ERROR_RESOURCE_NOT_FOUND = 1812;

struct RESOURCE {
  ULONG type;  // RT_*
  ULONG id;
  const void* data;
};

// Binds a table of count resources to the program (module 0). The table must
// stay until it is unbound; binding it again changes nothing. A later table
// is searched first, so a test can put its own dialog of an id over the
// program's.
APIRET DosBindResources(const RESOURCE* table, ULONG count);
// Removes a bound table; ERROR_INVALID_PARAMETER when it is not bound.
APIRET DosUnbindResources(const RESOURCE* table);

// The data of resource type/id of module hmod (0: the program's own).
// ERROR_RESOURCE_NOT_FOUND (and *ppb nullptr) when no bound table has it;
// ERROR_INVALID_PARAMETER for another module or a null ppb.
APIRET DosGetResource(HMODULE hmod, ULONG type, ULONG id, const void** ppb);
