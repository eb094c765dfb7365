// The help library built beside the program: every panel the program asks
// for is there with a real text, every link leads somewhere, and the help
// table gives the main window and its menu items their panels.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pm/help/helplib.h"
#include "pm/help/helpmgr.h"
#include "resources/ids.h"
#include "resources/resources.h"

namespace {

// The dialogs and the panel each asks for.
struct DialogPanel {
  ULONG dialog, panel;
};
constexpr DialogPanel kDialogPanels[] = {
    {DLG_NEWFILE, HELP_NEWFILE}, {900, 20005},  {1300, 50005}, {1400, 20010}, {1500, 20010},
    {1600, 20012},               {1800, 50000}, {1900, 50015}, {2000, 20015}, {2100, 40005},
};

pmhelp::Library BuiltLibrary() {
  pmhelp::Library lib;
  std::string error;
  EXPECT_TRUE(pmhelp::ReadLibrary(std::string(LEXITO_HLP_DIR) + "/LEXITO.HLP", lib, error)) << error;
  return lib;
}

TEST(HelpLibrary, EveryPanelTheProgramAsksForHasATitleAndARealText) {
  const pmhelp::Library lib = BuiltLibrary();
  std::set<ULONG> wanted;
  const HELPTABLE* table = &HelpTable();
  ASSERT_NE(table, nullptr);
  for (std::size_t i = 0; i < table->count; ++i) {
    wanted.insert(table->entries[i].idExtPanel);
    const HELPSUBTABLE* sub = table->entries[i].idSubTable == HelpSubTable().id ? &HelpSubTable() : nullptr;
    ASSERT_NE(sub, nullptr);
    for (std::size_t k = 0; k < sub->count; ++k) wanted.insert(sub->items[k].idPanel);
  }
  for (const DialogPanel& d : kDialogPanels) wanted.insert(d.panel);
  EXPECT_EQ(wanted.size(), 25u);
  for (ULONG id : wanted) {
    SCOPED_TRACE("panel " + std::to_string(id));
    auto it = lib.panels.find(id);
    ASSERT_NE(it, lib.panels.end());
    EXPECT_FALSE(it->second.title.empty());
    std::string text;
    for (const pmhelp::Block& b : it->second.blocks) text += pmhelp::PlainText(lib, b.text) + "\n";
    EXPECT_GE(text.size(), 300u) << "a real text, not a stub";
  }
}

TEST(HelpLibrary, EveryLinkLeadsToAPanelAndTitlesAreUnique) {
  const pmhelp::Library lib = BuiltLibrary();
  std::set<std::string> titles;
  for (const auto& [id, p] : lib.panels) {
    EXPECT_TRUE(titles.insert(p.title).second) << "title twice: " << p.title;
    for (ULONG target : p.links) EXPECT_TRUE(lib.panels.count(target)) << id << " links to " << target;
  }
}

TEST(HelpLibrary, TheTableHasTheMainFrameEntryAndTheMenuItems) {
  const HELPTABLE* table = &HelpTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->count, 1u);
  EXPECT_EQ(table->entries[0].idAppWindow, 256);
  EXPECT_EQ(table->entries[0].idSubTable, 256);
  EXPECT_EQ(table->entries[0].idExtPanel, 4474);
  const HELPSUBTABLE* sub = &HelpSubTable();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->count, 21u);
  for (std::size_t k = 0; k < sub->count; ++k) {
    EXPECT_NE(sub->items[k].idItem, 118);
    EXPECT_NE(sub->items[k].idItem, 500);
  }
  const void* none = nullptr;
  EXPECT_EQ(DosGetResource(0, RT_HELPTABLE, 256, &none), ERROR_RESOURCE_NOT_FOUND);
  EXPECT_EQ(DosGetResource(0, RT_HELPSUBTABLE, 9999, &none), ERROR_RESOURCE_NOT_FOUND);
}

}  // namespace
