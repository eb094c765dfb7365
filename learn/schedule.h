// The schedule of the learning stages ("Fällige Vokabeln"): which entries
// are due today, worked out from the stage and the date of the last query
// that every record holds. Plain C++ over the record list, without any
// window; nothing of it is stored in the file.
//
// The rule, for the options o (settings/options.h):
//  - An entry whose last query is 1.1.1 was never asked: it is due exactly
//    when o.nie_abgefragte is 1.
//  - An entry whose last query is no valid date (day, month, year >= 1 of
//    the Gregorian calendar, a hand-edited file) is due.
//  - Any other entry of stage n (a stage outside 1 to 10 counts as 1) is due
//    when its last query lies at least o.intervall[n - 1] days before today;
//    days are counted as calendar days.
//  - The order of asking: the earliest due day first (the day of the last
//    query plus the interval); never asked entries and those with an invalid
//    date are due today. Entries due on the same day keep their list order.
#pragma once

#include "pm/base/os2def.h"
#include "settings/options.h"
#include "store/dbank.h"

// The number of the day in the Gregorian calendar counted from 1.1.1 (which
// is day 0); -1 when the date is none (day, month or year 0, day 31 in a
// month of 30 days, 29.2. outside a leap year, a month after 12).
LONG Day_Number(voc_date date);

// The due entries, by the stage they count at.
struct due_stats {
  LONG per_stage[LS_LAST + 1];  // due entries of stage 1 to 10 at [1] to [10]; [0] unused
  LONG total;                   // every due entry
};

// The due entries among the count entries from first on (following next),
// with today as the day of the run. count 0 gives all zeros and first is not
// read.
due_stats Count_Due(const vocrecord* first, LONG count, voc_date today, const Due_Options& o);

// Writes the list positions (1 = first) of the due entries into positions
// in the order of asking, at most max of them, and gives the number of due
// entries there are (also when more than max). With stats, the counts of
// Count_Due go there too, from the same pass over the list.
LONG Init_Due_Array(const vocrecord* first, LONG count, voc_date today, const Due_Options& o, LONG* positions, LONG max,
                    due_stats* stats = nullptr);
