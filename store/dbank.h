// The vocabulary record, the record list with its tail sentinel, the record
// pool, and the sorts and searches over the list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "pm/base/dosmem.h"
#include "pm/base/dostime.h"
#include "pm/base/os2def.h"

struct voc_date {
  USHORT day;
  USHORT month;
  USHORT year;
};

constexpr std::size_t VOC_TEXT = 40;  // bytes of a text field, NUL included

struct vocrecord {
  char fremd_vok_1[VOC_TEXT];  // first foreign form: duplicates, alphabet, lists
  char fremd_vok_2[VOC_TEXT];
  char trans_1[VOC_TEXT];  // German meanings
  char trans_2[VOC_TEXT];
  char trans_3[VOC_TEXT];
  char trans_4[VOC_TEXT];
  voc_date input;        // entry date
  SHORT ls;              // learning stage 1..10
  LONG repeat;           // times asked
  LONG repeat_false;     // times answered wrongly
  LONG repeat_true;      // times answered rightly
  voc_date last_repeat;  // last asked; 1.1.1 = never
  USHORT status;         // flag word, kept as read
  vocrecord* next;
};

// Everything up to the link has the layout of a record in the file.
static_assert(offsetof(vocrecord, input) == 240);
static_assert(offsetof(vocrecord, ls) == 246);
static_assert(offsetof(vocrecord, repeat) == 248);
static_assert(offsetof(vocrecord, repeat_true) == 256);
static_assert(offsetof(vocrecord, last_repeat) == 260);
static_assert(offsetof(vocrecord, status) == 266);
constexpr std::size_t VOC_FILE_RECORD = 272;  // record size in the file
constexpr std::size_t VOC_LINK_OFFSET = 268;  // the link slot in the file

// ---- What the numbers of an entry mean ---------------------------------------
// The learning stages run from 1 to 10; a new entry starts at 1, a right
// answer moves it up one stage, at most to the last.
constexpr SHORT LS_FIRST = 1;
constexpr SHORT LS_LAST = 10;
constexpr int LS_COUNT = LS_LAST - LS_FIRST + 1;
// The date of the last query of an entry that was never asked.
constexpr voc_date NEVER_ASKED = {1, 1, 1};
// The flag word of every entry the program adds.
constexpr USHORT STATUS_NEW_ENTRY = 22;

// The day of a date and time, as an entry keeps it.
constexpr voc_date Day_Of(const DATETIME& d) { return {d.day, d.month, d.year}; }

constexpr bool Same_Day(voc_date a, voc_date b) { return a.day == b.day && a.month == b.month && a.year == b.year; }
constexpr bool Never_Asked(const vocrecord& r) { return Same_Day(r.last_repeat, NEVER_ASKED); }
// A text of an entry: up to its NUL, and never past the 39 characters a
// text holds (a file may leave out the NUL).
inline std::string_view Entry_Text(const char* field) { return {field, strnlen(field, VOC_TEXT - 1)}; }

// ---- The list ------------------------------------------------------------
extern vocrecord* head;      // entry at position 1
extern vocrecord* schluss;   // tail sentinel, linked to itself
extern vocrecord* z;         // entry at position voc_index (append cursor)
extern vocrecord* x;         // block appended last by Create_Record
extern LONG voc_index;       // number of entries; 0 = no list
extern LONG voc_position;    // position read by Get_Pointer
extern vocrecord* Position;  // record found by the last Get_Pointer
extern PVOID Memory;         // base of the record pool

constexpr LONG VOC_MAX = 3000;  // most entries a list holds

// The six texts of an entry in the order of the record: fremd_vok_1,
// fremd_vok_2, trans_1 to trans_4.
using VocTexts = std::array<std::string_view, 6>;

// Appends a new entry behind the last one as the program adds every entry:
// the record cleared, the six texts (each cut to the 39 characters a field
// holds), the entry date input, the learning stage ls, no answers, never
// asked, status STATUS_NEW_ENTRY. The new entry is z; nullptr when the list
// is full or the pool has no block for it (nothing changes then).
vocrecord* Append_Entry(const VocTexts& texts, voc_date input, SHORT ls);

// Create_Record modes.
constexpr USHORT NEW_LIST = 11;
constexpr USHORT APPEND = 12;

// Mode 11 starts a new list with one fresh entry, mode 12 appends one behind
// z. 0 when linked in, 1 when the pool has no block for it (nothing changes).
// Other modes do nothing and give 0. The caller fills the new record (z).
LONG Create_Record(USHORT mode);
// Unlinks and releases the entry at position index (1..voc_index).
LONG Delete_Record(SHORT index);
// Record at position voc_position (head for <= 1, the sentinel past the end).
vocrecord* Get_Pointer();
// Record at position voc_index, stored in z.
vocrecord* Get_z();
// The sentinel, stored in schluss.
vocrecord* Get_schluss();

// The record pool: reserves and prepares it (0); 1 when the region cannot be
// had, 2 when it cannot be prepared (there is no pool then either).
// Release_Pool discards every record at once.
LONG Reserve_Pool();
void Release_Pool();

// Block sizes taken from the pool.
constexpr ULONG RECORD_BLOCK = 400;
constexpr ULONG SCRATCH_BLOCK = 200;
constexpr ULONG SCRATCH_BLOCKS = 4;  // scratch blocks that may be out at once
constexpr ULONG POOL_SIZE = SUBALLOC_OVERHEAD + (VOC_MAX + 1) * RECORD_BLOCK + SCRATCH_BLOCKS * SCRATCH_BLOCK;

// ---- Sorting and searching -------------------------------------------------
// The five orders of the whole list: the list editor's sort buttons and the
// print dialog's sort orders.
enum class VocOrder { Alphabet, Stage, EntryDate, LastQuery, Knowledge };

// Their names, as the print dialog offers them and the profile keeps them: a
// word, a blank and the arrow 0x18 (ascending) or 0x19 (descending).
inline constexpr char SORT_AL[] = "Alphabetisch \x18";
inline constexpr char SORT_LS[] = "Lernstatus \x18";
inline constexpr char SORT_ED[] = "Eingabedatum \x19";
inline constexpr char SORT_LD[] = "Letzte Abfrage \x18";
inline constexpr char SORT_WI[] = "Wissensstand \x18";

struct VocSortOrder {
  VocOrder order;
  const char* name;  // one of the names above
  vocrecord* (*sort)(vocrecord*);
};
// In the order the print dialog offers them.
extern const VocSortOrder VOC_SORT_ORDERS[5];

// The order of that name; nullptr when the name is none of them.
const VocSortOrder* Find_Sort_Order(const char* name);

// Sorts the whole list (from head up to the sentinel) in that order; the
// sorted order is the list's order from then on, and z is on its last entry.
// An empty list stays as it is.
void Sort_Voc_List(VocOrder order);

// Each sort takes the first record of a list ending at schluss and gives the
// first record of the same records, stably sorted and relinked.
vocrecord* mergesort_ls(vocrecord* c);  // learning stage, ascending
vocrecord* mergesort_al(vocrecord* c);  // first foreign form, case-folded
vocrecord* mergesort_wi(vocrecord* c);  // knowledge, ascending
vocrecord* mergesort_ed(vocrecord* c);  // entry date, newest first
vocrecord* mergesort_ld(vocrecord* c);  // last query, longest unasked first
vocrecord* merge_ls(vocrecord* a, vocrecord* b);
vocrecord* merge_al(vocrecord* a, vocrecord* b);
vocrecord* merge_wi(vocrecord* a, vocrecord* b);
vocrecord* merge_ed(vocrecord* a, vocrecord* b);
vocrecord* merge_ld(vocrecord* a, vocrecord* b);

// Knowledge in percent: repeat_true * 100 / repeat, 0 when never asked.
long long knowledge(const vocrecord* r);

// -1, 0 or 1 as datum1 is earlier than, the same day as, or later than datum2.
int comp_datum(voc_date datum1, voc_date datum2);

// Compares with A-Z folded to a-z; every other byte by its unsigned value.
int strcmpi(const char* s1, const char* s2);

// First place of s2 in s1 (plain bytes), or nullptr.
const char* search_string(const char* s1, const char* s2);

// 0 when an entry's fremd_vok_1 equals zu_suchen by strcmpi, else 1.
LONG SearchDoubleVoc(const char* zu_suchen);
