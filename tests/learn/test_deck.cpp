// What flash cards and the choice of four ask, on their own: the entries
// chosen by the options, and the answers offered for an entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "learn/deck.h"
#include "pm/base/cp850.h"
#include "store/dbank.h"

namespace {

// Checks Choose_Deck, Choices_For and Has_Two_Answers directly, with no dialog. The fixture
// rebuilds the pool for each test, add appends entries to it, and choose and file read the list
// back through the globals head and voc_index. Chosen entries come back as positions counted from
// 1. The date is fixed, so which entries are due does not depend on the clock.
constexpr voc_date kToday = {7, 3, 2025};

class Deck : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Reserve_Pool(), 0);
    voc_index = 0;
  }
  void TearDown() override { Release_Pool(); }
  // An entry with its first foreign form and German meaning, stage and last query.
  static void add(const char* foreign, const char* german, SHORT ls = 1, voc_date last = {1, 1, 1}) {
    // A failed ASSERT leaves add alone, not the test, but it keeps the next line from writing
    // through z when nothing was appended.
    ASSERT_NE(Append_Entry({foreign, "", german, "", "", ""}, {1, 1, 2024}, ls), nullptr);
    z->last_repeat = last;
  }
  // The parameters stand in the order the tests vary them, not in that of Deck_Options, where most
  // comes last. The direction is fixed at 0.
  static std::vector<LONG> choose(USHORT which, USHORT most = 300, USHORT from = 1, USHORT to = 10, USHORT random = 0,
                                  unsigned seed = 1) {
    const Deck_Options o{0, which, from, to, random, most};
    // A new generator for each call makes the result depend on the seed alone.
    std::mt19937 rng(seed);
    return Choose_Deck(head, voc_index, o, kToday, DUE_DEFAULT_OPTIONS, rng);
  }
  // Gives pointers into the pool, not copies, so the result must not be used after Release_Pool.
  // Index i holds position i + 1.
  static std::vector<const vocrecord*> file() {
    std::vector<const vocrecord*> all;
    const vocrecord* r = head;
    for (LONG i = 0; i < voc_index; ++i, r = r->next) all.push_back(r);
    return all;
  }
};

TEST_F(Deck, TheOptionsChooseTheEntriesInTheirOrder) {
  add("one", "eins", 1, {6, 3, 2025});      // 1: due today
  add("two", "zwei", 3, {1, 3, 2025});      // 2: due since 5.3.
  add("three", "drei", 2, kToday);          // 3: not due
  // The default date 1.1.1 stands for never asked. Such an entry is due, yet comes after those
  // with a real due date, which is why 4 ends the due list.
  add("four", "vier", 5);                   // 4: never asked: due
  add("five", "fuenf", 10, {1, 1, 2020});   // 5: due since 2021
  add("seven", "sieben", 0, {1, 3, 2025});  // 6: stage 0 counts as 1: due since 2.3.
  const struct {
    const char* what;
    std::vector<LONG> chosen;
    std::vector<LONG> expected;
  } cases[] = {
      {"the due ones, most overdue first", choose(DECK_DUE), {5, 6, 2, 1, 4}},
      {"all in list order", choose(DECK_ALL), {1, 2, 3, 4, 5, 6}},
      {"stages 2 to 5", choose(DECK_STAGES, 300, 2, 5), {2, 3, 4}},
      {"stage 1, with the entry of stage 0", choose(DECK_STAGES, 300, 1, 1), {1, 6}},
      {"at most 2 of the due ones", choose(DECK_DUE, 2), {5, 6}},
      {"at most 3 of all", choose(DECK_ALL, 3), {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.chosen, c.expected);
  }
}

TEST_F(Deck, RandomOrderShufflesWhatWasChosenAndOnlyThat) {
  for (int i = 0; i < 40; ++i) {
    std::string word = "w";
    word += std::to_string(i);
    add(word.c_str(), "x");
  }
  // The limit cuts before the shuffle: sorted again, each shuffled deck must be 1 to 30. Shuffling
  // all 40 first would let in positions above 30.
  const std::vector<LONG> plain = choose(DECK_ALL, 30);
  std::set<std::vector<LONG>> orders;
  for (unsigned seed = 1; seed <= 5; ++seed) {
    std::vector<LONG> shuffled = choose(DECK_ALL, 30, 1, 10, 1, seed);
    EXPECT_EQ(shuffled, choose(DECK_ALL, 30, 1, 10, 1, seed)) << "the same seed, the same order";
    // Goes in before the sort below, which changes shuffled in place.
    orders.insert(shuffled);
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, plain);
  }
  EXPECT_EQ(orders.size(), 5u);
  EXPECT_EQ(orders.count(plain), 0u);
}

TEST_F(Deck, TheChoicesDifferTheRightOneAmongThem) {
  // Answers that are the same but for blanks at the ends and capitals.
  for (const char* f : {"Haus", " haus ", "HAUS", "Baum", "baum", "Katze", "Hund", "Maus", "Vogel", ""}) add(f, "x");
  const std::vector<const vocrecord*> all = file();
  std::mt19937 rng(7);
  std::set<std::size_t> places;
  for (int round = 0; round < 50; ++round) {
    // The remainder stays below 9, so the tenth entry with its empty form is not asked, but it is
    // still in the list the other answers are drawn from.
    const vocrecord& asked = *all[static_cast<std::size_t>(round) % 9];
    // 99 is no valid place, so the range check fails if Choices_For does not set it.
    std::size_t right = 99;
    const std::vector<std::string> shown = Choices_For(asked, all, 0, rng, &right);
    ASSERT_EQ(shown.size(), 4u);
    ASSERT_LT(right, shown.size());
    EXPECT_EQ(shown[right], Choice_Answer(asked, 0));
    places.insert(right);
    for (std::size_t a = 0; a < shown.size(); ++a) {
      EXPECT_NE(shown[a], "");
      for (std::size_t b = a + 1; b < shown.size(); ++b)
        EXPECT_FALSE(Same_Answer(shown[a], shown[b])) << shown[a] << " and " << shown[b];
    }
  }
  EXPECT_EQ(places.size(), 4u) << "the right answer stands in every place now and then";
  // The other direction takes the German meanings: all the same here.
  EXPECT_FALSE(Has_Two_Answers(all, 1));
  EXPECT_TRUE(Has_Two_Answers(all, 0));
}

TEST_F(Deck, FewerDifferentAnswersGiveFewerChoices) {
  add("Haus", "x");
  add(" HAUS", "x");
  add("Baum", "x");
  std::mt19937 rng(3);
  std::size_t right = 99;
  const std::vector<std::string> shown = Choices_For(*head, file(), 0, rng, &right);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[right], "Haus");
  // With two choices, 1 - right is the index of the other one.
  EXPECT_EQ(shown[1 - right], "Baum");
  // Starts a second list within the test. The pointers file() gave before are void from here on.
  Release_Pool();
  ASSERT_EQ(Reserve_Pool(), 0);
  voc_index = 0;
  add("Haus", "x");
  add("haus ", "x");
  EXPECT_FALSE(Has_Two_Answers(file(), 0));
}

}  // namespace
