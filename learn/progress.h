// The figures of the learning progress ("Lernstand"), worked out afresh from
// the records of the list as they stand; nothing of them is stored. Plain
// C++ over the record list, without any window.
#pragma once

#include "pm/base/os2def.h"
#include "store/dbank.h"

// How many of the most missed entries are listed.
constexpr int PROGRESS_MISSED_MAX = 20;

struct progress_stats {
  LONG per_stage[LS_LAST + 1];  // entries of stage 1 to 10 at [1] to [10]; [0] unused
  LONG entries;                 // every entry of the list
  LONG outside;                 // of them, those whose stage is outside 1 to 10 (in no bar)
  LONG never_asked;             // last query 1.1.1
  LONG asked_today;             // last query on the given day
  // The entries with the most wrong answers, at most twenty, most first;
  // among as many wrong answers the lower share of right answers first,
  // then list order. Entries without a wrong answer are not among them.
  int missed_count;
  const vocrecord* missed[PROGRESS_MISSED_MAX];
};

// The figures of the count entries from first on (following next), with
// today as the day whose queries count as today's. count 0 gives all zeros
// and first is not read.
progress_stats Count_Progress(const vocrecord* first, LONG count, voc_date today);

// Right answers as a share of all answers of the entry, compared exactly:
// true when a's share is lower than b's. A counter below 0 (typed in by
// hand) counts as 0; an entry without answers has the share 0.
bool Lower_Right_Share(const vocrecord* a, const vocrecord* b);
