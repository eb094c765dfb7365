// The shared entry builder and list check of tests/common: entries come out
// as the fields say, and every broken invariant of a list is named.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "store/dbank.h"
#include "tests/common/entries.h"

using testing_common::AppendEntry;
using testing_common::ListFault;
using testing_common::ListWords;

// Each test gets a record pool of its own from SetUp and builds its list in it with AppendEntry. A
// failed Reserve_Pool ends SetUp with a fatal failure, and GoogleTest then skips the test body but
// still runs TearDown.
class Entries : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Reserve_Pool(), 0); }
  void TearDown() override { Release_Pool(); }
};

TEST_F(Entries, AnEntryHoldsItsFieldsAndZerosElsewhere) {
  // Longer than a text field holds, so MakeRecord has to cut it.
  const std::string long_text(45, 'x');
  // A null text is skipped by MakeRecord, so fremd_vok_2 stays all zeros, as trans_2 does from its
  // empty default.
  vocrecord* r = AppendEntry({.foreign1 = "uno",
                              .foreign2 = nullptr,
                              .trans1 = "eins",
                              .trans4 = long_text.c_str(),
                              .ls = 7,
                              .input = {2, 3, 2004},
                              .last = {5, 6, 2007},
                              .repeat = 9,
                              .wrong = 4,
                              .right = 5,
                              .status = 22});
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r, z);
  // Starts as all zeros, so a stray byte in a field the entry leaves alone shows up in the
  // comparison.
  vocrecord expected{};
  std::strcpy(expected.fremd_vok_1, "uno");
  std::strcpy(expected.trans_1, "eins");
  std::memset(expected.trans_4, 'x', VOC_TEXT - 1);  // cut to 39 bytes
  expected.ls = 7;
  expected.input = {2, 3, 2004};
  expected.last_repeat = {5, 6, 2007};
  expected.repeat = 9;
  expected.repeat_false = 4;
  expected.repeat_true = 5;
  expected.status = 22;
  // Stops before the link, which AppendRecord leaves as Create_Record set it.
  EXPECT_EQ(std::memcmp(r, &expected, offsetof(vocrecord, next)), 0);
}

// ListFault reports the first check that fails, in the order count, z, last link, sentinel. A case
// for a later check must therefore keep the earlier ones true.
TEST_F(Entries, TheListCheckNamesEveryBrokenInvariant) {
  const struct {
    const char* name;
    std::function<void()> breakIt;
    std::string fault;
  } cases[] = {
      {"a whole list", [] {}, ""},
      {"no entries", [] { voc_index = 0; }, "no entries"},
      {"too few entries", [] { ++voc_index; }, "the list ends before entry 4 of 4"},
      {"too many entries", [] { --voc_index; }, "z is not on the last entry"},
      {"z elsewhere", [] { z = head; }, "z is not on the last entry"},
      {"a list cut short",
       [] {
         // Leaves a and b with voc_index still 3, so the walk meets the sentinel at entry 3.
         head->next->next = schluss;
         z = head->next;
       },
       "the list ends before entry 3 of 3"},
      {"the last entry linked on", [] { z->next = head; }, "the last entry is not linked to the sentinel"},
      {"the sentinel linked on", [] { schluss->next = head; }, "the sentinel is not linked to itself"},
      {"another sentinel",
       [] {
         // Makes a sound list of a and b that ends in record c, linked to itself. Only the
         // comparison with Get_schluss() can tell the difference.
         voc_index = 2;
         z = head->next;
         schluss = z->next;
         schluss->next = schluss;
       },
       "schluss is not the store's sentinel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before left broken links, so each one starts on a new pool.
    Release_Pool();
    ASSERT_EQ(Reserve_Pool(), 0);
    for (const char* w : {"a", "b", "c"}) ASSERT_NE(AppendEntry({.foreign1 = w}), nullptr);
    ASSERT_EQ(ListWords(), (std::vector<std::string>{"a", "b", "c"}));
    c.breakIt();
    EXPECT_EQ(ListFault(), c.fault);
  }
}

// The short list and the whole one in turns, each asked for twice in a row
// as well: the whole list comes back with every entry.
TEST_F(Entries, AShortListAndTheWholeOneInTurns) {
  for (const char* w : {"a", "b", "c", "d", "e"}) ASSERT_NE(AppendEntry({.foreign1 = w}), nullptr);
  // The cut is behind b: the object remembers c as the rest, e as the last entry and 5 as the full
  // count.
  testing_common::ShortList list(2);
  for (int round = 0; round < 2; ++round) {
    list.UseShort();
    list.UseShort();
    EXPECT_EQ(ListFault(), "");
    EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b"}));
    list.UseWhole();
    list.UseWhole();
    EXPECT_EQ(ListFault(), "");
    EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  }
}
