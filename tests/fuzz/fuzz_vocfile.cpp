// Feeds arbitrary bytes as a vocabulary file to the reader, sorts the list
// by every key, checks the list after each step and writes it back.
#include <unistd.h>

#include <sys/stat.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "store/dbank.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"
#include "ui/message.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check failed: %s\n", what);
    std::abort();
  }
}

void check_list() {
  const std::string fault = testing_common::ListFault();
  check(fault.empty(), fault.c_str());
}

const std::string& file_name() {
  static const std::string name = [] {
    char dir[] = "/tmp/lexitorium-fuzz-XXXXXX";
    if (mkdtemp(dir) == nullptr) std::abort();
    return std::string(dir) + "/FUZZ.LXT";
  }();
  return name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetMessageHandler([](ULONG, const char*) {});
  const std::string& name = file_name();
  FILE* f = std::fopen(name.c_str(), "wb");
  check(f != nullptr && std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write input");

  check(Reserve_Pool() == 0, "no pool");
  std::snprintf(Current_File, sizeof Current_File, "%s", name.c_str());
  Extract_Filename();
  is_file_active = 0;
  Read_Record();
  const std::size_t entries = (size + VOC_FILE_RECORD - 1) / VOC_FILE_RECORD;
  check(voc_index == static_cast<LONG>(entries <= VOC_MAX ? entries : 0), "wrong number of entries");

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

  check(Write_File_To_Disk() == 0, "write failed");
  struct stat st {};
  check(stat(name.c_str(), &st) == 0 && st.st_size == static_cast<off_t>(voc_index) * 272, "wrong file size");
  Release_Pool();
  return 0;
}
