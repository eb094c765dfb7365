#include "learn/schedule.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

// The stage an entry counts at, and the days since it became due: 0 for one
// due today, below 0 for one not due yet.
struct Verdict {
  SHORT stage;
  LONG overdue;
};

Verdict Judge(const vocrecord& r, LONG today, const Due_Options& o) {
  const SHORT stage = r.ls >= LS_FIRST && r.ls <= LS_LAST ? r.ls : LS_FIRST;
  if (Never_Asked(r)) return {stage, o.nie_abgefragte != 0 ? 0 : -1};
  const LONG last = Day_Number(r.last_repeat);
  if (last < 0) return {stage, 0};  // no date at all: due today
  return {stage, today - last - o.intervall[stage - LS_FIRST]};
}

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
  using namespace std::chrono;
  // The calendar repeats every 400 years; years beyond what std::chrono
  // holds are taken back by whole cycles.
  constexpr int kCycleYears = 400;
  constexpr LONG kCycleDays = 146097;
  const int cycles = date.year > 32000 ? (date.year - 32000 + kCycleYears - 1) / kCycleYears : 0;
  const year_month_day ymd{year{date.year - cycles * kCycleYears}, month{date.month}, day{date.day}};
  if (date.year < 1 || !ymd.ok()) return -1;
  return static_cast<LONG>((sys_days{ymd} - sys_days{year{1} / January / 1}).count()) + cycles * kCycleDays;
}

due_stats Count_Due(const vocrecord* first, LONG count, voc_date today, const Due_Options& o) {
  const LONG day = Day_Number(today);
  LONG per_stage[LS_LAST + 1] = {};
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const Verdict v = Judge(*r, day, o);
    per_stage[v.stage] += v.overdue >= 0;
  }
  return Stats_Of(per_stage);
}

LONG Init_Due_Array(const vocrecord* first, LONG count, voc_date today, const Due_Options& o, LONG* positions, LONG max,
                    due_stats* stats) {
  const LONG day = Day_Number(today);
  struct Due_Entry {
    LONG overdue, position;
  };
  std::vector<Due_Entry> due;
  LONG per_stage[LS_LAST + 1] = {};
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    const Verdict v = Judge(*r, day, o);
    if (v.overdue < 0) continue;
    due.push_back({v.overdue, position});
    ++per_stage[v.stage];
  }
  if (stats != nullptr) *stats = Stats_Of(per_stage);
  // The most overdue first; those due on the same day in list order.
  std::stable_sort(due.begin(), due.end(),
                   [](const Due_Entry& a, const Due_Entry& b) { return a.overdue > b.overdue; });
  const auto n = static_cast<LONG>(due.size());
  for (LONG i = 0; i < n && i < max; ++i) positions[i] = due[static_cast<std::size_t>(i)].position;
  return n;
}
