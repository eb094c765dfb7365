// The tables of resources bound to the program.
#include "pm/base/dosres.h"

#include <algorithm>
#include <vector>

namespace {

struct Table {
  const RESOURCE* first;
  ULONG count;
};

std::vector<Table> g_tables;

}  // namespace

APIRET DosBindResources(const RESOURCE* table, ULONG count) {
  if (table == nullptr && count != 0) return ERROR_INVALID_PARAMETER;
  // A table is known by its address alone: binding it again neither moves it forward in the search
  // nor takes over a new count.
  if (std::any_of(g_tables.begin(), g_tables.end(), [table](const Table& t) { return t.first == table; }))
    return NO_ERROR;
  g_tables.push_back({table, count});
  return NO_ERROR;
}

APIRET DosUnbindResources(const RESOURCE* table) {
  const auto it = std::find_if(g_tables.rbegin(), g_tables.rend(), [table](const Table& t) { return t.first == table; });
  if (it == g_tables.rend()) return ERROR_INVALID_PARAMETER;
  // base() of a reverse iterator lies one past the element it stands for, hence the extra step: of
  // three tables with the middle one found, next(it).base() is begin() + 1.
  g_tables.erase(std::next(it).base());
  return NO_ERROR;
}

APIRET DosGetResource(HMODULE hmod, ULONG type, ULONG id, const void** ppb) {
  if (ppb == nullptr || hmod != 0) return ERROR_INVALID_PARAMETER;
  *ppb = nullptr;
  for (auto t = g_tables.rbegin(); t != g_tables.rend(); ++t)
    for (ULONG i = 0; i < t->count; ++i)
      if (t->first[i].type == type && t->first[i].id == id) {
        *ppb = t->first[i].data;
        return NO_ERROR;
      }
  return ERROR_RESOURCE_NOT_FOUND;
}
