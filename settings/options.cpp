#include "settings/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/dosmem.h"
#include "pm/base/prf.h"
#include "store/dbank.h"
#include "ui/message.h"

LEXITORIUM_OPTIONS lexitorium_options;
Query_Options query_options;
Tag_Options tag_options;
Print_Options print_options;
Due_Options due_options = DUE_DEFAULT_OPTIONS;
Deck_Options card_options = DECK_DEFAULT_OPTIONS;
Deck_Options choice_options = DECK_DEFAULT_OPTIONS;

namespace {

constexpr char kProfile[] = "LEXITO.INI";
const char* const kCannotOpen = "LEXITO.INI konnte nicht geöffnet werden!"_cp;
const char* const kCannotClose = "LEXITO.INI konnte nicht geschlossen werden!";

constexpr char kQuery[] = "QueryOptions";
constexpr char kTag[] = "TagOptions";
constexpr char kPrint[] = "PrintOptions";
constexpr char kDue[] = "DueOptions";
constexpr char kCards[] = "CardOptions";
constexpr char kChoice[] = "ChoiceOptions";

struct NumberKey {
  const char* app;
  const char* key;
  std::size_t offset;  // in LEXITORIUM_OPTIONS
  ULONG size;
};

#define NUMBER(app, key, field) \
  { app, key, offsetof(LEXITORIUM_OPTIONS, field), sizeof(LEXITORIUM_OPTIONS::field) }

// In the order of reading and writing; "AnzahlAbfragen" comes right after
// "Status" although its field is the last of qo.
const NumberKey kNumberKeys[] = {
    NUMBER(kQuery, "LS1", qo.LS1),
    NUMBER(kQuery, "LS2", qo.LS2),
    NUMBER(kQuery, "LS3", qo.LS3),
    NUMBER(kQuery, "LS4", qo.LS4),
    NUMBER(kQuery, "LS5", qo.LS5),
    NUMBER(kQuery, "LS6", qo.LS6),
    NUMBER(kQuery, "LS7", qo.LS7),
    NUMBER(kQuery, "LS8", qo.LS8),
    NUMBER(kQuery, "LS9", qo.LS9),
    NUMBER(kQuery, "LS10", qo.LS10),
    NUMBER(kQuery, "Status", qo.status),
    NUMBER(kQuery, "AnzahlAbfragen", qo.anz_abfragen),
    NUMBER(kQuery, "Datum_von_Tag", qo.datum_von.day),
    NUMBER(kQuery, "Datum_von_Monat", qo.datum_von.month),
    NUMBER(kQuery, "Datum_von_Jahr", qo.datum_von.year),
    NUMBER(kQuery, "Datum_bis_Tag", qo.datum_bis.day),
    NUMBER(kQuery, "Datum_bis_Monat", qo.datum_bis.month),
    NUMBER(kQuery, "Datum_bis_Jahr", qo.datum_bis.year),
    NUMBER(kTag, "Tag_LS", to.tag_LS),
    NUMBER(kTag, "Tag_new_Voc", to.tag_new_voc),
    NUMBER(kTag, "Tag_Date", to.tag_date),
    NUMBER(kTag, "Tag_entrydate", to.tag_entrydate),
    NUMBER(kTag, "Tag_lastdate", to.tag_lastdate),
    NUMBER(kTag, "LS_from", to.LS_from),
    NUMBER(kTag, "LS_to", to.LS_to),
    NUMBER(kTag, "date_from_day", to.date_from.day),
    NUMBER(kTag, "date_from_month", to.date_from.month),
    NUMBER(kTag, "date_from_year", to.date_from.year),
    NUMBER(kTag, "date_to_day", to.date_to.day),
    NUMBER(kTag, "date_to_month", to.date_to.month),
    NUMBER(kTag, "date_to_year", to.date_to.year),
    NUMBER(kPrint, "CountCopies", po.count_copies),
    NUMBER(kPrint, "SpoolParam", po.pspool),
    NUMBER(kPrint, "HwndWait", po.hwnd_wait),
};
#undef NUMBER

struct TextKey {
  const char* key;
  char* (*field)();
  std::size_t size;
  const char* fallback;  // when the key is missing
};

// The text keys of "PrintOptions", in the order of reading and writing.
const TextKey kTextKeys[] = {
    {"Font", [] { return lexitorium_options.po.font; }, PO_NAME_SIZE, "Courier"},
    {"Device", [] { return lexitorium_options.po.device; }, PO_NAME_SIZE, "LPT1"},
    {"PaperSize", [] { return lexitorium_options.po.papersize; }, PO_NAME_SIZE, "A4"},
    {"SortierFolge", [] { return lexitorium_options.po.sortier_folge; }, PO_SORT_SIZE, SORT_AL},
};

char* field_of(const NumberKey& k) { return reinterpret_cast<char*>(&lexitorium_options) + k.offset; }

// The 200-byte scratch block of one call, borrowed from the record pool.
// When the pool has not been reserved or has no block left, a buffer of our
// own takes its place: the options are read and written all the same.
class Scratch {
 public:
  Scratch() {
    if (Memory == nullptr || DosSubAllocMem(Memory, &block_, SCRATCH_BLOCK) != NO_ERROR) block_ = nullptr;
  }
  ~Scratch() {
    if (block_ != nullptr) DosSubFreeMem(Memory, block_, SCRATCH_BLOCK);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  char* get() { return block_ != nullptr ? static_cast<char*>(block_) : own_; }

 private:
  PVOID block_ = nullptr;
  char own_[SCRATCH_BLOCK];
};

// The keys of "DueOptions", each a number of two bytes with the range it
// must lie in.
struct DueKey {
  const char* key;
  USHORT* (*field)(Due_Options&);
  USHORT min, max;
};

#define INTERVAL_KEY(n)                                                                                    \
  {                                                                                                        \
    "Intervall" #n, [](Due_Options& o) { return &o.intervall[(n)-1]; }, DUE_INTERVAL_MIN, DUE_INTERVAL_MAX \
  }
const DueKey kDueKeys[] = {
    INTERVAL_KEY(1),
    INTERVAL_KEY(2),
    INTERVAL_KEY(3),
    INTERVAL_KEY(4),
    INTERVAL_KEY(5),
    INTERVAL_KEY(6),
    INTERVAL_KEY(7),
    INTERVAL_KEY(8),
    INTERVAL_KEY(9),
    INTERVAL_KEY(10),
    {"NieAbgefragte", [](Due_Options& o) { return &o.nie_abgefragte; }, 0, 1},
    {"Richtung", [](Due_Options& o) { return &o.richtung; }, 0, 1},
    {"Hoechstens", [](Due_Options& o) { return &o.anz_abfragen; }, DUE_COUNT_MIN, DUE_COUNT_MAX},
};
#undef INTERVAL_KEY

// Each value of "DueOptions" that is there, two bytes long and in its range;
// the default for every other.
void Read_Due_Options(HINI hini, char* scratch) {
  due_options = DUE_DEFAULT_OPTIONS;
  for (const DueKey& k : kDueKeys) {
    ULONG length = sizeof(USHORT);
    if (!PrfQueryProfileData(hini, kDue, k.key, scratch, &length) || length != sizeof(USHORT)) continue;
    USHORT value;
    std::memcpy(&value, scratch, sizeof value);
    if (value >= k.min && value <= k.max) *k.field(due_options) = value;
  }
}

// The keys of "CardOptions" and "ChoiceOptions", each a number of two bytes
// with the range it must lie in.
struct DeckKey {
  const char* key;
  USHORT Deck_Options::*field;
  USHORT min, max;
};
const DeckKey kDeckKeys[] = {
    {"Richtung", &Deck_Options::richtung, 0, 1},
    {"Welche", &Deck_Options::welche, DECK_DUE, DECK_STAGES},
    {"Von", &Deck_Options::von, LS_FIRST, LS_LAST},
    {"Bis", &Deck_Options::bis, LS_FIRST, LS_LAST},
    {"Zufall", &Deck_Options::zufall, 0, 1},
    {"Hoechstens", &Deck_Options::hoechstens, DECK_COUNT_MIN, DECK_COUNT_MAX},
};

// The options of each choosing dialog, with the application they are kept under.
const std::pair<const char*, Deck_Options*> kDecks[] = {{kCards, &card_options}, {kChoice, &choice_options}};

void Read_Deck_Options(HINI hini, char* scratch) {
  for (const auto& [app, options] : kDecks) {
    *options = DECK_DEFAULT_OPTIONS;
    for (const DeckKey& k : kDeckKeys) {
      ULONG length = sizeof(USHORT);
      if (!PrfQueryProfileData(hini, app, k.key, scratch, &length) || length != sizeof(USHORT)) continue;
      USHORT value;
      std::memcpy(&value, scratch, sizeof value);
      if (value >= k.min && value <= k.max) options->*k.field = value;
    }
  }
}

// Copies text into a field of size bytes, cut to fit with its NUL.
void copy_cut(char* field, std::size_t size, const char* text) {
  const std::size_t n = strnlen(text, size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}

}  // namespace

LONG Read_Options(ULONG owner) {
  // Whether there is a profile at all; a pipe or device is not waited for.
  const std::string name = DosNativeName(kProfile);
  const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return OPTIONS_NO_PROFILE;
  close(fd);

  std::memset(&lexitorium_options, 0, sizeof lexitorium_options);
  const HINI hini = PrfOpenProfile(kProfile);
  std::vector<const char*> unread;  // number keys that could not be read
  bool any = false;                 // whether any key could be read
  if (hini != 0) {
    Scratch scratch;
    for (const NumberKey& k : kNumberKeys) {
      ULONG length = k.size;
      if (PrfQueryProfileData(hini, k.app, k.key, scratch.get(), &length) && length == k.size) {
        std::memcpy(field_of(k), scratch.get(), k.size);
        any = true;
      } else {
        unread.push_back(k.key);
      }
    }
    for (const TextKey& k : kTextKeys) {
      // Without a default the query fails only for a missing or unreadable key.
      const bool found = PrfQueryProfileString(hini, kPrint, k.key, nullptr, scratch.get(), SCRATCH_BLOCK) != 0;
      copy_cut(k.field(), k.size, found ? scratch.get() : k.fallback);
      any = any || found;
    }
    // Only the designed keys tell a profile of ours.
    if (any) {
      Read_Due_Options(hini, scratch.get());
      Read_Deck_Options(hini, scratch.get());
    }
  }

  // A file that holds none of the keys is no profile of ours: the caller
  // replaces it, and one notice is better than a box for every key.
  if (!any) {
    if (hini != 0) PrfCloseProfile(hini);
    Load_Std_Options();
    return OPTIONS_UNREADABLE;
  }
  for (const char* key : unread)
    DisplayMessageOwned(owner, (std::string("LEXITO.INI: ") + key + " konnte nicht gelesen werden!").c_str());
  if (!PrfCloseProfile(hini)) DisplayMessageOwned(owner, kCannotClose);
  return OPTIONS_READ;
}

LONG Write_Options(ULONG owner) {
  const HINI hini = PrfOpenProfile(kProfile);
  if (hini == 0) {
    DisplayMessageOwned(owner, kCannotOpen);
    return 1;
  }
  {
    Scratch scratch;
    for (const NumberKey& k : kNumberKeys) {
      std::memcpy(scratch.get(), field_of(k), k.size);
      PrfWriteProfileData(hini, k.app, k.key, scratch.get(), k.size);
    }
    for (const TextKey& k : kTextKeys) {
      copy_cut(scratch.get(), k.size, k.field());  // a field without its NUL is cut, not overrun
      PrfWriteProfileString(hini, kPrint, k.key, scratch.get());
    }
    for (const DueKey& k : kDueKeys) {
      std::memcpy(scratch.get(), k.field(due_options), sizeof(USHORT));
      PrfWriteProfileData(hini, kDue, k.key, scratch.get(), sizeof(USHORT));
    }
    for (const auto& [app, options] : kDecks)
      for (const DeckKey& k : kDeckKeys) {
        std::memcpy(scratch.get(), &(options->*k.field), sizeof(USHORT));
        PrfWriteProfileData(hini, app, k.key, scratch.get(), sizeof(USHORT));
      }
  }
  if (!PrfCloseProfile(hini)) {
    DisplayMessageOwned(owner, kCannotClose);
    return 1;
  }
  return 0;
}

void Load_Std_Options() {
  std::memset(&lexitorium_options, 0, sizeof lexitorium_options);
  lexitorium_options.qo.LS1 = 1;
  lexitorium_options.qo.status = QO_WHOLE_FILE;
  lexitorium_options.qo.anz_abfragen = 40;
  lexitorium_options.to.tag_new_voc = 1;
  lexitorium_options.po.count_copies = 1;
  copy_cut(lexitorium_options.po.sortier_folge, PO_SORT_SIZE, SORT_AL);
  due_options = DUE_DEFAULT_OPTIONS;
  card_options = DECK_DEFAULT_OPTIONS;
  choice_options = DECK_DEFAULT_OPTIONS;
}
