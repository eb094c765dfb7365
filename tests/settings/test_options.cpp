// The stored options and their profile LEXITO.INI.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/base/dosmem.h"
#include "pm/base/prf.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/tempdir.h"
#include "ui/message.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Checks how the options record and the due options travel between memory and LEXITO.INI. The key
// tables below tie profile keys to record fields, so that the tests can fill, damage, expect and
// print a record without naming the fields one by one. A typical test stores a record of distinct
// values, harms the profile, reads it back into the global record and compares the dump, the
// result code and the error boxes caught by the handler. The record, the due options and the box
// list are shared by the tests, so a test sets them before it relies on them.
constexpr char kQ[] = "QueryOptions";
constexpr char kT[] = "TagOptions";
constexpr char kP[] = "PrintOptions";

// The number keys in the order they are read, with their fields and defaults.
struct NumberKey {
  // Ties a number key to its section, its record field and its value after Load_Std_Options. The
  // default is not what a missing key reads as; that is 0.
  const char* app;
  const char* key;
  ULONG size;
  void* (*field)(LEXITORIUM_OPTIONS&);
  ULONG def;
};
#define FIELD(f) [](LEXITORIUM_OPTIONS& o) -> void* { return &o.f; }
// The order matters: expected boxes are listed in it, and distinct() numbers its values by it.
// With 18, 13 and 3 entries it makes 34 of the 38 designed keys.
const NumberKey kNumberKeys[] = {
    {kQ, "LS1", 2, FIELD(qo.LS1), 1},
    {kQ, "LS2", 2, FIELD(qo.LS2), 0},
    {kQ, "LS3", 2, FIELD(qo.LS3), 0},
    {kQ, "LS4", 2, FIELD(qo.LS4), 0},
    {kQ, "LS5", 2, FIELD(qo.LS5), 0},
    {kQ, "LS6", 2, FIELD(qo.LS6), 0},
    {kQ, "LS7", 2, FIELD(qo.LS7), 0},
    {kQ, "LS8", 2, FIELD(qo.LS8), 0},
    {kQ, "LS9", 2, FIELD(qo.LS9), 0},
    {kQ, "LS10", 2, FIELD(qo.LS10), 0},
    {kQ, "Status", 2, FIELD(qo.status), 0},
    {kQ, "AnzahlAbfragen", 2, FIELD(qo.anz_abfragen), 40},
    {kQ, "Datum_von_Tag", 2, FIELD(qo.datum_von.day), 0},
    {kQ, "Datum_von_Monat", 2, FIELD(qo.datum_von.month), 0},
    {kQ, "Datum_von_Jahr", 2, FIELD(qo.datum_von.year), 0},
    {kQ, "Datum_bis_Tag", 2, FIELD(qo.datum_bis.day), 0},
    {kQ, "Datum_bis_Monat", 2, FIELD(qo.datum_bis.month), 0},
    {kQ, "Datum_bis_Jahr", 2, FIELD(qo.datum_bis.year), 0},
    {kT, "Tag_LS", 2, FIELD(to.tag_LS), 0},
    {kT, "Tag_new_Voc", 2, FIELD(to.tag_new_voc), 1},
    {kT, "Tag_Date", 2, FIELD(to.tag_date), 0},
    {kT, "Tag_entrydate", 2, FIELD(to.tag_entrydate), 0},
    {kT, "Tag_lastdate", 2, FIELD(to.tag_lastdate), 0},
    {kT, "LS_from", 2, FIELD(to.LS_from), 0},
    {kT, "LS_to", 2, FIELD(to.LS_to), 0},
    {kT, "date_from_day", 2, FIELD(to.date_from.day), 0},
    {kT, "date_from_month", 2, FIELD(to.date_from.month), 0},
    {kT, "date_from_year", 2, FIELD(to.date_from.year), 0},
    {kT, "date_to_day", 2, FIELD(to.date_to.day), 0},
    {kT, "date_to_month", 2, FIELD(to.date_to.month), 0},
    {kT, "date_to_year", 2, FIELD(to.date_to.year), 0},
    {kP, "CountCopies", 2, FIELD(po.count_copies), 1},
    {kP, "SpoolParam", 4, FIELD(po.pspool), 0},
    {kP, "HwndWait", 4, FIELD(po.hwnd_wait), 0},
};

struct TextKey {
  const char* key;
  char* (*field)(LEXITORIUM_OPTIONS&);
  std::size_t size;
  // Taken when the key is missing. It can differ from the stored default: Font falls back to
  // Courier, while Load_Std_Options leaves it empty.
  const char* fallback;
};
const TextKey kTextKeys[] = {
    {"Font", [](LEXITORIUM_OPTIONS& o) { return o.po.font; }, PO_NAME_SIZE, "Courier"},
    {"Device", [](LEXITORIUM_OPTIONS& o) { return o.po.device; }, PO_NAME_SIZE, "LPT1"},
    {"PaperSize", [](LEXITORIUM_OPTIONS& o) { return o.po.papersize; }, PO_NAME_SIZE, "A4"},
    {"SortierFolge", [](LEXITORIUM_OPTIONS& o) { return o.po.sortier_folge; }, PO_SORT_SIZE, "Alphabetisch \x18"},
};

// Copies k.size bytes into the low end of a zeroed ULONG, which relies on little-endian order: the
// bytes 28 00 of a 2-byte field give 40.
ULONG get(LEXITORIUM_OPTIONS& o, const NumberKey& k) {
  ULONG v = 0;
  std::memcpy(&v, k.field(o), k.size);
  return v;
}
void set(LEXITORIUM_OPTIONS& o, const NumberKey& k, ULONG v) { std::memcpy(k.field(o), &v, k.size); }
// Bounded by the field size, as a field still full of junk may have no terminator.
std::string text(LEXITORIUM_OPTIONS& o, const TextKey& k) { return {k.field(o), strnlen(k.field(o), k.size)}; }

// Every field of a record, for comparisons with readable failures.
std::string dump(LEXITORIUM_OPTIONS o) {
  // The record comes by value because the field functions take a non-const reference. Comparing
  // dumps rather than raw memory leaves out padding and the bytes behind a text's terminator,
  // which may still hold the junk of read_options.
  std::ostringstream s;
  for (const NumberKey& k : kNumberKeys) s << k.key << '=' << get(o, k) << ' ';
  for (const TextKey& k : kTextKeys) s << k.key << "=\"" << cp850::to_utf8(text(o, k)) << "\" ";
  return s.str();
}

// Goes through the globals: Load_Std_Options fills lexitorium_options and due_options in place,
// and a copy of the first is returned.
LEXITORIUM_OPTIONS defaults() {
  Load_Std_Options();
  return lexitorium_options;
}

// A record with a distinct value other than 0 and the default in every field.
LEXITORIUM_OPTIONS distinct() {
  LEXITORIUM_OPTIONS o{};
  ULONG n = 0;
  // The counter makes the values distinct: LS1 gets 0x0107, Datum_von_Tag as 13th gets 0x0D07, and
  // SpoolParam as 33rd gets 0x87654321. Both bytes of a 2-byte value are nonzero, so losing either
  // one shows. Such a day is no real date, yet it must come back as written, since these numbers
  // are not checked for range.
  for (const NumberKey& k : kNumberKeys) set(o, k, k.size == 2 ? 0x0100 * ++n + 7 : 0x87654300 + ++n);
  std::strcpy(o.po.font, "Schrift mit Ümläuten, ß und \\ \" ; = [x]"_cp);
  std::strcpy(o.po.device, "Drucker im Büro"_cp);
  std::strcpy(o.po.papersize, "A5 quer");
  std::strcpy(o.po.sortier_folge, SORT_ED);
  return o;
}

struct Box {
  ULONG owner;
  std::string text;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) { return os << b.owner << ": " << cp850::to_utf8(b.text); }

// Lives outside the fixture because the handler is a lambda without captures and cannot reach a
// test object. It outlives a test, hence the clearing in SetUp.
std::vector<Box>& boxes() {
  static std::vector<Box> shown;
  return shown;
}

constexpr ULONG kOwner = 0x4711;

Box unread(const char* key) { return {kOwner, "LEXITO.INI: "s + key + " konnte nicht gelesen werden!"}; }

// Each test runs with a fresh record pool in a folder of its own, which is
// the current directory, and collects the error boxes.
class Options : public testing_common::InTempDir {
 protected:
  // The folder comes first, so that no profile from elsewhere is found. The pool comes last: a
  // fatal failure here skips the test body, but TearDown still runs and puts the old handler back.
  void SetUp() override {
    InTempDir::SetUp();
    boxes().clear();
    previous_ = SetMessageHandler([](ULONG owner, const char* text) { boxes().push_back({owner, text}); });
    ASSERT_EQ(Reserve_Pool(), 0);
  }
  void TearDown() override {
    Release_Pool();
    SetMessageHandler(previous_);
    InTempDir::TearDown();
  }

  // Writes o to the profile through Write_Options.
  static void store(const LEXITORIUM_OPTIONS& o) {
    // Leaves o in the global record and writes due_options along with it, so a test that cares
    // about those sets them first. A failed ASSERT leaves this helper, not the calling test.
    lexitorium_options = o;
    boxes().clear();
    ASSERT_EQ(Write_Options(kOwner), 0);
    ASSERT_TRUE(boxes().empty());
  }
  // Deletes one key from the profile.
  static void remove_key(const char* app, const char* key) {
    const HINI hini = PrfOpenProfile("LEXITO.INI");
    // Null data of length 0 deletes the key. The close is checked as well, since a failed write is
    // reported there.
    ASSERT_TRUE(PrfWriteProfileData(hini, app, key, nullptr, 0));
    ASSERT_TRUE(PrfCloseProfile(hini));
  }
  // Reads the profile into a record filled with junk first; the result.
  static LONG read_options() {
    // Junk makes a field that the read leaves alone show up in the dump. due_options is not
    // touched here, so tests on it set their own starting values.
    std::memset(&lexitorium_options, 0xA5, sizeof lexitorium_options);
    boxes().clear();
    return Read_Options(kOwner);
  }

  MessageHandler previous_ = nullptr;
};

TEST_F(Options, FirstStartFindsNoProfileAndLeavesTheRecord) {
  unsigned char before[sizeof lexitorium_options];
  std::memset(&lexitorium_options, 0x5A, sizeof lexitorium_options);
  std::memcpy(before, &lexitorium_options, sizeof before);
  EXPECT_EQ(Read_Options(kOwner), OPTIONS_NO_PROFILE);
  EXPECT_EQ(std::memcmp(before, &lexitorium_options, sizeof before), 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(listing().empty());
}

TEST_F(Options, DefaultsAreWrittenAsThirtyEightKeysBesideTheDueOptions) {
  LEXITORIUM_OPTIONS expected{};
  expected.qo.LS1 = 1;
  expected.qo.anz_abfragen = 40;
  expected.to.tag_new_voc = 1;
  expected.po.count_copies = 1;
  std::strcpy(expected.po.sortier_folge, "Alphabetisch \x18");
  std::memset(&lexitorium_options, 0xA5, sizeof lexitorium_options);
  Load_Std_Options();
  EXPECT_EQ(dump(lexitorium_options), dump(expected));

  EXPECT_EQ(Write_Options(kOwner), 0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(listing(), std::set<std::string>{"LEXITO.INI"});

  const HINI hini = PrfOpenProfile("LEXITO.INI");
  ASSERT_NE(hini, 0u);
  for (const NumberKey& k : kNumberKeys) {
    SCOPED_TRACE(k.key);
    unsigned char buf[8];
    // In and out: the capacity on the call, the stored length after it. Comparing strings built
    // with that length checks size and bytes together, 28 00 for AnzahlAbfragen.
    ULONG len = sizeof buf;
    EXPECT_TRUE(PrfQueryProfileData(hini, k.app, k.key, buf, &len));
    const ULONG def = k.def;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), len), std::string(reinterpret_cast<const char*>(&def), k.size));
  }
  for (const TextKey& k : kTextKeys) {
    SCOPED_TRACE(k.key);
    char buf[64];
    ULONG len = sizeof buf;
    EXPECT_TRUE(PrfQueryProfileData(hini, kP, k.key, buf, &len));
    // The three other texts are empty by default and are still written, as a lone terminator of
    // length 1.
    const std::string expected_text = k.key == "SortierFolge"s ? "Alphabetisch \x18"s : ""s;
    EXPECT_EQ(std::string(buf, len), expected_text + '\0');
  }
  PrfCloseProfile(hini);

  // Nothing else: the three designed sections with 38 key lines, the
  // section of "Fällige Vokabeln" with its 13, and those of "Karteikarten"
  // and "Auswahlabfrage" with 6 each.
  std::istringstream file(read("LEXITO.INI"));
  std::map<std::string, int> keys;  // per section
  std::string section;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == ';') continue;
    // Adding 0 enters a section even if no key follows, so an empty extra section would also fail
    // the comparison.
    if (line[0] == '[')
      keys[section = line] += 0;
    else
      ++keys[section];
  }
  EXPECT_EQ(keys, (std::map<std::string, int>{
                      {"[QueryOptions]", 18}, {"[TagOptions]", 13}, {"[PrintOptions]", 7}, {"[DueOptions]", 13},
                      {"[CardOptions]", 6}, {"[ChoiceOptions]", 6}}));
  EXPECT_NE(read("LEXITO.INI").find("SortierFolge = \"Alphabetisch ↑\"\n"), std::string::npos);
}

TEST_F(Options, WrittenRecordReadsBackWhole) {
  const LEXITORIUM_OPTIONS written = distinct();
  store(written);
  // Kept before the read, so that the rewrite at the end can be compared with it byte for byte.
  const std::string file = read("LEXITO.INI");

  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(dump(lexitorium_options), dump(written));
  EXPECT_TRUE(boxes().empty());
  // pspool and hwnd_wait come back as written (the dump holds them too).
  EXPECT_EQ(lexitorium_options.po.pspool, written.po.pspool);
  EXPECT_EQ(lexitorium_options.po.hwnd_wait, written.po.hwnd_wait);

  // Reading and writing back without a change leaves the file as it was.
  EXPECT_EQ(Write_Options(kOwner), 0);
  EXPECT_EQ(read("LEXITO.INI"), file);
}

TEST_F(Options, MissingNumberKeyGivesOneBoxAndZero) {
  for (const NumberKey& k : kNumberKeys) {
    SCOPED_TRACE(k.key);
    // A missing number becomes 0 even where the default is another value: AnzahlAbfragen reads as
    // 0, not 40, and LS1 as 0, not 1.
    LEXITORIUM_OPTIONS expected = distinct();
    store(expected);
    remove_key(k.app, k.key);
    set(expected, k, 0);
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(lexitorium_options), dump(expected));
    EXPECT_EQ(boxes(), std::vector<Box>{unread(k.key)});
    // Spelled out once in full, so the wording does not rest on unread() alone.
    if (k.key == "AnzahlAbfragen"s && !boxes().empty()) {
      EXPECT_EQ(boxes()[0].text, "LEXITO.INI: AnzahlAbfragen konnte nicht gelesen werden!");
    }
  }
}

TEST_F(Options, BoxesComeInReadingOrder) {
  store(distinct());
  // Removed in another order than the table's, so the order of the boxes can come only from the
  // reading.
  for (const char* key : {"HwndWait", "LS10", "Datum_von_Tag", "AnzahlAbfragen", "Status"}) {
    for (const NumberKey& k : kNumberKeys)
      if (k.key == std::string(key)) remove_key(k.app, k.key);
  }
  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(boxes(), (std::vector<Box>{unread("LS10"), unread("Status"), unread("AnzahlAbfragen"),
                                       unread("Datum_von_Tag"), unread("HwndWait")}));
}

TEST_F(Options, MissingTextKeyTakesItsFallbackSilently) {
  for (const TextKey& k : kTextKeys) {
    SCOPED_TRACE(k.key);
    LEXITORIUM_OPTIONS expected = distinct();
    store(expected);
    remove_key(kP, k.key);
    std::strcpy(k.field(expected), k.fallback);
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(lexitorium_options), dump(expected));
    EXPECT_TRUE(boxes().empty());
  }
}

TEST_F(Options, LongTextsAreCutToTheirFields) {
  struct Case {
    const char* key;
    std::size_t stored;
    // Field size less one for the terminator, or the stored length if that is smaller: 40
    // characters of SortierFolge are cut to 39, while 39 fit.
    std::size_t kept;
  };
  const Case cases[] = {
      {"SortierFolge", 60, 39}, {"SortierFolge", 40, 39}, {"SortierFolge", 39, 39}, {"Font", 50, 44},
      {"Font", 45, 44},         {"Device", 44, 44},       {"PaperSize", 300, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.key << " of " << c.stored << " characters");
    store(distinct());
    std::string stored;
    for (std::size_t i = 0; i < c.stored; ++i) stored += static_cast<char>('a' + i % 26);
    const HINI hini = PrfOpenProfile("LEXITO.INI");
    PrfWriteProfileString(hini, kP, c.key, stored.c_str());
    EXPECT_TRUE(PrfCloseProfile(hini));

    LEXITORIUM_OPTIONS expected = distinct();
    for (const TextKey& k : kTextKeys)
      if (k.key == std::string(c.key)) std::strcpy(k.field(expected), stored.substr(0, c.kept).c_str());
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(lexitorium_options), dump(expected));
    EXPECT_TRUE(boxes().empty());
  }
}

// A damaged line of a profile reads as a missing key: a box and 0 for a
// number, the fallback for a text.
TEST_F(Options, DamagedProfilesReadAsMissingKeys) {
  struct Case {
    const char* what;
    const char* line;  // the start of the line that is replaced
    std::string by;
    std::vector<const char*> lost;  // keys read as missing, in reading order
  };
  std::vector<const char*> query_keys;
  // Comparing pointers works because the table entries use the very array kQ.
  for (const NumberKey& k : kNumberKeys)
    if (k.app == kQ) query_keys.push_back(k.key);
  // Each entry replaces one line. The bytes 28 00 are 40, low byte first, so shorter or longer
  // forms have the wrong size and are not padded or cut. The s suffix keeps the zero bytes inside
  // the junk. Losing the line [QueryOptions] loses all 18 keys below it, while a junk line before
  // a section costs nothing.
  const Case cases[] = {
      {"one byte for two", "AnzahlAbfragen =", "AnzahlAbfragen = 28", {"AnzahlAbfragen"}},
      {"three bytes for two", "AnzahlAbfragen =", "AnzahlAbfragen = 28 00 00", {"AnzahlAbfragen"}},
      {"two bytes for four", "SpoolParam =", "SpoolParam = 01 02", {"SpoolParam"}},
      {"bad hex", "CountCopies =", "CountCopies = 0G 00", {"CountCopies"}},
      {"no '='", "LS1 =", "LS1 01 00", {"LS1"}},
      {"a text for a number", "Status =", "Status = \"40\"", {"Status"}},
      {"binary junk for a line", "Tag_Date =", "\x00\xFF\x01\x02 junk"s, {"Tag_Date"}},
      {"text not closed", "Font =", "Font = \"Arial", {"Font"}},
      {"bad UTF-8", "Device =", "Device = \"\xC3(\"", {"Device"}},
      {"character outside code page 850", "SortierFolge =", "SortierFolge = \"€\"", {"SortierFolge"}},
      {"damaged section line", "[QueryOptions]", "[QueryOptions", query_keys},
      {"junk line before a section", "[TagOptions]", "\x01\x02\xFF\xFE\x00junk\n[TagOptions]"s, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LEXITORIUM_OPTIONS written = distinct();
    store(written);
    std::string file = read("LEXITO.INI");
    // The newline in front ties the match to the start of a line; at is the position of that
    // newline.
    const std::size_t at = file.find(std::string("\n") + c.line);
    EXPECT_NE(at, std::string::npos) << "no line " << c.line;
    if (at == std::string::npos) continue;
    // Replaces the text between two newlines and keeps both: with at 100 and the next newline at
    // 120, that is 19 characters from 101.
    file.replace(at + 1, file.find('\n', at + 1) - at - 1, c.by);
    write("LEXITO.INI", file);

    LEXITORIUM_OPTIONS expected = written;
    std::vector<Box> expected_boxes;
    // A key is in one of the two tables, so one of the loops finds it: a number turns to 0 with a
    // box, a text to its fallback without one.
    for (const char* key : c.lost) {
      for (const NumberKey& k : kNumberKeys)
        if (k.key == std::string(key)) {
          set(expected, k, 0);
          expected_boxes.push_back(unread(key));
        }
      for (const TextKey& k : kTextKeys)
        if (k.key == std::string(key)) std::strcpy(k.field(expected), k.fallback);
    }
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(lexitorium_options), dump(expected));
    EXPECT_EQ(boxes(), expected_boxes);
  }
}

// A file that holds none of the keys is no profile: result 2, the defaults,
// no box; the profile written then reads as usual.
TEST_F(Options, FileWithoutAnyKeyGivesResultTwoAndDefaults) {
  std::mt19937 rng(1234);
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(rng());
  store(defaults());
  // A valid profile with a comment of PRF_MAX_FILE characters added: the keys are all there, and
  // the size alone makes it unreadable.
  const std::string huge = read("LEXITO.INI") + ";" + std::string(PRF_MAX_FILE, 'x') + "\n";
  struct Case {
    const char* what;
    std::string file;
  };
  // The two entries with known keys show that a key counts only within its own section.
  const Case cases[] = {
      {"empty file", ""},
      {"only comments and blank lines", "; nothing here\n\n   \n"},
      {"binary junk", binary},
      {"another program's profile", "[Andere]\nAnzahlAbfragen = 28 00\nFont = \"Arial\"\n"},
      {"keys without a section", "AnzahlAbfragen = 28 00\nFont = \"Arial\"\n"},
      {"profile too large", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("LEXITO.INI", c.file);
    EXPECT_EQ(read_options(), OPTIONS_UNREADABLE);
    EXPECT_EQ(dump(lexitorium_options), dump(defaults()));
    EXPECT_TRUE(boxes().empty());

    // What the main window does next.
    EXPECT_EQ(Write_Options(kOwner), 0);
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(lexitorium_options), dump(defaults()));
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(listing(), std::set<std::string>{"LEXITO.INI"});
  }
}

TEST_F(Options, ProfileThatCannotBeOpenedGivesResultTwo) {
  // A folder of that name exists but cannot be opened as a file, which is told apart from no
  // profile at all: result 2 with defaults, not an untouched record.
  fs::create_directory("LEXITO.INI");
  EXPECT_EQ(read_options(), OPTIONS_UNREADABLE);
  EXPECT_EQ(dump(lexitorium_options), dump(defaults()));
  EXPECT_TRUE(boxes().empty());

  // Writing cannot replace a folder: the box, and the folder stays.
  EXPECT_EQ(Write_Options(kOwner), 1);
  const std::vector<Box> expected{{kOwner, "LEXITO.INI konnte nicht geöffnet werden!"_cp}};
  EXPECT_EQ(boxes(), expected);
  EXPECT_TRUE(fs::is_directory("LEXITO.INI"));
}

TEST_F(Options, FailedWriteKeepsTheOldProfile) {
  store(distinct());
  const std::string old = read("LEXITO.INI");
  // A file size limit makes the write fail, for any user, root included.
  const auto write_over_the_limit = [] {
    // By default this signal would end the process; ignored, it lets the write return an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit fsize{64, 64};
    setrlimit(RLIMIT_FSIZE, &fsize);
    Load_Std_Options();
    boxes().clear();
    const bool failed = Write_Options(kOwner) == 1;
    const bool told = boxes() == std::vector<Box>{{kOwner, "LEXITO.INI konnte nicht geschlossen werden!"}};
    // Leaves without exit handlers or static destructors, which belong to the parent's run.
    std::_Exit(failed && told ? 0 : 1);
  };
  EXPECT_EXIT(write_over_the_limit(), testing::ExitedWithCode(0), "");
  EXPECT_EQ(read("LEXITO.INI"), old);
  EXPECT_EQ(listing(), std::set<std::string>{"LEXITO.INI"});
}

TEST_F(Options, WorksWithoutRecordPool) {
  Release_Pool();
  const LEXITORIUM_OPTIONS written = distinct();
  store(written);
  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(dump(lexitorium_options), dump(written));
  EXPECT_TRUE(boxes().empty());
}

// With the pool full the options are read and written all the same; with
// one block free, each call gives its scratch block back.
TEST_F(Options, ScratchBlockFromAFullPoolIsGivenBack) {
  std::vector<PVOID> taken;
  for (PVOID p; DosSubAllocMem(Memory, &p, SCRATCH_BLOCK) == NO_ERROR;) taken.push_back(p);
  // Guards against a pool that refuses early for another reason, which would make the rest prove
  // nothing.
  ASSERT_GT(taken.size(), 1000u);

  const LEXITORIUM_OPTIONS written = distinct();
  store(written);
  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(dump(lexitorium_options), dump(written));

  // With a single free block, a read that kept its scratch block would leave none for the
  // allocation below, and the same holds for the write.
  ASSERT_EQ(DosSubFreeMem(Memory, taken.back(), SCRATCH_BLOCK), NO_ERROR);
  taken.pop_back();
  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(Write_Options(kOwner), 0);
  PVOID again = nullptr;
  EXPECT_EQ(DosSubAllocMem(Memory, &again, SCRATCH_BLOCK), NO_ERROR);
  EXPECT_TRUE(boxes().empty());
}

// ---- The options of "Fällige Vokabeln" -------------------------------------------------

constexpr char kD[] = "DueOptions";

// The keys of "DueOptions", with their fields.
struct DueKey {
  const char* key;
  USHORT* (*field)(Due_Options&);
};
const DueKey kDueKeys[] = {
    {"Intervall1", [](Due_Options& o) { return &o.intervall[0]; }},
    {"Intervall2", [](Due_Options& o) { return &o.intervall[1]; }},
    {"Intervall3", [](Due_Options& o) { return &o.intervall[2]; }},
    {"Intervall4", [](Due_Options& o) { return &o.intervall[3]; }},
    {"Intervall5", [](Due_Options& o) { return &o.intervall[4]; }},
    {"Intervall6", [](Due_Options& o) { return &o.intervall[5]; }},
    {"Intervall7", [](Due_Options& o) { return &o.intervall[6]; }},
    {"Intervall8", [](Due_Options& o) { return &o.intervall[7]; }},
    {"Intervall9", [](Due_Options& o) { return &o.intervall[8]; }},
    {"Intervall10", [](Due_Options& o) { return &o.intervall[9]; }},
    {"NieAbgefragte", [](Due_Options& o) { return &o.nie_abgefragte; }},
    {"Richtung", [](Due_Options& o) { return &o.richtung; }},
    {"Hoechstens", [](Due_Options& o) { return &o.anz_abfragen; }},
};

std::string dump(Due_Options o) {
  std::ostringstream s;
  for (const DueKey& k : kDueKeys) s << k.key << '=' << *k.field(o) << ' ';
  return s.str();
}

// Valid values other than the defaults in every field.
Due_Options distinct_due() { return {{3, 5, 7, 11, 13, 17, 19, 23, 29, 9999}, 0, 1, 300}; }

TEST_F(Options, TheDueOptionsAreWrittenInTheirOwnSectionAndReadBack) {
  due_options = distinct_due();
  Load_Std_Options();
  EXPECT_EQ(dump(due_options), dump(DUE_DEFAULT_OPTIONS));
  EXPECT_EQ(dump(DUE_DEFAULT_OPTIONS),
            "Intervall1=1 Intervall2=2 Intervall3=4 Intervall4=8 Intervall5=16 Intervall6=32 "
            "Intervall7=64 Intervall8=128 Intervall9=256 Intervall10=512 NieAbgefragte=1 "
            "Richtung=0 Hoechstens=50 ");

  const LEXITORIUM_OPTIONS written = distinct();
  due_options = distinct_due();
  store(written);
  EXPECT_NE(read("LEXITO.INI").find("[DueOptions]\n"), std::string::npos);
  EXPECT_NE(read("LEXITO.INI").find("Intervall10 = 0F 27\n"), std::string::npos);  // 9999, as two bytes

  due_options = DUE_DEFAULT_OPTIONS;
  EXPECT_EQ(read_options(), OPTIONS_READ);
  EXPECT_EQ(dump(due_options), dump(distinct_due()));
  EXPECT_EQ(dump(lexitorium_options), dump(written));
  EXPECT_TRUE(boxes().empty());

  // Without a profile nothing is read and nothing changes.
  fs::remove("LEXITO.INI");
  EXPECT_EQ(read_options(), OPTIONS_NO_PROFILE);
  EXPECT_EQ(dump(due_options), dump(distinct_due()));
}

// A value that is missing, of the wrong size or outside its range takes its
// default, without a box; the other values are read as written.
TEST_F(Options, ADamagedDueValueTakesItsDefaultSilently) {
  struct Case {
    const char* key;
    std::string bytes;  // the value; empty: the key is deleted
  };
  // Two bytes, low byte first, as the profile holds them: 301 is 0x012D and becomes 2D 01.
  const auto u16 = [](unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  // Covers a deleted key, one and three bytes in place of two, and values just outside the ranges:
  // 0 and 10000 for an interval, 2 for the two values that are 0 or 1, and 0 and 301 for
  // Hoechstens.
  const Case cases[] = {
      {"Intervall1", ""},     {"Intervall1", u16(0)},        {"Intervall5", u16(10000)}, {"Intervall10", u16(65535)},
      {"Intervall3", "\x05"}, {"Intervall3", u16(5) + '\0'}, {"NieAbgefragte", u16(2)},  {"Richtung", u16(2)},
      {"Richtung", ""},       {"Hoechstens", u16(0)},        {"Hoechstens", u16(301)},   {"Hoechstens", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " of " + std::to_string(c.bytes.size()) + " bytes");
    due_options = distinct_due();
    store(distinct());
    const HINI hini = PrfOpenProfile("LEXITO.INI");
    ASSERT_TRUE(PrfWriteProfileData(hini, kD, c.key, c.bytes.empty() ? nullptr : c.bytes.data(),
                                    static_cast<ULONG>(c.bytes.size())));
    ASSERT_TRUE(PrfCloseProfile(hini));

    Due_Options expected = distinct_due();
    Due_Options defaults = DUE_DEFAULT_OPTIONS;
    for (const DueKey& k : kDueKeys)
      if (k.key == std::string(c.key)) *k.field(expected) = *k.field(defaults);
    due_options = distinct_due();
    EXPECT_EQ(read_options(), OPTIONS_READ);
    EXPECT_EQ(dump(due_options), dump(expected));
    EXPECT_EQ(dump(lexitorium_options), dump(distinct()));
    EXPECT_TRUE(boxes().empty());
  }
  // A text line in place of a number, as typed into the file.
  due_options = distinct_due();
  store(distinct());
  std::string file = read("LEXITO.INI");
  // Starts at the section line, so that a key of the same name in an earlier section is not taken.
  const std::size_t at = file.find("\nRichtung =", file.find("[DueOptions]"));
  ASSERT_NE(at, std::string::npos);
  file.replace(at + 1, file.find('\n', at + 1) - at - 1, "Richtung = \"1\"");
  write("LEXITO.INI", file);
  EXPECT_EQ(read_options(), OPTIONS_READ);
  // The record held 1 and the text says 1, so 0 shows that the default was used.
  EXPECT_EQ(due_options.richtung, 0);
  EXPECT_TRUE(boxes().empty());
}

// The designed keys alone tell a profile of ours: a file with only the due
// options is none, and everything takes its default.
TEST_F(Options, AFileWithOnlyTheDueOptionsIsNoProfile) {
  // Both values are valid, 5 and 10, yet they are not taken over, as the result below expects the
  // defaults for the due options too.
  write("LEXITO.INI", "[DueOptions]\nIntervall1 = 05 00\nHoechstens = 0A 00\n");
  due_options = distinct_due();
  EXPECT_EQ(read_options(), OPTIONS_UNREADABLE);
  EXPECT_EQ(dump(due_options), dump(DUE_DEFAULT_OPTIONS));
  EXPECT_EQ(dump(lexitorium_options), dump(defaults()));
  EXPECT_TRUE(boxes().empty());
}

TEST(SortNames, WordBlankAndArrowInTheirOrder) {
  std::vector<std::string> names;
  for (const VocSortOrder& s : VOC_SORT_ORDERS) names.emplace_back(s.name);
  // The order is part of the check. The arrow byte 0x18 points up and 0x19, used for Eingabedatum
  // alone, points down.
  EXPECT_EQ(names, (std::vector<std::string>{"Alphabetisch \x18", "Lernstatus \x18", "Eingabedatum \x19",
                                             "Letzte Abfrage \x18", "Wissensstand \x18"}));
  for (const std::string& n : names) {
    SCOPED_TRACE(cp850::to_utf8(n));
    EXPECT_LT(n.size(), PO_SORT_SIZE);
  }
}

}  // namespace
