#include "learn/schedule.h"

#include <algorithm>
#include <vector>

namespace {

constexpr bool Leap_Year(LONG year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of each month outside a leap year, and the days of the year before
// its first day ([0] unused).
constexpr LONG kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr LONG kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The rule for one run: today's day number and the interval of each stage.
struct Rule {
  LONG today;
  LONG interval[LS_LAST + 1];
  bool never_asked_due;

  Rule(voc_date day, const Due_Options& o) : today(Day_Number(day)), interval{}, never_asked_due(o.nie_abgefragte != 0) {
    for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) interval[stage] = o.intervall[stage - LS_FIRST];
  }
};

// The stage an entry counts at: its own, or 1 when that is outside 1 to 10.
SHORT Counted_Stage(const vocrecord& r) { return r.ls >= LS_FIRST && r.ls <= LS_LAST ? r.ls : LS_FIRST; }

constexpr LONG kNotDue = -1;

// The day the entry is due, when it is due today or earlier; kNotDue else.
LONG Due_Day(const vocrecord& r, SHORT stage, const Rule& rule) {
  if (Never_Asked(r)) return rule.never_asked_due ? rule.today : kNotDue;
  const LONG last = Day_Number(r.last_repeat);
  if (last < 0) return rule.today;
  const LONG due = last + rule.interval[stage];
  return due <= rule.today ? due : kNotDue;
}

struct Due_Entry {
  LONG key;  // the due day counted from the earliest one
  LONG position;
};

// Sorts the entries by key, stably, one byte of the key at a time from the
// lowest (a radix sort: linear in the number of entries); spare is as long
// as entries. largest is the largest key.
void Sort_By_Key(std::vector<Due_Entry>& entries, std::vector<Due_Entry>& spare, LONG largest) {
  for (int shift = 0; shift < 32 && (largest >> shift) != 0; shift += 8) {
    LONG start[257] = {};
    for (const Due_Entry& e : entries) ++start[((e.key >> shift) & 0xFF) + 1];
    for (int digit = 1; digit <= 256; ++digit) start[digit] += start[digit - 1];
    for (const Due_Entry& e : entries) spare[start[(e.key >> shift) & 0xFF]++] = e;
    entries.swap(spare);
  }
}

}  // namespace

LONG Day_Number(voc_date date) {
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1) return -1;
  const bool leap = Leap_Year(date.year);
  if (date.day > kMonthDays[date.month] + (date.month == 2 && leap ? 1 : 0)) return -1;
  const LONG years = date.year - 1;  // whole years before it
  return years * 365 + years / 4 - years / 100 + years / 400 + kDaysBefore[date.month] +
         (date.month > 2 && leap ? 1 : 0) + date.day - 1;
}

due_stats Count_Due(const vocrecord* first, LONG count, voc_date today, const Due_Options& o) {
  due_stats s{};
  const Rule rule(today, o);
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const SHORT stage = Counted_Stage(*r);
    if (Due_Day(*r, stage, rule) != kNotDue) ++s.per_stage[stage];
  }
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) s.total += s.per_stage[stage];
  return s;
}

LONG Init_Due_Array(const vocrecord* first, LONG count, voc_date today, const Due_Options& o, LONG* positions,
                    LONG max, due_stats* stats) {
  const Rule rule(today, o);
  due_stats s{};
  std::vector<Due_Entry> due;
  due.reserve(static_cast<std::size_t>(std::max<LONG>(count, 0)));
  LONG earliest = rule.today;
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const SHORT stage = Counted_Stage(*r);
    const LONG day = Due_Day(*r, stage, rule);
    if (day == kNotDue) continue;
    ++s.per_stage[stage];
    due.push_back({day, position});
    earliest = std::min(earliest, day);
  }
  s.total = static_cast<LONG>(due.size());
  if (stats != nullptr) *stats = s;

  for (Due_Entry& e : due) e.key -= earliest;
  std::vector<Due_Entry> spare(due.size());
  Sort_By_Key(due, spare, rule.today - earliest);
  const LONG taken = std::min(s.total, max);
  for (LONG i = 0; i < taken; ++i) positions[i] = due[static_cast<std::size_t>(i)].position;
  return s.total;
}
