// Entries for tests and benchmarks: appended to the record list as the
// program stores an entry, and the list read back in its order. Plain C++
// without GoogleTest, for the benchmarks as well; tests/common/listcheck.h
// checks the list's invariants in a test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "store/dbank.h"

namespace testing_common {

// What an entry holds. Texts are code page 850 (nullptr for none); a text
// field keeps at most its first 39 bytes.
struct Entry {
  const char* foreign1 = "";
  const char* foreign2 = "";
  const char* trans1 = "";
  const char* trans2 = "";
  const char* trans3 = "";
  const char* trans4 = "";
  SHORT ls = 1;
  voc_date input = {1, 1, 2000};
  voc_date last = {1, 1, 1};  // never asked
  LONG repeat = 0;
  LONG wrong = 0;
  LONG right = 0;
  USHORT status = 0;
};

// The record of an entry: every byte that the entry does not set is 0.
inline vocrecord MakeRecord(const Entry& e) {
  vocrecord r{};
  const struct {
    char* field;
    const char* text;
  } texts[] = {{r.fremd_vok_1, e.foreign1}, {r.fremd_vok_2, e.foreign2}, {r.trans_1, e.trans1},
               {r.trans_2, e.trans2},       {r.trans_3, e.trans3},       {r.trans_4, e.trans4}};
  for (const auto& t : texts)
    if (t.text) std::memcpy(t.field, t.text, std::min(std::strlen(t.text), VOC_TEXT - 1));
  r.ls = e.ls;
  r.input = e.input;
  r.last_repeat = e.last;
  r.repeat = e.repeat;
  r.repeat_false = e.wrong;
  r.repeat_true = e.right;
  r.status = e.status;
  return r;
}

// Appends a record with these bytes up to the link behind the last entry, or
// makes it the list when there is none, as the new-entries dialog stores an
// entry; the new entry (z). nullptr when the pool has no room for it; the
// list stays as it was then.
inline vocrecord* AppendRecord(const vocrecord& bytes) {
  if (Create_Record(voc_index == 0 ? NEW_LIST : APPEND) != 0) return nullptr;
  std::memcpy(z, &bytes, offsetof(vocrecord, next));
  return z;
}

inline vocrecord* AppendEntry(const Entry& e) { return AppendRecord(MakeRecord(e)); }

// The entries from head, voc_index of them, in list order.
inline std::vector<vocrecord*> ListRecords() {
  std::vector<vocrecord*> out;
  vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) out.push_back(r);
  return out;
}

// fremd_vok_1 of every entry, in list order.
inline std::vector<std::string> ListWords() {
  std::vector<std::string> out;
  for (const vocrecord* r : ListRecords()) out.emplace_back(r->fremd_vok_1);
  return out;
}

// Links these records in this order again, the sentinel behind the last, as
// a list that ListRecords gave.
inline void Relink(const std::vector<vocrecord*>& order) {
  for (std::size_t i = 0; i + 1 < order.size(); ++i) order[i]->next = order[i + 1];
  order.back()->next = schluss;
  head = order.front();
  z = order.back();
}

// The first invariant of a list of entries that does not hold, "" when all
// do: voc_index entries from head, z on the last of them, then the sentinel,
// linked to itself and still the store's sentinel.
inline std::string ListFault() {
  if (voc_index < 1) return "no entries";
  const vocrecord* r = head;
  for (LONG i = 1;; ++i, r = r->next) {
    if (r == schluss) return "the list ends before entry " + std::to_string(i) + " of " + std::to_string(voc_index);
    if (i == voc_index) break;
  }
  if (r != z) return "z is not on the last entry";
  if (z->next != schluss) return "the last entry is not linked to the sentinel";
  if (schluss->next != schluss) return "the sentinel is not linked to itself";
  const vocrecord* const sentinel = schluss;
  if (Get_schluss() != sentinel) return "schluss is not the store's sentinel";
  return "";
}

// The first entries of a list as a list of their own, and the whole list
// again, without making either anew: the benchmarks of the windows open one
// window on each in turns, on records that stand in memory alike.
class ShortList {
 public:
  // Of the list as it stands, whole: its first count entries (1 <= count <
  // voc_index) become the short list.
  explicit ShortList(LONG count) : count_(count), whole_(voc_index), last_(z), cut_(head) {
    for (LONG i = 1; i < count; ++i) cut_ = cut_->next;
    rest_ = cut_->next;
  }
  void UseShort() {
    cut_->next = schluss;
    z = cut_;
    voc_index = count_;
  }
  void UseWhole() {
    cut_->next = rest_;
    z = last_;
    voc_index = whole_;
  }

 private:
  LONG count_, whole_;
  vocrecord* last_;
  vocrecord* cut_;   // the last entry of the short list
  vocrecord* rest_;  // the entry behind it in the whole list
};

}  // namespace testing_common
