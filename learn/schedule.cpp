#include "learn/schedule.h"

#include <algorithm>
#include <vector>

// Counting and ordering run over the whole list whenever the dialog opens,
// an interval changes or a drill starts, so the work for one entry is kept
// small: how many days lie between its last query and today comes from a
// small table of the months met so far, which also knows each month's
// length, and the order is a counting sort on the days an entry is overdue.

namespace {

constexpr bool Leap_Year(LONG year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days of each month outside a leap year, and the days of the year before
// its first day ([0] unused).
constexpr LONG kMonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr LONG kDaysBefore[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// The days of a month of a year; 0 for a month or year that is none.
LONG Month_Length(USHORT month, USHORT year) {
  if (year < 1 || month < 1 || month > 12) return 0;
  return kMonthDays[month] + (month == 2 && Leap_Year(year) ? 1 : 0);
}

// The day number of the first of a month that is one.
LONG First_Of(USHORT month, USHORT year) {
  const LONG years = year - 1;  // whole years before it
  return years * 365 + years / 4 - years / 100 + years / 400 + kDaysBefore[month] +
         (month > 2 && Leap_Year(year) ? 1 : 0);
}

// The months met in one pass over the list, each with the days from its
// first day to today and its length: the dates of a list gather in a few months, so
// most entries find theirs here. The months of four years in a row have
// slots of their own: a quarter of the table each, where from the year 512
// on they sit at places 2 to 16, so that January of year 1, where the never
// asked entries are, keeps place 1 of its quarter to itself.
class Months {
 public:
  struct Month {
    ULONG key;        // year << 16 | month
    LONG age;         // today's day number less that of the day before the first
    ULONG length;     // 0 for a month or year that is none
    ULONG never_day;  // 1 in January of year 1 (1.1.1 is never asked), else no day at all
  };
  // Every slot starts as month 0 of year 0, which is none.
  explicit Months(LONG today) : today_(today) {
    for (Month& m : slots_) m = {0, 0, 0, kNoDay};
  }
  const Month& Of(ULONG key) {
    Month& m = slots_[(key + (key >> 12) + (key >> 25)) % 64];  // month + 16 * year + year / 512
    if (m.key != key) Fill(m, key);
    return m;
  }

 private:
  void Fill(Month& m, ULONG key) const {
    const auto month = static_cast<USHORT>(key & 0xFFFF);
    const auto year = static_cast<USHORT>(key >> 16);
    const LONG length = Month_Length(month, year);
    m = {key, length > 0 ? today_ - (First_Of(month, year) - 1) : 0, static_cast<ULONG>(length),
         month == 1 && year == 1 ? 1u : kNoDay};
  }
  static constexpr ULONG kNoDay = 0x10000;  // beyond every day a record can hold
  LONG today_;
  Month slots_[64];
};

// The rule for one pass: the interval of each stage, and the months met.
class Rule {
 public:
  Rule(voc_date today, const Due_Options& o)
      : never_asked_(o.nie_abgefragte != 0 ? 0 : -1), months_(Day_Number(today)) {
    for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) interval_[stage] = o.intervall[stage - LS_FIRST];
  }

  // The stage the entry counts at (its own, 1 for one outside 1 to 10) and
  // the days since it became due: 0 for one due today, below 0 for one not
  // due yet; an entry is due at 0 days and more.
  struct Verdict {
    SHORT stage;
    LONG overdue;
  };
  // Every entry of a pass comes through here, so it is kept to a few
  // instructions: one look-up of its month, which also tells a never asked
  // entry, and no division.
  Verdict Judge(const vocrecord& r) const {
    const SHORT stage = r.ls >= LS_FIRST && r.ls <= LS_LAST ? r.ls : LS_FIRST;
    const voc_date last = r.last_repeat;
    const Months::Month& month = months_.Of(static_cast<ULONG>(last.year) << 16 | last.month);
    const bool never = last.day == month.never_day;
    // A date that is none (a day 0 wraps round) is due today, a never asked
    // entry today or not at all.
    const bool dated = static_cast<ULONG>(last.day - 1) < month.length;
    const LONG undated = never ? never_asked_ : 0;
    const LONG late = month.age - last.day - interval_[stage];
    return {stage, (dated & !never) ? late : undated};
  }

 private:
  LONG interval_[LS_LAST + 1] = {};
  LONG never_asked_;  // the overdue days of a never asked entry: 0 when it is due, else -1
  mutable Months months_;
};

struct Due_Entry {
  LONG overdue;  // days since the entry became due
  LONG position;
};

// Entries due for fewer days than this are ordered by counting them day by
// day; those due longer (years of rest, dates typed in by hand) are sorted
// apart, ahead of them.
constexpr LONG kNear = 1024;

// Sorts the entries by overdue days, most first, stably: one byte of the
// days at a time from the lowest (a radix sort, linear in the number of
// entries).
void Sort_Far(std::vector<Due_Entry>& entries) {
  LONG most = 0;
  for (const Due_Entry& e : entries) most = std::max(most, e.overdue);
  for (Due_Entry& e : entries) e.overdue = most - e.overdue;  // ascending now
  std::vector<Due_Entry> spare(entries.size());
  for (int shift = 0; shift < 32 && (most >> shift) != 0; shift += 8) {
    LONG start[257] = {};
    for (const Due_Entry& e : entries) ++start[((e.overdue >> shift) & 0xFF) + 1];
    for (int digit = 1; digit <= 256; ++digit) start[digit] += start[digit - 1];
    for (const Due_Entry& e : entries) spare[start[(e.overdue >> shift) & 0xFF]++] = e;
    entries.swap(spare);
  }
}

// The counts of each stage, and their total.
due_stats Stats_Of(const LONG (&per_stage)[LS_LAST + 1]) {
  due_stats s{};
  for (int stage = LS_FIRST; stage <= LS_LAST; ++stage) {
    s.per_stage[stage] = per_stage[stage];
    s.total += per_stage[stage];
  }
  return s;
}

}  // namespace

LONG Day_Number(voc_date date) {
  const LONG length = Month_Length(date.month, date.year);
  return date.day >= 1 && date.day <= length ? First_Of(date.month, date.year) + date.day - 1 : -1;
}

due_stats Count_Due(const vocrecord* first, LONG count, voc_date today, const Due_Options& o) {
  Rule rule(today, o);
  LONG per_stage[LS_LAST + 1] = {};
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const Rule::Verdict v = rule.Judge(*r);
    per_stage[v.stage] += v.overdue >= 0;
  }
  return Stats_Of(per_stage);
}

LONG Init_Due_Array(const vocrecord* first, LONG count, voc_date today, const Due_Options& o, LONG* positions, LONG max,
                    due_stats* stats) {
  Rule rule(today, o);
  // The due entries in list order (and room for one more); the list holds
  // at most VOC_MAX.
  Due_Entry in_place[VOC_MAX + 1];
  std::vector<Due_Entry> more;
  Due_Entry* due = in_place;
  if (count > VOC_MAX) {
    more.resize(static_cast<std::size_t>(count) + 1);
    due = more.data();
  }
  LONG per_stage[LS_LAST + 1] = {};
  // The entries for each number of days overdue below kNear; at [kNear]
  // those due longer together with those not due (below 0, turned round).
  LONG per_day[kNear + 1] = {};
  LONG n = 0;
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const Rule::Verdict v = rule.Judge(*r);
    const bool is_due = v.overdue >= 0;
    // Written for every entry, kept for the due ones.
    due[n] = {v.overdue, position};
    n += is_due;
    per_stage[v.stage] += is_due;
    ++per_day[std::min(static_cast<ULONG>(v.overdue), static_cast<ULONG>(kNear))];
  }
  if (stats != nullptr) *stats = Stats_Of(per_stage);

  // Those due longest first: after the far ones, each number of days from
  // the most down to 0 takes its slots, and its entries fill them in list
  // order.
  const LONG far = per_day[kNear] - (count - n);
  LONG next = far;
  for (LONG days = kNear - 1; days >= 0; --days) {
    const LONG entries = per_day[days];
    per_day[days] = next;
    next += entries;
  }
  if (far == 0 && n <= max) {
    // The common case, every entry due for less than kNear days and room
    // for all: nothing to look at but the day.
    for (LONG i = 0; i < n; ++i) positions[per_day[due[i].overdue]++] = due[i].position;
    return n;
  }
  std::vector<Due_Entry> far_ones;
  for (LONG i = 0; i < n; ++i) {
    if (due[i].overdue >= kNear) {
      far_ones.push_back(due[i]);
      continue;
    }
    const LONG slot = per_day[due[i].overdue]++;
    if (slot < max) positions[slot] = due[i].position;
  }
  if (far > 0) {
    Sort_Far(far_ones);
    for (LONG slot = 0; slot < far && slot < max; ++slot)
      positions[slot] = far_ones[static_cast<std::size_t>(slot)].position;
  }
  return n;
}
