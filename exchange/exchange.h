// The files for other vocabulary programs ("Für andere Programme
// exportieren"), both UTF-8 without byte order mark, lines ending in LF, the
// entries in list order:
// - a table with tabs, as flash-card programs read it: the header lines
//   "#separator:tab", "#html:false" and "#columns:" with the column names,
//   then per entry the foreign form, the German meaning, meanings 2 to 4,
//   the second foreign form and the learning stage. A tab, CR or LF in a text
//   is written as a blank; a text that begins with a quote or "#" or with or
//   before a blank is quoted ("" for a quote in it), so that it reads back as
//   it is;
// - KVTML 2.0: the identifiers "Fremdsprache" (id 0) and "Deutsch" (id 1,
//   locale "de"), one entry per record with the second form and meanings 2
//   to 4 (up to the last that is not empty) as further translations of their
//   identifiers ahead of the foreign form and the German meaning, which come
//   last since the KDE trainers keep the last translation of an identifier
//   as the entry's word, and the learning state
//   as the grade of its foreign form: stage - 1, right + wrong answers as
//   count, wrong ones as errorcount, the last query as date. An entry never
//   asked has no date in its grade, and none at all at stage 1. Control
//   characters, which XML cannot hold, are written as blanks.
// The import (exchange/import.h) reads both back.
#pragma once

#include <string>

// The column names of the table, in German.
inline constexpr const char* EXCHANGE_COLUMNS[] = {"Fremdsprache", "Deutsch",     "Bedeutung 2", "Bedeutung 3",
                                                   "Bedeutung 4",  "Zweite Form", "Lernstatus"};

// The whole text of each file for the list from head; title names the list
// in the KVTML file (program text).
std::string Exchange_Table_Text();
std::string Exchange_Kvtml_Text(const std::string& title);
