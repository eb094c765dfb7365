/*
 * Checks the linked list of vocabulary records kept in the record pool: building, deleting,
 * walking by position, appending after a sort, and refusing when there is no room. The list is
 * global state: head and schluss bound it, voc_index counts its entries, and voc_position picks
 * the one that Get_Pointer returns. The tests change it through add, Create_Record, Append_Entry
 * and Delete_Record, then compare the words in order and check the list's structure. Several tests
 * start over in the middle by calling Release_Pool and then Reserve_Pool, which drops the list
 * together with its pool.
 */
#include "tests/store/fixture.h"

using List = StoreTest;

TEST_F(List, BuildsListsOfOneToFiveEntries) {
  const std::vector<std::string> all = {"a", "b", "c", "d", "e"};
  for (std::size_t n = 1; n <= all.size(); ++n) {
    SCOPED_TRACE(testing::Message() << n << " entries");
    // From the second round on the pool still holds the last round's list, and it must go before a
    // new count starts.
    Release_Pool();
    EXPECT_EQ(Reserve_Pool(), 0);
    for (std::size_t i = 0; i < n; ++i) EXPECT_NE(add(all[i].c_str()), nullptr);
    EXPECT_EQ(voc_index, static_cast<LONG>(n));
    EXPECT_EQ(ListWords(), std::vector<std::string>(all.begin(), all.begin() + n));
    EXPECT_EQ(x, z);
    ExpectWellFormed();
    // Get_z walks to the same last entry (z read before it sets z).
    vocrecord* const last = z;
    EXPECT_EQ(Get_z(), last);
  }
  // The sentinel of a new list carries the values the sorts expect.
  EXPECT_STREQ(schluss->fremd_vok_1, "zzzzzzzzzzzzzzzzzzzzzzzz");
  EXPECT_EQ(schluss->ls, 9999);
  // Knowledge is 100 * repeat_true / repeat, so 2 over 1 gives 200, above the 100 of equal counts.
  // The year 0 of input serves the same end, since entry dates sort newest first.
  EXPECT_EQ(schluss->repeat, 1);
  EXPECT_EQ(schluss->repeat_false, -1);
  EXPECT_EQ(schluss->repeat_true, 2);
  EXPECT_EQ(schluss->last_repeat.day, 99);
  EXPECT_EQ(schluss->last_repeat.year, 9999);
  EXPECT_EQ(schluss->input.year, 0);
}

TEST_F(List, ListOfOne) {
  add("haus");
  EXPECT_EQ(head, z);
  EXPECT_EQ(head->next, schluss);
  EXPECT_EQ(voc_index, 1);
  EXPECT_EQ(Get_z(), head);
}

TEST_F(List, UnknownModeDoesNothing) {
  add("a");
  vocrecord* before = z;
  // An unknown mode also returns 0, so a 0 alone does not prove that an entry was made.
  EXPECT_EQ(Create_Record(13), 0);
  EXPECT_EQ(voc_index, 1);
  EXPECT_EQ(z, before);
}

TEST_F(List, DeleteFirstMiddleLastOnly) {
  struct Case {
    std::vector<std::string> start;
    // Counts from 1, as Delete_Record does.
    SHORT index;
    std::vector<std::string> after;
    // True only where the last entry is deleted; otherwise z has to stay the same pointer.
    bool z_moves;
  };
  const Case cases[] = {
      {{"a", "b", "c"}, 1, {"b", "c"}, false},
      {{"a", "b", "c"}, 2, {"a", "c"}, false},
      {{"a", "b", "c"}, 3, {"a", "b"}, true},
      {{"a", "b"}, 2, {"a"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "entry " << c.index << " of " << c.start.size());
    Release_Pool();
    EXPECT_EQ(Reserve_Pool(), 0);
    for (const auto& w : c.start) add(w.c_str());
    vocrecord* old_z = z;
    EXPECT_EQ(Delete_Record(c.index), 0);
    EXPECT_EQ(ListWords(), c.after);
    if (c.z_moves)
      EXPECT_NE(z, old_z);
    else
      EXPECT_EQ(z, old_z);
    ExpectWellFormed();
  }
  EXPECT_TRUE(captured_messages().empty());
}

TEST_F(List, DeletingTheOnlyEntryLeavesNoListAndANewOneCanStart) {
  add("a");
  vocrecord* sentinel = schluss;
  EXPECT_EQ(Delete_Record(1), 0);
  EXPECT_EQ(voc_index, 0);
  EXPECT_EQ(head, sentinel);
  // The next new entry starts a new list (mode 11).
  add("b");
  EXPECT_EQ(ListWords(), std::vector<std::string>{"b"});
  ExpectWellFormed();
}

TEST_F(List, DeleteOutOfRangeChangesNothing) {
  add("a");
  add("b");
  // 0 and 3 are the first indexes outside a list of two. The return is 0 here as well, so it does
  // not tell whether an entry went.
  EXPECT_EQ(Delete_Record(0), 0);
  EXPECT_EQ(Delete_Record(3), 0);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(List, GetPointerWalksFromHead) {
  for (const char* w : {"a", "b", "c"}) add(w);
  struct {
    LONG position;
    const char* word;
  } cases[] = {{-5, "a"}, {0, "a"}, {1, "a"}, {2, "b"}, {3, "c"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    // Get_Pointer reads this global. Positions below 1 give the first entry, as -5 and 0 show.
    voc_position = c.position;
    EXPECT_STREQ(Get_Pointer()->fremd_vok_1, c.word);
    // Arrays compare by address here, so this asks for the same record, not just for the same
    // word.
    EXPECT_EQ(Position->fremd_vok_1, Get_Pointer()->fremd_vok_1);
  }
  // Past the end the walk stays on the sentinel's self-link.
  voc_position = 7;
  EXPECT_EQ(Get_Pointer(), schluss);
}

TEST_F(List, SentinelIsFoundByIdentityNotByDay99) {
  add("a")->last_repeat = {99, 99, 9999};
  add("b")->last_repeat = {99, 1, 2000};
  vocrecord* real = schluss;
  // Cleared so that Get_schluss has to walk the list to find the sentinel again.
  schluss = nullptr;
  EXPECT_EQ(Get_schluss(), real);
  // And a sort keeps such entries as ordinary records.
  head = mergesort_ld(head);
  Get_z();
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"b", "a"}));
  ExpectWellFormed();
}

TEST_F(List, AppendAfterSortLinksBehindTheTrueLastEntry) {
  for (const char* w : {"c", "a", "b"}) add(w);
  Get_schluss();
  head = mergesort_al(head);
  // The last entry was b before the sort and is c after it. Appending behind b would cut c out of
  // the list, so Get_z has to run between sort and append.
  Get_z();
  add("d");
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b", "c", "d"}));
  ExpectWellFormed();
}

TEST_F(List, FullPoolRefusesAndChangesNothing) {
  for (LONG i = 0; i < VOC_MAX; ++i) ASSERT_NE(add("w"), nullptr) << i;
  EXPECT_EQ(voc_index, VOC_MAX);
  vocrecord* old_z = z;
  vocrecord* old_head = head;
  EXPECT_EQ(Create_Record(APPEND), 1);
  EXPECT_EQ(voc_index, VOC_MAX);
  EXPECT_EQ(z, old_z);
  EXPECT_EQ(head, old_head);
  EXPECT_EQ(z->next, schluss);
  ExpectWellFormed();
  // The settings code's scratch blocks still fit beside a full list.
  PVOID scratch[SCRATCH_BLOCKS];
  // All blocks are taken before the first is freed, so the pool must hold them at the same time.
  for (auto& s : scratch) EXPECT_EQ(DosSubAllocMem(Memory, &s, SCRATCH_BLOCK), NO_ERROR);
  for (auto& s : scratch) EXPECT_EQ(DosSubFreeMem(Memory, s, SCRATCH_BLOCK), NO_ERROR);
  // A deleted entry's block is taken again.
  Delete_Record(17);
  EXPECT_NE(add("again"), nullptr);
  EXPECT_EQ(voc_index, VOC_MAX);
}

TEST_F(List, ExhaustedPoolRefusesBothModesAndChangesNothing) {
  // Fill the pool with scratch blocks so that no record block is left.
  add("a");
  vocrecord* old_z = z;
  std::vector<PVOID> taken;
  for (PVOID p; DosSubAllocMem(Memory, &p, SCRATCH_BLOCK) == NO_ERROR;) taken.push_back(p);
  EXPECT_EQ(Create_Record(APPEND), 1);
  EXPECT_EQ(z, old_z);
  EXPECT_EQ(ListWords(), std::vector<std::string>{"a"});
  ExpectWellFormed();

  Release_Pool();
  ASSERT_EQ(Reserve_Pool(), 0);
  taken.clear();
  for (PVOID p; DosSubAllocMem(Memory, &p, SCRATCH_BLOCK) == NO_ERROR;) taken.push_back(p);
  EXPECT_EQ(Create_Record(NEW_LIST), 1);
  EXPECT_EQ(voc_index, 0);
  // Room for one block only: a new list needs two (entry and sentinel) and
  // gives the first back.
  ASSERT_EQ(DosSubFreeMem(Memory, taken.back(), SCRATCH_BLOCK), NO_ERROR);
  taken.pop_back();
  ASSERT_EQ(DosSubFreeMem(Memory, taken.back(), SCRATCH_BLOCK), NO_ERROR);
  taken.pop_back();
  EXPECT_EQ(Create_Record(NEW_LIST), 1);
  EXPECT_EQ(voc_index, 0);
  PVOID again;
  EXPECT_EQ(DosSubAllocMem(Memory, &again, RECORD_BLOCK), NO_ERROR) << "the first block was not given back";
}

TEST_F(List, WithoutAPoolNothingCanBeCreated) {
  // TearDown releases again after this, so Release_Pool has to accept being called without a pool.
  Release_Pool();
  EXPECT_EQ(Create_Record(NEW_LIST), 1);
  EXPECT_EQ(voc_index, 0);
}

TEST_F(List, ReleaseDiscardsEverything) {
  for (const char* w : {"a", "b"}) add(w);
  Release_Pool();
  EXPECT_EQ(voc_index, 0);
  EXPECT_EQ(Memory, nullptr);
  ASSERT_EQ(Reserve_Pool(), 0);
  add("c");
  EXPECT_EQ(ListWords(), std::vector<std::string>{"c"});
}

TEST_F(List, RefusedReleaseIsReportedAndTheEntryIsStillRemoved) {
  for (const char* w : {"a", "b", "c"}) add(w);
  // The block of "b" is already free, so giving it back again is refused.
  ASSERT_EQ(DosSubFreeMem(Memory, head->next, RECORD_BLOCK), NO_ERROR);
  // 0 is returned although the block was refused; the message is the only sign.
  EXPECT_EQ(Delete_Record(2), 0);
  EXPECT_EQ(captured_messages(),
            std::vector<std::string>{"Der Alloziierte Speicherplatz konnte nicht freigegeben werden!"});
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "c"}));
  ExpectWellFormed();
}

// Every entry the program adds is made by Append_Entry: a block that held
// another record before gives nothing of it away.
TEST_F(List, AppendEntryFillsTheWholeRecordAsANewEntry) {
  vocrecord* old = add("alt");
  // Stops before next, because Delete_Record still needs the links. The pattern stands in for old
  // content that the next entry in this block must not show.
  std::memset(old, 0x5A, offsetof(vocrecord, next));
  Delete_Record(1);
  const std::string long_text(50, 'L');
  vocrecord* r = Append_Entry({"Haus", "", "das Haus", long_text, "", "Heim"}, {16, 12, 2026}, 4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r, z);
  EXPECT_EQ(voc_index, 1);
  vocrecord expected{};
  std::strcpy(expected.fremd_vok_1, "Haus");
  std::strcpy(expected.trans_1, "das Haus");
  std::memcpy(expected.trans_2, long_text.data(), VOC_TEXT - 1);  // cut to what a field holds
  std::strcpy(expected.trans_4, "Heim");
  expected.input = {16, 12, 2026};
  expected.ls = 4;
  expected.last_repeat = NEVER_ASKED;
  expected.status = STATUS_NEW_ENTRY;
  // Compares the bytes behind each terminator too, which expected{} set to zero, so a field that
  // was only copied up to its end would show the old pattern.
  EXPECT_EQ(std::memcmp(r, &expected, offsetof(vocrecord, next)), 0);
  EXPECT_TRUE(Never_Asked(*r));
  EXPECT_EQ(r->status, 22);
  ExpectWellFormed();
}

TEST_F(List, AppendEntryRefusesAFullListAndChangesNothing) {
  for (LONG i = 0; i < VOC_MAX; ++i) ASSERT_NE(Append_Entry({"w", "", "m", "", "", ""}, {1, 1, 2000}, 1), nullptr);
  const vocrecord* last = z;
  EXPECT_EQ(Append_Entry({"mehr", "", "m", "", "", ""}, {1, 1, 2000}, 1), nullptr);
  EXPECT_EQ(voc_index, VOC_MAX);
  EXPECT_EQ(z, last);
  EXPECT_EQ(z->next, schluss);
}
