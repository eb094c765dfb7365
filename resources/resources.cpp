/*
 * Gathers the program's resource tables into one list of type, id and pointer, and hands it to
 * DosBindResources.
 */
#include "resources/resources.h"

void Bind_Resources() {
  // Built on the first call only; being static, it outlives the call.
  static const std::vector<RESOURCE> table = [] {
    std::vector<RESOURCE> t;
    for (const DlgTemplate* d : DialogTemplates()) t.push_back({RT_DIALOG, d->id, d});
    for (const MenuTemplate* m : Menus()) t.push_back({RT_MENU, m->id, m});
    for (const AccelTable* a : AccelTables()) t.push_back({RT_ACCELTABLE, a->id, a});
    for (const BitmapResource* b : Bitmaps()) t.push_back({RT_BITMAP, b->id, b});
    t.push_back({RT_HELPTABLE, HelpTable().id, &HelpTable()});
    t.push_back({RT_HELPSUBTABLE, HelpSubTable().id, &HelpSubTable()});
    return t;
  }();
  DosBindResources(table.data(), static_cast<ULONG>(table.size()));
}
