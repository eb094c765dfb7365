// Feeds arbitrary bytes as LEXITO.INI to the options and to the profile
// services: reads the options and checks what they hold, has the profile
// write the file anew with what it read, and reads the options again from
// the written file: they must be the same.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "pm/base/prf.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/fuzz/fuzz_common.h"
#include "ui/message.h"

namespace {

using fuzz::check;

bool has_nul(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

// What any reading of the options leaves: texts that end within their
// fields, the options of "Fällige Vokabeln" in their ranges.
void check_options() {
  const Print_Options& po = lexitorium_options.po;
  check(has_nul(po.font, sizeof po.font) && has_nul(po.device, sizeof po.device) &&
            has_nul(po.papersize, sizeof po.papersize) && has_nul(po.sortier_folge, sizeof po.sortier_folge),
        "a text without its end");
  for (USHORT days : due_options.intervall)
    check(days >= DUE_INTERVAL_MIN && days <= DUE_INTERVAL_MAX, "an interval out of range");
  check(due_options.nie_abgefragte <= 1 && due_options.richtung <= 1, "a switch out of range");
  check(due_options.anz_abfragen >= DUE_COUNT_MIN && due_options.anz_abfragen <= DUE_COUNT_MAX,
        "a count out of range");
}

// Opens the profile, makes it changed without changing a key and closes it,
// so that it is written anew.
void rewrite(const char* name) {
  const HINI hini = PrfOpenProfile(name);
  check(hini != 0, "a readable file not opened");
  check(PrfWriteProfileData(hini, "Fuzz", "Nie", nullptr, 0), "a key not deleted");
  check(PrfCloseProfile(hini), "the profile not written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The program has its record pool, whose scratch blocks the options borrow.
  static const bool pool = [] {
    SetMessageHandler([](ULONG, const char*) {});
    return Reserve_Pool() == 0;
  }();
  check(pool, "no pool");
  // LEXITO.INI lives in the current folder; the fuzzer's own folders are
  // named from the one it started in.
  static const int started = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  check(started >= 0 && chdir(fuzz::folder().c_str()) == 0, "no folder");
  fuzz::put_file("LEXITO.INI", data, size);

  const LONG read = Read_Options(0);
  check(read == OPTIONS_READ || read == OPTIONS_UNREADABLE, "an existing profile not read");
  check_options();
  LEXITORIUM_OPTIONS options;  // byte for byte, padding included
  std::memcpy(&options, &lexitorium_options, sizeof options);
  const Due_Options due = due_options;

  // Whatever the profile took from the file it writes back so that it reads
  // the same.
  rewrite("LEXITO.INI");
  check(Read_Options(0) == read, "the written profile read otherwise");
  check(std::memcmp(&options, &lexitorium_options, sizeof options) == 0 &&
            std::memcmp(&due, &due_options, sizeof due) == 0,
        "the options read back otherwise than they were written");
  check(fchdir(started) == 0, "the first folder is gone");
  return 0;
}
