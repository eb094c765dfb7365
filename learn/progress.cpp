#include "learn/progress.h"

namespace {

unsigned long long Not_Below_Zero(LONG counter) { return counter > 0 ? static_cast<unsigned long long>(counter) : 0; }

struct Candidate {
  const vocrecord* record;
  LONG position;  // in the list, for the last tie
};

// Most wrong answers first, then the lower share of right answers, then
// list order.
bool Missed_Before(const Candidate& a, const Candidate& b) {
  if (a.record->repeat_false != b.record->repeat_false) return a.record->repeat_false > b.record->repeat_false;
  if (Lower_Right_Share(a.record, b.record)) return true;
  if (Lower_Right_Share(b.record, a.record)) return false;
  return a.position < b.position;
}

}  // namespace

bool Lower_Right_Share(const vocrecord* a, const vocrecord* b) {
  // right / (right + wrong), compared as ra * (rb + wb) < rb * (ra + wa):
  // each factor is below 2^32, so the products fit in 64 bits unsigned.
  const unsigned long long ra = Not_Below_Zero(a->repeat_true), wa = Not_Below_Zero(a->repeat_false);
  const unsigned long long rb = Not_Below_Zero(b->repeat_true), wb = Not_Below_Zero(b->repeat_false);
  const unsigned long long all_a = ra + wa, all_b = rb + wb;
  if (all_b == 0 || rb == 0) return false;  // b's share is 0: nothing is lower
  if (all_a == 0) return true;              // a's share is 0, b's is not
  return ra * all_b < rb * all_a;
}

progress_stats Count_Progress(const vocrecord* first, LONG count, voc_date today) {
  progress_stats s{};
  // The most missed so far, in their order: a new one goes in where it
  // belongs, and the last drops out once there are twenty.
  Candidate top[PROGRESS_MISSED_MAX];
  int listed = 0;
  const vocrecord* r = first;
  for (LONG position = 1; position <= count; ++position, r = r->next) {
    ++s.entries;
    if (r->ls >= LS_FIRST && r->ls <= LS_LAST)
      ++s.per_stage[r->ls];
    else
      ++s.outside;
    if (Never_Asked(*r)) ++s.never_asked;
    if (Same_Day(r->last_repeat, today)) ++s.asked_today;
    if (r->repeat_false <= 0) continue;
    const Candidate c{r, position};
    if (listed == PROGRESS_MISSED_MAX && !Missed_Before(c, top[listed - 1])) continue;
    int at = listed < PROGRESS_MISSED_MAX ? listed++ : listed - 1;
    for (; at > 0 && Missed_Before(c, top[at - 1]); --at) top[at] = top[at - 1];
    top[at] = c;
  }
  s.missed_count = listed;
  for (int i = 0; i < listed; ++i) s.missed[i] = top[i].record;
  return s;
}
