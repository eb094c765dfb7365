// What flash cards ("Karteikarten") and the choice of four ("Auswahlabfrage")
// ask: the entries chosen by their options, and the answers offered for an
// entry. Plain C++ over the record list, without any window.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "pm/base/os2def.h"
#include "settings/options.h"
#include "store/dbank.h"

// The random source of the order and of the choices: seeded from the clock
// when the program starts; tests seed it themselves.
extern std::mt19937 deck_random;

// The entries the options choose from the count entries from first on, as
// list positions (1 = first) in the order of asking, at most o.hoechstens:
// - DECK_DUE: the entries due today by the rule and the options of
//   "Fällige Vokabeln" (learn/schedule.h), most overdue first;
// - DECK_ALL: every entry in list order;
// - DECK_STAGES: the entries of stages o.von to o.bis in list order, an
//   entry of a stage outside 1 to 10 counting as stage 1.
// With o.zufall the entries chosen come in random order.
std::vector<LONG> Choose_Deck(const vocrecord* first, LONG count, const Deck_Options& o, voc_date today,
                              const Due_Options& due, std::mt19937& random);

// The answer of an entry in a choice of four: its first foreign form when
// the question is German (direction 0), else its first German meaning.
std::string Choice_Answer(const vocrecord& r, USHORT direction);

// Whether two answers are the same: equal after blanks at both ends are
// dropped, A to Z matching a to z as the drill compares.
bool Same_Answer(const std::string& a, const std::string& b);

// The answers offered in a choice of four, drawn from the entries of a
// file (pointers to all of them, in any order): the asked entry's own
// answer and up to three answers of other entries that differ from it and
// from each other, drawn at random from the whole file, all in random
// places. Fewer than four when the file has fewer different answers; an
// empty answer is never offered in place of another.
// right is set to the place of the entry's own answer.
std::vector<std::string> Choices_For(const vocrecord& asked, const std::vector<const vocrecord*>& file,
                                     USHORT direction, std::mt19937& random, std::size_t* right);

// Whether the file has at least two different answers (not empty) in that
// direction, as a choice of four needs.
bool Has_Two_Answers(const std::vector<const vocrecord*>& file, USHORT direction);
