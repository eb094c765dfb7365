// The figures of the learning progress, worked out from a list of records
// linked by hand: the entries per stage, the counts, and the twenty entries
// answered wrongly most often with their ties.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "learn/progress.h"

namespace {

constexpr voc_date kToday = {7, 3, 2025};
constexpr voc_date kNever = {1, 1, 1};

struct Entry {
  const char* foreign;
  SHORT ls = 1;
  LONG wrong = 0;
  LONG right = 0;
  voc_date last = kNever;
};

// The entries linked in order, the last one to a sentinel of its own, as
// the record list holds them.
class List {
 public:
  explicit List(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) {
      vocrecord& r = records_.emplace_back();
      std::strncpy(r.fremd_vok_1, e.foreign, VOC_TEXT - 1);
      r.ls = e.ls;
      r.repeat_false = e.wrong;
      r.repeat_true = e.right;
      r.repeat = e.wrong + e.right;
      r.last_repeat = e.last;
    }
    for (std::size_t i = 0; i < records_.size(); ++i)
      records_[i].next = i + 1 < records_.size() ? &records_[i + 1] : &sentinel_;
    sentinel_.next = &sentinel_;
    sentinel_.ls = 9999;
    sentinel_.repeat_false = 1000;  // would lead the list if it were ever counted
    sentinel_.last_repeat = {99, 99, 9999};
  }
  const vocrecord* first() const { return records_.empty() ? nullptr : &records_.front(); }
  LONG count() const { return static_cast<LONG>(records_.size()); }
  progress_stats stats() const { return Count_Progress(first(), count(), kToday); }

 private:
  std::deque<vocrecord> records_;  // records stay where they are
  vocrecord sentinel_{};
};

std::vector<std::string> missed(const progress_stats& s) {
  std::vector<std::string> out;
  for (int i = 0; i < s.missed_count; ++i) out.emplace_back(s.missed[i]->fremd_vok_1);
  return out;
}

std::vector<LONG> bars(const progress_stats& s) {
  return std::vector<LONG>(s.per_stage + 1, s.per_stage + 1 + LS_COUNT);
}

}  // namespace

TEST(ProgressFigures, EntriesPerStageAndTheCountsOfAFixtureList) {
  // Stages 0, 11 and -3 stand for hand-edited files: they are counted among
  // the entries but in no bar. Only the exact day counts as today.
  const List list({
      {"a", 1},
      {"b", 1, 0, 0, kToday},
      {"c", 3, 2, 1, {7, 3, 2024}},
      {"d", 3, 0, 4, {3, 7, 2025}},
      {"e", 3},
      {"f", 10, 0, 9, kToday},
      {"g", 0},
      {"h", 11, 1, 0, kToday},
      {"i", -3},
      {"j", 7, 0, 1, {6, 3, 2025}},
      {"k", 1, 0, 0, {1, 1, 2}},
  });
  const progress_stats s = list.stats();
  EXPECT_EQ(bars(s), (std::vector<LONG>{3, 0, 3, 0, 0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(s.entries, 11);
  EXPECT_EQ(s.outside, 3);
  EXPECT_EQ(s.never_asked, 4);  // a, e, g, i; not k (1.1.2)
  EXPECT_EQ(s.asked_today, 3);  // b, f, h
  EXPECT_EQ(missed(s), (std::vector<std::string>{"c", "h"}));
}

TEST(ProgressFigures, OnlyTheGivenNumberOfEntriesIsRead) {
  const List list({{"a", 2, 1}, {"b", 2, 1}, {"c", 5, 9}});
  const progress_stats s = Count_Progress(list.first(), 2, kToday);
  EXPECT_EQ(bars(s), (std::vector<LONG>{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.entries, 2);
  EXPECT_EQ(missed(s), (std::vector<std::string>{"a", "b"}));
}

TEST(ProgressFigures, AnEmptyListGivesZerosAndNoEntries) {
  const progress_stats s = Count_Progress(nullptr, 0, kToday);
  EXPECT_EQ(bars(s), std::vector<LONG>(LS_COUNT, 0));
  EXPECT_EQ(s.entries, 0);
  EXPECT_EQ(s.outside, 0);
  EXPECT_EQ(s.never_asked, 0);
  EXPECT_EQ(s.asked_today, 0);
  EXPECT_EQ(s.missed_count, 0);
}

TEST(ProgressFigures, MostMissedFirstThenTheLowerShareOfRightAnswersThenListOrder) {
  const List list({
      {"five-half", 4, 5, 5},   // 5 wrong, share 1/2
      {"five-sixth", 4, 5, 1},  // 5 wrong, share 1/6
      {"none", 1, 0, 3},        // never wrong: not listed
      {"seven", 2, 7, 20},      // most wrong, whatever its share
      {"five-sixth-later", 6, 5, 1},
      {"five-zero", 2, 5, 0},    // share 0
      {"minus", 1, -2, 0},       // a counter typed in below 0: not listed
      {"five-third", 3, 5, -4},  // right below 0 counts as none: share 0, after five-zero by list order
      {"one", 9, 1, 50},
  });
  EXPECT_EQ(missed(list.stats()), (std::vector<std::string>{"seven", "five-zero", "five-third", "five-sixth",
                                                            "five-sixth-later", "five-half", "one"}));
}

TEST(ProgressFigures, AtMostTwentyAreListed) {
  // 25 entries with 1 to 25 wrong answers: the 20 with 25 down to 6.
  std::vector<std::string> names;
  std::vector<Entry> entries;
  for (int i = 1; i <= 25; ++i) names.push_back(std::string("w").append(std::to_string(i)));
  for (int i = 1; i <= 25; ++i) entries.push_back({names[i - 1].c_str(), 1, i, 0});
  const List list(entries);  // the figures point into it
  const progress_stats s = list.stats();
  ASSERT_EQ(s.missed_count, PROGRESS_MISSED_MAX);
  for (int i = 0; i < PROGRESS_MISSED_MAX; ++i) EXPECT_EQ(s.missed[i]->repeat_false, 25 - i) << "place " << i;

  // 3000 entries alike: the first twenty of the list.
  std::vector<Entry> alike(VOC_MAX, Entry{"x", 5, 3, 3});
  const List big(alike);
  const progress_stats b = big.stats();
  ASSERT_EQ(b.missed_count, PROGRESS_MISSED_MAX);
  const vocrecord* r = big.first();
  for (int i = 0; i < PROGRESS_MISSED_MAX; ++i, r = r->next) EXPECT_EQ(b.missed[i], r) << "place " << i;
  EXPECT_EQ(b.per_stage[5], VOC_MAX);
}

TEST(ProgressFigures, ShareOfRightAnswersIsComparedExactly) {
  struct Case {
    LONG right_a, wrong_a, right_b, wrong_b;
    bool a_lower;
  };
  const Case cases[] = {
      {1, 3, 2, 6, false},  // the same share
      {2, 6, 1, 3, false},
      {1, 3, 1, 2, true},
      {0, 0, 1, 1, true},  // no answers: share 0
      {1, 1, 0, 0, false},
      {0, 0, 0, 5, false},  // both 0
      {-5, 2, 0, 0, false},
      {0, 2, 1, 1000000, true},
      {INT32_MAX - 1, 1, INT32_MAX, 1, true},  // products beyond 32 bits
      {INT32_MAX, 1, INT32_MAX - 1, 1, false},
      {INT32_MAX, INT32_MAX, INT32_MAX - 1, INT32_MAX - 1, false},  // both exactly one half
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.right_a << "/" << c.wrong_a << " against " << c.right_b << "/" << c.wrong_b);
    vocrecord a{}, b{};
    a.repeat_true = c.right_a;
    a.repeat_false = c.wrong_a;
    b.repeat_true = c.right_b;
    b.repeat_false = c.wrong_b;
    EXPECT_EQ(Lower_Right_Share(&a, &b), c.a_lower);
  }
}
