// The schedule of the learning stages: when an entry is due, how many are
// due at each stage, and the order and number in which they are asked.
// Calendar days are checked against the standard library's calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "learn/schedule.h"

namespace chr = std::chrono;

namespace {

constexpr voc_date kNever = {1, 1, 1};
constexpr Due_Options kDefaults = DUE_DEFAULT_OPTIONS;

voc_date Date(int day, int month, int year) {
  return {static_cast<USHORT>(day), static_cast<USHORT>(month), static_cast<USHORT>(year)};
}

// The day `days` days before (or after, for a negative number) the given
// one, by the standard library's calendar.
voc_date Shifted(voc_date from, int days) {
  const chr::sys_days d =
      chr::sys_days(chr::year{from.year} / chr::month{from.month} / chr::day{from.day}) - chr::days{days};
  const chr::year_month_day ymd(d);
  return Date(static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
              static_cast<int>(ymd.year()));
}

std::string Text(voc_date d) {
  return std::to_string(d.day) + "." + std::to_string(d.month) + "." + std::to_string(d.year);
}

struct Entry {
  SHORT ls;
  voc_date last;
};

// The entries linked in order, the last one to a sentinel of its own, as
// the record list holds them.
class List {
 public:
  explicit List(const std::vector<Entry>& entries) {
    for (const Entry& e : entries) add(e);
    sentinel_.next = &sentinel_;
    sentinel_.ls = 1;
    sentinel_.last_repeat = {0, 0, 0};  // due, if it were ever looked at
  }
  void add(const Entry& e) {
    vocrecord& r = records_.emplace_back();
    r.ls = e.ls;
    r.last_repeat = e.last;
    for (std::size_t i = 0; i < records_.size(); ++i)
      records_[i].next = i + 1 < records_.size() ? &records_[i + 1] : &sentinel_;
  }
  const vocrecord* first() const { return records_.empty() ? nullptr : &records_.front(); }
  LONG count() const { return static_cast<LONG>(records_.size()); }

  due_stats counts(voc_date today, const Due_Options& o = kDefaults) const {
    return Count_Due(first(), count(), today, o);
  }
  // The positions in the order of asking, at most max.
  std::vector<LONG> order(voc_date today, const Due_Options& o = kDefaults, LONG max = 3000) const {
    std::vector<LONG> positions(static_cast<std::size_t>(std::max<LONG>(max, 0)) + 1, -7);
    const LONG due = Init_Due_Array(first(), count(), today, o, positions.data(), max);
    const LONG taken = std::min(due, max);
    EXPECT_EQ(positions[static_cast<std::size_t>(taken)], -7) << "written beyond the due entries or max";
    positions.resize(static_cast<std::size_t>(taken));
    return positions;
  }

 private:
  std::deque<vocrecord> records_;  // records stay where they are
  vocrecord sentinel_{};
};

bool Is_Due(const Entry& e, voc_date today, const Due_Options& o = kDefaults) {
  const LONG counted = List({e}).counts(today, o).total;
  EXPECT_EQ(List({e}).order(today, o).size(), static_cast<std::size_t>(counted)) << "counting and ordering differ";
  return counted == 1;
}

Due_Options Without_Never_Asked() {
  Due_Options o = kDefaults;
  o.nie_abgefragte = 0;
  return o;
}

}  // namespace

// ---- Calendar days -------------------------------------------------------------------

TEST(Schedule, DayNumbersCountCalendarDaysFromTheFirstOfJanuaryOfYearOne) {
  EXPECT_EQ(Day_Number(kNever), 0);
  EXPECT_EQ(Day_Number(Date(31, 12, 1)), 364);
  EXPECT_EQ(Day_Number(Date(1, 1, 2)), 365);
  EXPECT_EQ(Day_Number(Date(1, 1, 1970)), 719162);
  EXPECT_EQ(Day_Number(Date(31, 12, 65535)) - Day_Number(Date(1, 1, 65535)), 364);  // 65535 is no leap year

  // Every day of three centuries, with 1900 (no leap year), 2000 (one) and
  // 2100 (none), against the standard calendar.
  const LONG epoch = Day_Number(Date(1, 1, 1970));
  for (chr::sys_days d = chr::sys_days(chr::year{1899} / 1 / 1); d <= chr::sys_days(chr::year{2101} / 12 / 31);
       d += chr::days{1}) {
    const chr::year_month_day ymd(d);
    const voc_date date = Date(static_cast<int>(unsigned(ymd.day())), static_cast<int>(unsigned(ymd.month())),
                               static_cast<int>(ymd.year()));
    ASSERT_EQ(Day_Number(date) - epoch, d.time_since_epoch().count()) << Text(date);
  }
}

TEST(Schedule, DatesThatAreNoneHaveNoDayNumber) {
  for (const voc_date d :
       {Date(0, 1, 2024), Date(1, 0, 2024), Date(1, 13, 2024), Date(32, 1, 2024), Date(31, 4, 2024), Date(30, 2, 2024),
        Date(29, 2, 2023), Date(29, 2, 1900), Date(1, 1, 0), Date(65535, 65535, 65535)}) {
    EXPECT_EQ(Day_Number(d), -1) << Text(d);
  }
  EXPECT_NE(Day_Number(Date(29, 2, 2024)), -1);
  EXPECT_NE(Day_Number(Date(29, 2, 2000)), -1);
}

// ---- The rule --------------------------------------------------------------------------

TEST(Schedule, EachStageIsDueFromItsIntervalOn) {
  const voc_date today = Date(7, 3, 2025);
  for (SHORT stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    const int interval = kDefaults.intervall[stage - 1];
    const struct {
      const char* what;
      int days_ago;
      bool due;
    } rows[] = {
        {"at its interval", interval, true},
        {"one day early", interval - 1, false},
        {"one day late", interval + 1, true},
    };
    for (const auto& row : rows) {
      const voc_date last = Shifted(today, row.days_ago);
      SCOPED_TRACE("stage " + std::to_string(stage) + ", " + row.what + ", last query " + Text(last));
      EXPECT_EQ(Is_Due({stage, last}, today), row.due);
    }
  }
}

TEST(Schedule, TheRuleAsATable) {
  Due_Options longer = kDefaults;
  longer.intervall[2] = 9999;  // stage 3
  Due_Options year = kDefaults;
  year.intervall[8] = 366;  // stage 9
  const struct {
    const char* what;
    Entry entry;
    voc_date today;
    Due_Options options;
    bool due;
  } rows[] = {
      {"never asked, with the box", {4, kNever}, Date(7, 3, 2025), kDefaults, true},
      {"never asked, without the box", {4, kNever}, Date(7, 3, 2025), Without_Never_Asked(), false},
      {"never asked at stage 10, with the box", {10, kNever}, Date(7, 3, 2025), kDefaults, true},
      {"asked today", {1, Date(7, 3, 2025)}, Date(7, 3, 2025), kDefaults, false},
      {"asked on a later day", {1, Date(8, 3, 2025)}, Date(7, 3, 2025), kDefaults, false},
      {"an interval of its own", {3, Date(1, 1, 2000)}, Date(7, 3, 2025), longer, false},
      {"an interval of its own, reached", {3, Date(1, 1, 1990)}, Date(7, 3, 2025), longer, true},
      // A stage outside 1 to 10 counts as stage 1: one day.
      {"stage 0, asked yesterday", {0, Date(6, 3, 2025)}, Date(7, 3, 2025), kDefaults, true},
      {"stage 0, asked today", {0, Date(7, 3, 2025)}, Date(7, 3, 2025), kDefaults, false},
      {"stage 11, asked yesterday", {11, Date(6, 3, 2025)}, Date(7, 3, 2025), kDefaults, true},
      {"stage 11, asked today", {11, Date(7, 3, 2025)}, Date(7, 3, 2025), kDefaults, false},
      {"stage -3, asked today", {-3, Date(7, 3, 2025)}, Date(7, 3, 2025), kDefaults, false},
      // A last query that is no date is due, box or not.
      {"31.4.", {10, Date(31, 4, 2025)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      {"29.2. of a common year", {10, Date(29, 2, 2023)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      {"day 0", {10, Date(0, 3, 2025)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      {"month 13", {10, Date(7, 13, 2025)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      {"year 0", {10, Date(7, 3, 0)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      {"0.0.0", {10, Date(0, 0, 0)}, Date(7, 3, 2025), Without_Never_Asked(), true},
      // Leap days.
      {"29.2. to 1.3. is one day", {1, Date(29, 2, 2024)}, Date(1, 3, 2024), kDefaults, true},
      {"29.2. to 1.3. is not two", {2, Date(29, 2, 2024)}, Date(1, 3, 2024), kDefaults, false},
      {"28.2. to 1.3. of a leap year is two days", {2, Date(28, 2, 2024)}, Date(1, 3, 2024), kDefaults, true},
      {"28.2. to 1.3. of a common year is one day", {2, Date(28, 2, 2023)}, Date(1, 3, 2023), kDefaults, false},
      {"28.2. to 29.2. is one day", {1, Date(28, 2, 2024)}, Date(29, 2, 2024), kDefaults, true},
      {"1.2. to 1.3.2024 is 29 days", {6, Date(1, 2, 2024)}, Date(1, 3, 2024), kDefaults, false},
      {"31.1. to 4.3.2024 is 33 days", {6, Date(31, 1, 2024)}, Date(4, 3, 2024), kDefaults, true},
      {"28.2.1900 to 1.3.1900 is one day", {2, Date(28, 2, 1900)}, Date(1, 3, 1900), kDefaults, false},
      {"28.2.2000 to 1.3.2000 is two days", {2, Date(28, 2, 2000)}, Date(1, 3, 2000), kDefaults, true},
      // Year ends.
      {"31.12. to 1.1. is one day", {1, Date(31, 12, 2024)}, Date(1, 1, 2025), kDefaults, true},
      {"31.12. to 1.1. is not two", {2, Date(31, 12, 2024)}, Date(1, 1, 2025), kDefaults, false},
      {"1.1.2024 to 1.1.2025 is 366 days", {9, Date(1, 1, 2024)}, Date(1, 1, 2025), year, true},
      {"2.1.2024 to 1.1.2025 is 365 days", {9, Date(2, 1, 2024)}, Date(1, 1, 2025), year, false},
      {"1.1.2025 to 1.1.2026 is 365 days", {9, Date(1, 1, 2025)}, Date(1, 1, 2026), year, false},
      {"7.8.2023 to 1.1.2025 is 513 days", {10, Date(7, 8, 2023)}, Date(1, 1, 2025), kDefaults, true},
      {"8.8.2023 to 1.1.2025 is 512 days", {10, Date(8, 8, 2023)}, Date(1, 1, 2025), kDefaults, true},
      {"9.8.2023 to 1.1.2025 is 511 days", {10, Date(9, 8, 2023)}, Date(1, 1, 2025), kDefaults, false},
      {"26.12.2024 to 2.1.2025 is 7 days", {4, Date(26, 12, 2024)}, Date(2, 1, 2025), kDefaults, false},
      {"25.12.2024 to 2.1.2025 is 8 days", {4, Date(25, 12, 2024)}, Date(2, 1, 2025), kDefaults, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Is_Due(row.entry, row.today, row.options), row.due);
  }
}

TEST(Schedule, CountsGoToTheStageTheEntryCountsAt) {
  const voc_date today = Date(7, 3, 2025);
  const List list({
      {1, Date(6, 3, 2025)},    // due at 1
      {1, today},               // not due
      {0, Date(6, 3, 2025)},    // due at 1
      {11, kNever},             // due at 1
      {3, Date(3, 3, 2025)},    // due at 3
      {3, Date(4, 3, 2025)},    // not due
      {10, Date(7, 3, 1999)},   // due at 10
      {10, Date(31, 2, 2025)},  // no date: due at 10
      {7, kNever},              // due at 7
  });
  const due_stats s = list.counts(today);
  EXPECT_EQ(std::vector<LONG>(s.per_stage + 1, s.per_stage + 11), (std::vector<LONG>{3, 0, 1, 0, 0, 0, 1, 0, 0, 2}));
  EXPECT_EQ(s.per_stage[0], 0);
  EXPECT_EQ(s.total, 7);

  const due_stats without = list.counts(today, Without_Never_Asked());
  EXPECT_EQ(std::vector<LONG>(without.per_stage + 1, without.per_stage + 11),
            (std::vector<LONG>{2, 0, 1, 0, 0, 0, 0, 0, 0, 2}));
  EXPECT_EQ(without.total, 5);

  // The drill's pass over the list counts the same.
  LONG positions[16];
  due_stats from_order{};
  EXPECT_EQ(Init_Due_Array(list.first(), list.count(), today, kDefaults, positions, 16, &from_order), 7);
  EXPECT_EQ(std::memcmp(&from_order, &s, sizeof s), 0);

  // An empty list is not read.
  EXPECT_EQ(Count_Due(nullptr, 0, today, kDefaults).total, 0);
  EXPECT_EQ(Init_Due_Array(nullptr, 0, today, kDefaults, positions, 16), 0);
}

// ---- Order and limit -------------------------------------------------------------------

TEST(Schedule, TheMostOverdueComeFirstAndTiesKeepTheListOrder) {
  const voc_date today = Date(7, 3, 2025);
  const List list({
      {1, Date(6, 3, 2025)},    // 1: due today (1 day)
      {5, Date(1, 1, 2025)},    // 2: due 17.1.2025
      {1, kNever},              // 3: never asked: today
      {2, Date(1, 1, 2025)},    // 4: due 3.1.2025
      {1, today},               // 5: not due
      {10, Date(1, 1, 2000)},   // 6: due 27.5.2001
      {4, Date(24, 12, 2024)},  // 7: due 1.1.2025
      {3, Date(13, 1, 2025)},   // 8: due 17.1.2025, after 2
      {9, Date(30, 2, 2025)},   // 9: no date: today
      {2, Date(5, 3, 2025)},    // 10: due today (2 days)
      {1, Date(2, 1, 2025)},    // 11: due 3.1.2025, after 4
  });
  EXPECT_EQ(list.order(today), (std::vector<LONG>{6, 7, 4, 11, 2, 8, 1, 3, 9, 10}));
  // Without the never asked: the others keep their order.
  EXPECT_EQ(list.order(today, Without_Never_Asked()), (std::vector<LONG>{6, 7, 4, 11, 2, 8, 1, 9, 10}));
}

TEST(Schedule, AtMostMaxPositionsAreWrittenButEveryDueEntryIsCounted) {
  const voc_date today = Date(7, 3, 2025);
  std::vector<Entry> entries;
  for (int i = 0; i < 40; ++i) entries.push_back({1, Shifted(today, 1 + i % 8)});
  const List list(entries);
  // Most overdue first: 8 days ago are positions 8, 16, 24, 32, 40.
  const std::vector<LONG> first5 = list.order(today, kDefaults, 5);
  EXPECT_EQ(first5, (std::vector<LONG>{8, 16, 24, 32, 40}));
  EXPECT_EQ(list.order(today, kDefaults, 1), (std::vector<LONG>{8}));
  EXPECT_TRUE(list.order(today, kDefaults, 0).empty());
  EXPECT_EQ(list.order(today, kDefaults, 300).size(), 40u);

  LONG positions[3] = {};
  EXPECT_EQ(Init_Due_Array(list.first(), list.count(), today, kDefaults, positions, 3), 40);
}

// A full list of random stages and dates, spread over millennia so that the
// order takes every byte of the due days into account, against a stable
// sort by the due day that the standard calendar gives.
TEST(Schedule, AFullListIsOrderedAsAStableSortByTheDueDay) {
  const voc_date today = Date(7, 3, 2025);
  const chr::sys_days today_days(chr::year{2025} / 3 / 7);
  std::mt19937 rng(2025);
  std::vector<Entry> entries;
  for (int i = 0; i < VOC_MAX; ++i) {
    const SHORT stage = static_cast<SHORT>(rng() % 12);
    const unsigned kind = rng() % 10;
    int ago = 0;
    if (kind < 4)
      ago = static_cast<int>(rng() % 40);  // close to today: many ties
    else if (kind < 8)
      ago = static_cast<int>(rng() % 2000);
    else
      ago = static_cast<int>(rng() % 700000);  // back to the first centuries
    entries.push_back({stage, kind == 9 && rng() % 2 ? kNever : Shifted(today, ago)});
  }
  const List list(entries);

  struct Expected {
    long long due_day;
    LONG position;
  };
  std::vector<Expected> expected;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const SHORT stage = e.ls >= 1 && e.ls <= 10 ? e.ls : 1;
    long long due_day = today_days.time_since_epoch().count();
    if (!(e.last.day == 1 && e.last.month == 1 && e.last.year == 1)) {
      const chr::sys_days last(chr::year{e.last.year} / chr::month{e.last.month} / chr::day{e.last.day});
      due_day = last.time_since_epoch().count() + kDefaults.intervall[stage - 1];
      if (due_day > today_days.time_since_epoch().count()) continue;
    }
    expected.push_back({due_day, static_cast<LONG>(i + 1)});
  }
  std::stable_sort(expected.begin(), expected.end(),
                   [](const Expected& a, const Expected& b) { return a.due_day < b.due_day; });
  std::vector<LONG> positions;
  for (const Expected& e : expected) positions.push_back(e.position);

  ASSERT_GT(positions.size(), 1000u);
  EXPECT_EQ(list.order(today, kDefaults, VOC_MAX), positions);
  positions.resize(300);
  EXPECT_EQ(list.order(today, kDefaults, 300), positions);
}
