// The options records of the query, mark and print dialogs, the stored
// options and their profile LEXITO.INI in the current directory.
//
// Each dialog copies its member of lexitorium_options whole into its working
// copy when it opens, and copies the working copy whole back when its main
// action runs with "Optionen sichern" ticked. The profile receives the stored
// options only through Write_Options.
#pragma once

#include <cstddef>

#include "pm/base/os2def.h"
#include "store/dbank.h"

// The date modes of Query_Options::status: which date of an entry must lie
// within datum_von to datum_bis for the drill to take it.
constexpr USHORT QO_WHOLE_FILE = 0;  // none: the whole file
constexpr USHORT QO_ENTRY_DATE = 1;  // the entry date
constexpr USHORT QO_LAST_QUERY = 2;  // the date of the last query
// The numbers of questions a drill may be asked to take.
constexpr USHORT QO_COUNT_MIN = 1;
constexpr USHORT QO_COUNT_MAX = 99;

struct Query_Options {
  USHORT LS1, LS2, LS3, LS4, LS5, LS6, LS7, LS8, LS9, LS10;  // 1 = this stage may be asked
  USHORT status;                                             // date mode QO_*
  voc_date datum_von;                                        // first day of the date range, included
  voc_date datum_bis;                                        // last day of the date range, included
  USHORT anz_abfragen;                                       // number of questions
};

struct Tag_Options {
  USHORT tag_LS;         // stage range condition on
  USHORT tag_new_voc;    // never-asked condition on
  USHORT tag_date;       // date range condition on
  USHORT tag_entrydate;  // the date range applies to the entry date
  USHORT tag_lastdate;   // the date range applies to the date of the last query
  USHORT LS_from;
  USHORT LS_to;
  voc_date date_from;
  voc_date date_to;
};

constexpr std::size_t PO_NAME_SIZE = 45;  // font, device, papersize, NUL included
constexpr std::size_t PO_SORT_SIZE = 40;  // sortier_folge, NUL included

struct Print_Options {
  SHORT count_copies;
  char font[PO_NAME_SIZE];           // kept in the profile only
  char device[PO_NAME_SIZE];         // print queue name
  char papersize[PO_NAME_SIZE];      // kept in the profile only
  char sortier_folge[PO_SORT_SIZE];  // the name of one of VOC_SORT_ORDERS (store/dbank.h)
  // The print queue of the job, as a number that the print code gives its
  // own meaning (an index into its queue list), never an address: a value
  // read from the profile is kept and written back but never followed.
  ULONG pspool;
  ULONG hwnd_wait;  // a window handle value; only kept in the profile
};

// The options of "Fällige Vokabeln" (dialog 2400): the interval in days of
// each learning stage, after which an entry of that stage is due again, and
// how the drill on the due entries runs. They are kept in LEXITO.INI under
// an application of their own, beside the designed ones; a missing, damaged
// or out-of-range value takes its default without a message.
constexpr USHORT DUE_INTERVAL_MIN = 1;
constexpr USHORT DUE_INTERVAL_MAX = 9999;
constexpr USHORT DUE_COUNT_MIN = 1;
constexpr USHORT DUE_COUNT_MAX = 300;  // the slots a drill looks at
constexpr USHORT DUE_COUNT_DEFAULT = 50;

struct Due_Options {
  USHORT intervall[LS_COUNT];  // days of stage 1 to 10, DUE_INTERVAL_MIN to DUE_INTERVAL_MAX
  USHORT nie_abgefragte;       // 1 = the never asked entries are due ("Nie abgefragte einbeziehen")
  USHORT richtung;             // the drill's direction: 0 German-foreign, 1 foreign-German
  USHORT anz_abfragen;         // most questions, DUE_COUNT_MIN to DUE_COUNT_MAX
};

// The defaults: the intervals 1, 2, 4 ... 512 days, the never asked entries
// included, German to foreign language, at most 50 questions.
constexpr Due_Options DUE_DEFAULT_OPTIONS = {{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}, 1, 0, DUE_COUNT_DEFAULT};

// The options of "Karteikarten" and "Auswahlabfrage", one record each, as
// their choosing dialog shows them: the direction, which entries are asked
// (the due ones, all, or those of a range of stages), whether in random
// order, and how many at most. Kept in LEXITO.INI under an application of
// their own each, like the options of "Fällige Vokabeln".
constexpr USHORT DECK_DUE = 0;
constexpr USHORT DECK_ALL = 1;
constexpr USHORT DECK_STAGES = 2;
constexpr USHORT DECK_COUNT_MIN = 1;
constexpr USHORT DECK_COUNT_MAX = 300;
constexpr USHORT DECK_COUNT_DEFAULT = 50;

struct Deck_Options {
  USHORT richtung;    // 0 German-foreign, 1 foreign-German
  USHORT welche;      // DECK_DUE, DECK_ALL or DECK_STAGES
  USHORT von, bis;    // the range of stages, LS_FIRST to LS_LAST
  USHORT zufall;      // 1 = "Zufällige Reihenfolge"
  USHORT hoechstens;  // most questions, DECK_COUNT_MIN to DECK_COUNT_MAX
};

// The defaults: German to foreign language, the due entries, stages 1 to
// 10, in their order, at most 50.
constexpr Deck_Options DECK_DEFAULT_OPTIONS = {0, DECK_DUE, LS_FIRST, LS_LAST, 0, DECK_COUNT_DEFAULT};

struct LEXITORIUM_OPTIONS {
  Query_Options qo;
  Tag_Options to;
  Print_Options po;
};

extern LEXITORIUM_OPTIONS lexitorium_options;  // the stored options
extern Query_Options query_options;            // working copies of the dialogs
extern Tag_Options tag_options;
extern Print_Options print_options;
// The stored options of "Fällige Vokabeln": the dialog shows them when it
// opens and stores what it shows when "~Beginnen" starts a drill. The
// defaults until the profile is read.
extern Due_Options due_options;
// The stored options of "Karteikarten" and of "Auswahlabfrage": shown when
// the choosing dialog opens, stored when "~Beginnen" starts.
extern Deck_Options card_options;
extern Deck_Options choice_options;

// Read_Options results.
constexpr LONG OPTIONS_READ = 0;
constexpr LONG OPTIONS_NO_PROFILE = 1;
constexpr LONG OPTIONS_UNREADABLE = 2;

// Reads LEXITO.INI into lexitorium_options. owner owns the error boxes.
//  0: read. A number key that cannot be read leaves its field 0 and shows
//     "LEXITO.INI: KEY konnte nicht gelesen werden!"; a missing text key
//     takes its fallback ("Courier", "LPT1", "A4", "Alphabetisch " 0x18)
//     silently; a longer text is cut to its field.
//     The options of "Fällige Vokabeln" are read into due_options, those
//     of "Karteikarten" and "Auswahlabfrage" into card_options and
//     choice_options; each value that is missing, damaged or out of range
//     takes its default silently.
//  1: there is no profile file (or it cannot be opened for reading); the
//     records are untouched.
//  2: the file exists but not one of its keys can be read (it cannot be
//     opened as a profile, or it is empty, junk, or too large). The records
//     then hold the defaults and no box is shown: the caller says so and
//     writes the profile anew with Write_Options.
LONG Read_Options(ULONG owner);

// Writes lexitorium_options, due_options, card_options and choice_options
// to LEXITO.INI, creating it if needed; 0. When the profile cannot be opened
// or its file cannot be written, the old file stays as it was, the error box
// is shown and the result is 1.
LONG Write_Options(ULONG owner);

// Sets lexitorium_options, due_options, card_options and choice_options to
// the built-in defaults.
void Load_Std_Options();
