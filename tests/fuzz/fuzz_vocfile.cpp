// Feeds arbitrary bytes as a vocabulary file to the reader, sorts the list
// by every key, checks the list after each step, writes it back and compares
// the written file with the list.
#include <cstdint>
#include <cstring>
#include <string>

#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "tests/fuzz/fuzz_common.h"
#include "ui/message.h"

namespace {

using fuzz::check;

int messages = 0;

void check_list() {
  const std::string fault = testing_common::ListFault();
  check(fault.empty(), fault.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The pool lives as long as the program, as in the program; each input
  // starts with an empty list.
  static const bool pool = [] {
    SetMessageHandler([](ULONG, const char*) { ++messages; });
    return Reserve_Pool() == 0;
  }();
  check(pool && voc_index == 0, "no pool");
  const std::string name = fuzz::put_file("FUZZ.LXT", data, size);

  std::snprintf(Current_File, sizeof Current_File, "%s", name.c_str());
  Extract_Filename();
  is_file_active = 0;
  Read_Record();
  const std::size_t entries = (size + VOC_FILE_RECORD - 1) / VOC_FILE_RECORD;
  check(voc_index == static_cast<LONG>(entries <= VOC_MAX ? entries : 0), "wrong number of entries");
  check(is_file_active == (entries <= VOC_MAX), "open although not read, or not open although read");

  if (voc_index > 0) {
    check_list();
    struct {
      vocrecord* (*sort)(vocrecord*);
      bool (*in_order)(const vocrecord*, const vocrecord*);
    } keys[] = {
        {mergesort_ls, [](const vocrecord* a, const vocrecord* b) { return a->ls <= b->ls; }},
        {mergesort_al,
         [](const vocrecord* a, const vocrecord* b) { return strcmpi(a->fremd_vok_1, b->fremd_vok_1) <= 0; }},
        {mergesort_wi, [](const vocrecord* a, const vocrecord* b) { return knowledge(a) <= knowledge(b); }},
        {mergesort_ed, [](const vocrecord* a, const vocrecord* b) { return comp_datum(a->input, b->input) >= 0; }},
        {mergesort_ld,
         [](const vocrecord* a, const vocrecord* b) { return comp_datum(a->last_repeat, b->last_repeat) <= 0; }},
    };
    for (const auto& key : keys) {
      Get_schluss();
      head = key.sort(head);
      Get_z();
      check_list();
      for (const vocrecord* r = head; r->next != schluss; r = r->next) check(key.in_order(r, r->next), "not sorted");
    }
    check(SearchDoubleVoc(head->fremd_vok_1) == 0, "entry not found by the duplicate test");
  }

  // The written file is the list in its order, each record with an empty
  // link slot.
  check(Write_File_To_Disk() == 0, "write failed");
  const std::string written = fuzz::get_file(name);
  check(written.size() == static_cast<std::size_t>(voc_index) * VOC_FILE_RECORD, "wrong file size");
  const vocrecord* r = head;
  for (LONG k = 0; k < voc_index; ++k, r = r->next) {
    const char* record = written.data() + k * VOC_FILE_RECORD;
    check(std::memcmp(record, r, VOC_LINK_OFFSET) == 0, "a written record differs from the list");
    check(std::memcmp(record + VOC_LINK_OFFSET, "\0\0\0\0", 4) == 0, "a link slot written");
  }

  const int before = messages;
  while (voc_index > 0) Delete_Record(1);
  check(messages == before, "an entry could not be given back to the pool");
  return 0;
}
