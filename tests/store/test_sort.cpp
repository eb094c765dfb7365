/*
 * Checks the merge sorts of the vocabulary list, the date and text comparisons behind their
 * orders, and the text search and duplicate check. The sorts relink the records in place, so the
 * tests run them between Get_schluss and Get_z and then look at the global list from head. The
 * main test builds random lists full of equal keys and holds each sort against std::stable_sort on
 * the same record addresses. The others pin single rules with small lists, and the last one
 * reaches the sorts by name through Find_Sort_Order and Sort_Voc_List.
 */
#include <algorithm>
#include <functional>
#include <random>

#include "tests/store/fixture.h"

namespace {

// Pairs a sort with its reference order. The function before must answer false for equal keys, or
// std::stable_sort would not keep their order.
struct SortKey {
  const char* name;
  vocrecord* (*sort)(vocrecord*);
  // true when a must come before b (the reference order)
  std::function<bool(const vocrecord*, const vocrecord*)> before;
};

// The order ed is the only one turned round: > 0 puts the newest entry date first, while ld puts
// the oldest query first.
const SortKey kKeys[] = {
    {"ls", mergesort_ls, [](const vocrecord* a, const vocrecord* b) { return a->ls < b->ls; }},
    {"al", mergesort_al,
     [](const vocrecord* a, const vocrecord* b) { return strcmpi(a->fremd_vok_1, b->fremd_vok_1) < 0; }},
    {"wi", mergesort_wi, [](const vocrecord* a, const vocrecord* b) { return knowledge(a) < knowledge(b); }},
    {"ed", mergesort_ed, [](const vocrecord* a, const vocrecord* b) { return comp_datum(a->input, b->input) > 0; }},
    {"ld", mergesort_ld,
     [](const vocrecord* a, const vocrecord* b) { return comp_datum(a->last_repeat, b->last_repeat) < 0; }},
};

}  // namespace

class Sort : public StoreTest {
 protected:
  // Get_schluss runs before the sort and Get_z after it, since relinking changes which entry is
  // last. The sort returns the new first record, so head must be assigned.
  static void sort_with(vocrecord* (*sort)(vocrecord*)) {
    Get_schluss();
    head = sort(head);
    Get_z();
  }
  // Walks by voc_index and not up to the sentinel, so it relies on a correct count. The result
  // holds addresses, which lets a comparison tell two records with equal keys apart.
  static std::vector<const vocrecord*> records() {
    std::vector<const vocrecord*> out;
    const vocrecord* r = head;
    for (LONG i = 0; i < voc_index; ++i, r = r->next) out.push_back(r);
    return out;
  }
};

// Random lists of every length up to 40, with many equal keys, sorted by
// every key and compared with a stable sort of the same records.
TEST_F(Sort, AgreesWithAStableSortForEveryKeyAndLength) {
  std::mt19937 rng(850);
  const char* words[] = {"apfel", "Apfel", "Zebra", "\x84hnlich", "haus", "HAUS", "zzzzzzzzzzzzzzzzzzzzzzzzzz", "b"};
  for (const SortKey& key : kKeys) {
    for (int n = 1; n <= 40; ++n) {
      SCOPED_TRACE(testing::Message() << "key " << key.name << ", " << n << " entries");
      Release_Pool();
      if (Reserve_Pool() != 0) {
        ADD_FAILURE() << "no record pool";
        continue;
      }
      for (int i = 0; i < n; ++i) {
        vocrecord* r =
            add(words[rng() % 8], static_cast<SHORT>(rng() % 4 + 1), {static_cast<USHORT>(rng() % 3 + 1), 1, 2000});
        r->repeat = static_cast<LONG>(rng() % 4);
        // With repeat 1 a repeat_true of 2000 gives a knowledge of 200000, beyond the sentinel's
        // 200, and the entry must still sort before the sentinel.
        r->repeat_true = static_cast<LONG>(rng() % 3) * (rng() % 7 == 0 ? 1000 : 1);  // knowledge above 200 too
        r->last_repeat = rng() % 3 == 0 ? voc_date{1, 1, 1} : voc_date{static_cast<USHORT>(rng() % 3 + 1), 2, 2001};
        std::snprintf(r->trans_1, VOC_TEXT, "%d", i);  // identity for the comparison
      }
      // Taken before the sort, because sorting relinks the records and the entry order would be
      // lost.
      std::vector<const vocrecord*> expected = records();
      std::stable_sort(expected.begin(), expected.end(), key.before);
      sort_with(key.sort);
      EXPECT_EQ(records(), expected);
      ExpectWellFormed();
    }
  }
}

TEST_F(Sort, TwoEntriesSwapOnlyWhenTheSecondIsStrictlySmaller) {
  add("b", 2);
  add("a", 2);
  sort_with(mergesort_ls);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"b", "a"}));
  sort_with(mergesort_al);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Sort, OneEntryComesBackUnchanged) {
  vocrecord* only = add("a");
  for (const SortKey& key : kKeys) {
    SCOPED_TRACE(key.name);
    sort_with(key.sort);
    EXPECT_EQ(head, only);
    ExpectWellFormed();
  }
}

TEST_F(Sort, AlphabeticalFoldsOnlyAToZ) {
  // The run of z is longer than the sentinel's own word and the umlaut bytes lie above z, so these
  // entries compare greater than the sentinel and must still end up before it.
  for (const char* w : {"\x84hnlich", "Zebra", "apfel", "Apfel",
                        "\x8e"
                        "pfel",
                        "zzzzzzzzzzzzzzzzzzzzzzzzzzzzz"})
    add(w);
  sort_with(mergesort_al);
  // Apfel and apfel are equal and keep their order; umlauts come after z.
  EXPECT_EQ(ListWords(),
            (std::vector<std::string>{"apfel", "Apfel", "Zebra", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzz", "\x84hnlich",
                                      "\x8e"
                                      "pfel"}));
}

TEST_F(Sort, KnowledgeAndDates) {
  vocrecord* r = add("drei-zwei");
  r->repeat = 3;
  r->repeat_true = 2;
  // 100 * 2 / 3 is 66.67, cut to 66.
  EXPECT_EQ(knowledge(r), 66);
  r = add("nie");
  EXPECT_EQ(knowledge(r), 0);
  r = add("vier-null");
  r->repeat = 4;
  EXPECT_EQ(knowledge(r), 0);
  r = add("viel");
  r->repeat = 1;
  r->repeat_true = 2'000'000'000;  // hand-edited: the product must not overflow
  EXPECT_EQ(knowledge(r), 200'000'000'000LL);
  sort_with(mergesort_wi);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"nie", "vier-null", "drei-zwei", "viel"}));

  Release_Pool();
  ASSERT_EQ(Reserve_Pool(), 0);
  add("alt", 1, {31, 12, 1999})->last_repeat = {5, 5, 2005};
  add("neu", 1, {1, 1, 2000});  // never asked
  add("mittel", 1, {15, 6, 1999})->last_repeat = {1, 1, 2004};
  sort_with(mergesort_ed);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"neu", "alt", "mittel"}));
  sort_with(mergesort_ld);
  EXPECT_EQ(ListWords(), (std::vector<std::string>{"neu", "mittel", "alt"}));
}

// The year decides first, so 31.12.1999 is below 1.1.2000 despite its larger day and month. Dates
// are not checked: 99.99.9999 counts as later than 31.12.9999.
TEST(CompDatum, ComparesYearMonthDay) {
  struct {
    voc_date a, b;
    int expected;
  } cases[] = {
      {{31, 12, 1999}, {1, 1, 2000}, -1}, {{1, 1, 2000}, {31, 12, 1999}, 1}, {{2, 3, 2000}, {2, 3, 2000}, 0},
      {{1, 2, 2000}, {31, 1, 2000}, 1},   {{0, 0, 0}, {1, 1, 1}, -1},        {{99, 99, 9999}, {31, 12, 9999}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a.day << "." << c.a.month << "." << c.a.year << " vs " << c.b.day << "."
                                    << c.b.month << "." << c.b.year);
    EXPECT_EQ(comp_datum(c.a, c.b), c.expected);
  }
}

// The sign [ lies between Z and a, so its two cases show the direction of folding: Z above [ holds
// only if Z becomes z. The byte FF above z shows that bytes compare unsigned.
TEST(Strcmpi, FoldsOnlyAsciiLetters) {
  struct {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"apfel", "Apfel", 0}, {"HAUS", "haus", 0},
      {"Zebra", "apfel", 1}, {"Zebra", "\x84hnlich", -1},
      {"\x8e", "\x84", 1},   {"H\x8eUSER", "h\x84user", 1},
      {"abc", "abcd", -1},   {"", "", 0},
      {"[", "a", -1},        {"\xff", "z", 1},
      {"Z", "[", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.a << "\" vs \"" << c.b << '"');
    const int r = strcmpi(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
  }
}

// The result points into the searched text, so addresses are compared. An empty pattern matches at
// the start of Haus but gives nullptr in an empty text, unlike strstr.
TEST(SearchString, FindsPlainBytes) {
  const char* haus = "Haus";
  EXPECT_EQ(search_string(haus, "au"), haus + 1);
  EXPECT_EQ(search_string(haus, "AU"), nullptr);
  EXPECT_EQ(search_string(haus, "Haus"), haus);
  EXPECT_EQ(search_string(haus, "Hause"), nullptr);
  EXPECT_EQ(search_string(haus, ""), haus);
  EXPECT_EQ(search_string("", ""), nullptr);
  EXPECT_EQ(search_string("", "a"), nullptr);
  const char* aa = "aab";
  EXPECT_EQ(search_string(aa, "ab"), aa + 1);
}

// 0 means the word is already in the list and 1 that it is not. A match needs the whole first
// form: hau fails, and so does baum, which stands only in the second form.
TEST_F(Sort, SearchDoubleVocComparesFirstFormsFolded) {
  EXPECT_EQ(SearchDoubleVoc("haus"), 1);  // no list: no record touched
  add("haus");
  vocrecord* r = add("h\x84user");
  std::strcpy(r->fremd_vok_2, "baum");
  EXPECT_EQ(SearchDoubleVoc("HAUS"), 0);
  EXPECT_EQ(SearchDoubleVoc("H\x8eUSER"), 1);
  EXPECT_EQ(SearchDoubleVoc("h\x84user"), 0);
  EXPECT_EQ(SearchDoubleVoc("baum"), 1);
  EXPECT_EQ(SearchDoubleVoc("hau"), 1);
}

// The whole list by each order of the table, found by its name as the print
// dialog finds it: each name leads to its own order, and z ends on the last
// entry so that the next entry goes behind it.
TEST_F(Sort, EachNamedOrderSortsTheWholeListAndKeepsZOnItsEnd) {
  // Each order puts the three in another sequence.
  vocrecord* r = add("birne", 3, {1, 1, 2003});
  // The knowledge of the three comes to 50, 100 and 0, in the order they are added.
  r->repeat = 2, r->repeat_true = 1, r->last_repeat = {3, 3, 2003};
  r = add("Apfel", 2, {1, 1, 2001});
  r->repeat = 2, r->repeat_true = 2, r->last_repeat = {1, 1, 2001};
  r = add("cello", 1, {1, 1, 2002});
  r->repeat = 4, r->repeat_true = 0, r->last_repeat = {2, 2, 2002};
  struct Case {
    const char* name;
    VocOrder order;
    std::vector<std::string> words;
  };
  for (const Case& c : {Case{SORT_AL, VocOrder::Alphabet, {"Apfel", "birne", "cello"}},
                        Case{SORT_LS, VocOrder::Stage, {"cello", "Apfel", "birne"}},
                        Case{SORT_ED, VocOrder::EntryDate, {"birne", "cello", "Apfel"}},
                        Case{SORT_LD, VocOrder::LastQuery, {"Apfel", "cello", "birne"}},
                        Case{SORT_WI, VocOrder::Knowledge, {"cello", "birne", "Apfel"}}}) {
    SCOPED_TRACE(c.name);
    const VocSortOrder* found = Find_Sort_Order(c.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->order, c.order);
    Sort_Voc_List(found->order);
    EXPECT_EQ(ListWords(), c.words);
    ExpectWellFormed();
  }
  EXPECT_EQ(Find_Sort_Order("Alphabetisch"), nullptr);  // the arrow belongs to the name
  add("dattel");
  EXPECT_EQ(ListWords().back(), "dattel");
  ExpectWellFormed();

  Release_Pool();
  ASSERT_EQ(Reserve_Pool(), 0);
  Sort_Voc_List(VocOrder::Alphabet);  // no list: nothing to do
  EXPECT_EQ(voc_index, 0);
}
