/*
 * Keeps the vocabulary as a singly linked list in a suballocated memory pool, and adds, deletes,
 * finds and sorts its records. Reserve_Pool must succeed before a record can be made, and
 * Release_Pool drops the whole list at once. The list runs from head to a sentinel that links to
 * itself, and voc_index counts the records without the sentinel. Sorting relinks the records in
 * place, so head and z are set anew afterwards.
 */
#include "store/dbank.h"

#include <algorithm>
#include <cstring>

#include "pm/base/cp850.h"
#include "pm/base/dosmem.h"
#include "ui/message.h"

vocrecord* head = nullptr;
// End mark of the list, the same record as sentinel while a list exists.
vocrecord* schluss = nullptr;
// Last record of the list, where append links the next one; the sentinel itself once the list has
// been emptied.
vocrecord* z = nullptr;
vocrecord* x = nullptr;
LONG voc_index = 0;
// Counts from 1, as does the index of Delete_Record.
LONG voc_position = 1;
vocrecord* Position = nullptr;
PVOID Memory = nullptr;

namespace {

// The sentinel of the current list. It is known by identity, never by a
// field value, since a user can type any date into an entry. It stays
// allocated while the list is empty and serves the next new list.
vocrecord* sentinel = nullptr;

vocrecord* take_block() {
  // Without a pool each request fails here, and the callers pass that on as a failed creation.
  if (Memory == nullptr) return nullptr;
  PVOID p = nullptr;
  if (DosSubAllocMem(Memory, &p, RECORD_BLOCK) != NO_ERROR) return nullptr;
  return static_cast<vocrecord*>(p);
}

void give_back(vocrecord* r) {
  if (DosSubFreeMem(Memory, r, RECORD_BLOCK) != NO_ERROR)
    DisplayMessage("Der Alloziierte Speicherplatz konnte nicht freigegeben werden!"_cp);
}

void init_sentinel(vocrecord* s) {
  std::memset(s, 0, sizeof *s);
  std::memcpy(s->fremd_vok_1, "zzzzzzzzzzzzzzzzzzzzzzzz", 25);
  s->input = {0, 0, 0};
  s->ls = 9999;
  s->repeat = 1;
  s->repeat_false = -1;
  s->repeat_true = 2;
  s->last_repeat = {99, 99, 9999};
  // The self-link lets a walk step past the end without meeting a null pointer; mergesort_by
  // relies on it.
  s->next = s;
}

LONG new_list() {
  vocrecord* first = take_block();
  if (first == nullptr) return 1;
  if (sentinel == nullptr) {
    sentinel = take_block();
    if (sentinel == nullptr) {
      // The first block is returned, so a failure leaves head, z and voc_index as they were.
      give_back(first);
      return 1;
    }
  }
  init_sentinel(sentinel);
  first->next = sentinel;
  head = first;
  schluss = sentinel;
  z = head;
  x = first;
  voc_index = 1;
  return 0;
}

LONG append() {
  vocrecord* r = take_block();
  if (r == nullptr) return 1;
  x = r;
  // The old last record must be linked before z moves on, and the new one then takes over the link
  // to the end mark.
  z->next = x;
  z = x;
  z->next = schluss;
  ++voc_index;
  return 0;
}

// Counts from 1: walk(3) follows two links. Both 0 and 1 give head, so on an emptied list Get_z
// yields the sentinel.
vocrecord* walk(LONG steps) {
  vocrecord* r = head;
  for (LONG i = 1; i < steps && r != nullptr; ++i) r = r->next;
  return r;
}

}  // namespace

LONG Create_Record(USHORT mode) {
  if (mode != NEW_LIST && mode != APPEND) return 0;
  if (voc_index >= VOC_MAX) return 1;  // the pool is sized for VOC_MAX entries
  // On an emptied list z is the sentinel, and append would overwrite its self-link, so an empty
  // list always starts afresh.
  if (mode == NEW_LIST || voc_index == 0) return new_list();
  return append();
}

vocrecord* Append_Entry(const VocTexts& texts, voc_date input, SHORT ls) {
  if (Create_Record(voc_index == 0 ? NEW_LIST : APPEND) != 0) return nullptr;
  // Every byte up to the link is set, so that nothing of an earlier record
  // in the same block reaches the file.
  std::memset(z, 0, offsetof(vocrecord, next));
  char* const fields[6] = {z->fremd_vok_1, z->fremd_vok_2, z->trans_1, z->trans_2, z->trans_3, z->trans_4};
  // Copying stops one byte short of the field, so the zero set above ends even a text that was
  // cut.
  for (std::size_t t = 0; t < texts.size(); ++t)
    std::memcpy(fields[t], texts[t].data(), std::min(texts[t].size(), VOC_TEXT - 1));
  z->input = input;
  z->ls = ls;
  z->last_repeat = NEVER_ASKED;
  z->status = STATUS_NEW_ENTRY;
  return z;
}

// An index outside 1 to voc_index deletes nothing and still returns 0. Deleting entry 3 of 3 finds
// entry 2, links it to the sentinel and makes it z.
LONG Delete_Record(SHORT index) {
  if (index < 1 || index > voc_index) return 0;
  vocrecord* gone;
  if (index == 1) {
    gone = head;
    head = head->next;
    if (--voc_index == 0) z = head;  // head is the sentinel now
  } else {
    vocrecord* pred = walk(index - 1);
    gone = pred->next;
    pred->next = gone->next;
    if (index == voc_index) z = pred;
    --voc_index;
  }
  give_back(gone);
  return 0;
}

vocrecord* Get_Pointer() {
  Position = walk(voc_position);
  return Position;
}

vocrecord* Get_z() {
  z = walk(voc_index);
  return z;
}

vocrecord* Get_schluss() {
  schluss = sentinel;
  return schluss;
}

// Returns 1 when there is no memory and 2 when the pool cannot be set up. Memory is set only after
// both steps succeed. The pages are not committed here; DOSSUB_SPARSE_OBJ leaves that to the
// suballocation.
LONG Reserve_Pool() {
  PVOID base = nullptr;
  if (DosAllocMem(&base, POOL_SIZE, PAG_READ | PAG_WRITE) != NO_ERROR) return 1;
  if (DosSubSetMem(base, DOSSUB_INIT | DOSSUB_SPARSE_OBJ, POOL_SIZE) != NO_ERROR) {
    DosFreeMem(base);
    return 2;
  }
  Memory = base;
  return 0;
}

void Release_Pool() {
  if (Memory != nullptr) {
    DosSubUnsetMem(Memory);
    DosFreeMem(Memory);
  }
  Memory = nullptr;
  // The sentinel lived in the pool as well. If its pointer were kept, new_list would reuse freed
  // memory.
  head = schluss = z = x = Position = sentinel = nullptr;
  voc_index = 0;
}

// ---- Sorting ---------------------------------------------------------------

namespace {

using NotAfter = bool (*)(const vocrecord*, const vocrecord*);
using Merge = vocrecord* (*)(vocrecord*, vocrecord*);

// Merges two sorted lists that end at schluss. The sentinel is the temporary
// head of the merged list and, by identity, comes after every record. Taking
// a on equality keeps the sort stable.
template <NotAfter not_after>
vocrecord* merge_by(vocrecord* a, vocrecord* b) {
  vocrecord* c = schluss;
  // The test stands at the end because c starts as the sentinel. When both lists are used up the
  // else branch appends the sentinel, which closes the merged list and ends the loop.
  do {
    if (a != schluss && (b == schluss || not_after(a, b))) {
      c->next = a;
      c = a;
      a = a->next;
    } else {
      c->next = b;
      c = b;
      b = b->next;
    }
  } while (c != schluss);
  // While merging, the sentinel's link held the first merged record; it is read out before the
  // self-link is restored.
  c = schluss->next;
  schluss->next = schluss;
  return c;
}

// Splits the list in halves (floor(n/2) + ceil(n/2)), sorts the second half,
// then the first, and merges them.
template <Merge merge>
vocrecord* mergesort_by(vocrecord* c) {
  if (c->next == schluss) return c;
  vocrecord* a = c;
  // b moves two records for each one of c, so c stops at the end of the first half. With five
  // records b starts at the fourth, c stops at the second, and the halves hold two and three.
  vocrecord* b = c->next->next->next;  // the sentinel's self-link makes this safe
  while (b != schluss) {
    c = c->next;
    b = b->next->next;
  }
  b = c->next;
  // Each half must end at schluss, because the recursion and the merge look for that mark.
  c->next = schluss;
  b = mergesort_by<merge>(b);
  a = mergesort_by<merge>(a);
  return merge(a, b);
}

bool ls_not_after(const vocrecord* a, const vocrecord* b) { return a->ls <= b->ls; }
bool al_not_after(const vocrecord* a, const vocrecord* b) { return strcmpi(a->fremd_vok_1, b->fremd_vok_1) <= 0; }
bool wi_not_after(const vocrecord* a, const vocrecord* b) { return knowledge(a) <= knowledge(b); }
// The comparison is reversed here: the newest entries come first, while the order by last query
// starts with the oldest.
bool ed_not_after(const vocrecord* a, const vocrecord* b) { return comp_datum(a->input, b->input) >= 0; }
bool ld_not_after(const vocrecord* a, const vocrecord* b) { return comp_datum(a->last_repeat, b->last_repeat) <= 0; }

}  // namespace

vocrecord* merge_ls(vocrecord* a, vocrecord* b) { return merge_by<ls_not_after>(a, b); }
vocrecord* merge_al(vocrecord* a, vocrecord* b) { return merge_by<al_not_after>(a, b); }
vocrecord* merge_wi(vocrecord* a, vocrecord* b) { return merge_by<wi_not_after>(a, b); }
vocrecord* merge_ed(vocrecord* a, vocrecord* b) { return merge_by<ed_not_after>(a, b); }
vocrecord* merge_ld(vocrecord* a, vocrecord* b) { return merge_by<ld_not_after>(a, b); }

vocrecord* mergesort_ls(vocrecord* c) { return mergesort_by<merge_ls>(c); }
vocrecord* mergesort_al(vocrecord* c) { return mergesort_by<merge_al>(c); }
vocrecord* mergesort_wi(vocrecord* c) { return mergesort_by<merge_wi>(c); }
vocrecord* mergesort_ed(vocrecord* c) { return mergesort_by<merge_ed>(c); }
vocrecord* mergesort_ld(vocrecord* c) { return mergesort_by<merge_ld>(c); }

const VocSortOrder VOC_SORT_ORDERS[5] = {
    {VocOrder::Alphabet, SORT_AL, mergesort_al},  {VocOrder::Stage, SORT_LS, mergesort_ls},
    {VocOrder::EntryDate, SORT_ED, mergesort_ed}, {VocOrder::LastQuery, SORT_LD, mergesort_ld},
    {VocOrder::Knowledge, SORT_WI, mergesort_wi},
};

const VocSortOrder* Find_Sort_Order(const char* name) {
  for (const VocSortOrder& s : VOC_SORT_ORDERS)
    if (std::strcmp(name, s.name) == 0) return &s;
  return nullptr;
}

// schluss is set before the sort because the merge compares against it. Afterwards z is looked up
// again, since another record may now be last.
void Sort_Voc_List(VocOrder order) {
  if (voc_index == 0) return;
  for (const VocSortOrder& s : VOC_SORT_ORDERS) {
    if (s.order != order) continue;
    Get_schluss();
    head = s.sort(head);
    Get_z();
    return;
  }
}

// Computed in 64 bits: hand-edited counters must not overflow the product.
long long knowledge(const vocrecord* r) {
  // A word never asked counts as 0, which also avoids dividing by zero. Otherwise the percentage
  // is cut: 2 right out of 3 gives 66.
  if (r->repeat == 0) return 0;
  return static_cast<long long>(r->repeat_true) * 100 / r->repeat;
}

int comp_datum(voc_date datum1, voc_date datum2) {
  if (datum1.year != datum2.year) return datum1.year < datum2.year ? -1 : 1;
  if (datum1.month != datum2.month) return datum1.month < datum2.month ? -1 : 1;
  if (datum1.day != datum2.day) return datum1.day < datum2.day ? -1 : 1;
  return 0;
}

int strcmpi(const char* s1, const char* s2) {
  // Only A to Z are folded. Letters beyond ASCII compare by their byte value and sort after z.
  auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; };
  for (;; ++s1, ++s2) {
    const int c1 = fold(static_cast<unsigned char>(*s1));
    const int c2 = fold(static_cast<unsigned char>(*s2));
    // The terminating zero takes part, so a shorter word comes before a longer one that begins
    // with it, as "Haus" before "hausen".
    if (c1 != c2) return c1 - c2;
    if (c1 == 0) return 0;
  }
}

const char* search_string(const char* s1, const char* s2) {
  // An empty s2 matches at the start of s1, unless s1 is empty too; then the result is null.
  const std::size_t n = std::strlen(s2);
  for (const char* p = s1; *p != '\0'; ++p)
    if (std::strncmp(p, s2, n) == 0) return p;
  return nullptr;
}

// Returns 0 when the word is already in the list and 1 when it is new, ignoring ASCII case.
// Counting by voc_index keeps the sentinel's own text out of the comparison and leaves a null head
// untouched.
LONG SearchDoubleVoc(const char* zu_suchen) {
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next)
    if (strcmpi(r->fremd_vok_1, zu_suchen) == 0) return 0;
  return 1;
}
