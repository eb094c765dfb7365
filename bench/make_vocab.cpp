// Writes a vocabulary file of realistic entries for the benchmarks: English
// phrases with their German meanings, every field set, 272-byte records.
//
//   make_vocab OUT.LXT [COUNT]     (COUNT 1 to 3000, default 3000)
//
// The same count always gives the same file.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pm/base/cp850.h"

namespace {

// Builds each record in a zeroed buffer from one noun and one adjective, then appends it to the
// output before starting the next. The loop index alone picks the words, while dates and counters
// come from one generator state carried from record to record. Neither depends on COUNT, so a
// shorter file equals the beginning of a longer one. The order and number of the draws belong to
// the result: one draw added or dropped changes the records after it. Bad arguments return 2,
// failures with a text or the file end with 1.
constexpr std::size_t kRecordSize = 272;
// Includes the terminating zero, so a text has at most 39 CP850 characters.
constexpr std::size_t kTextSize = 40;
// One more would repeat a phrase: index 3000 gives noun 0 and adjective (50 * 7 + 3000) % 50 = 0,
// "the old house" again.
constexpr int kMaxCount = 3000;

enum Gender { M, F, N };

// The plurals are written out because no rule here could derive pairs such as "man" and "men" or
// "bread" and "loaves".
struct Noun {
  const char* en;
  const char* en_plural;
  Gender gender;
  const char* de;
  const char* de_plural;
};

struct Adjective {
  const char* en;
  const char* de;  // stem: "alt" gives "alte", "alter", "altes", "alten"
};

// 60 nouns x 50 adjectives = 3000 different phrases.
constexpr std::array<Noun, 60> kNouns{{
    {"house", "houses", N, "Haus", "Häuser"},         {"man", "men", M, "Mann", "Männer"},
    {"woman", "women", F, "Frau", "Frauen"},          {"child", "children", N, "Kind", "Kinder"},
    {"tree", "trees", M, "Baum", "Bäume"},            {"street", "streets", F, "Straße", "Straßen"},
    {"book", "books", N, "Buch", "Bücher"},           {"garden", "gardens", M, "Garten", "Gärten"},
    {"door", "doors", F, "Tür", "Türen"},             {"window", "windows", N, "Fenster", "Fenster"},
    {"dog", "dogs", M, "Hund", "Hunde"},              {"cat", "cats", F, "Katze", "Katzen"},
    {"car", "cars", M, "Wagen", "Wagen"},             {"city", "cities", F, "Stadt", "Städte"},
    {"village", "villages", N, "Dorf", "Dörfer"},     {"river", "rivers", M, "Fluss", "Flüsse"},
    {"mountain", "mountains", M, "Berg", "Berge"},    {"lake", "lakes", M, "See", "Seen"},
    {"forest", "forests", M, "Wald", "Wälder"},       {"flower", "flowers", F, "Blume", "Blumen"},
    {"bird", "birds", M, "Vogel", "Vögel"},           {"table", "tables", M, "Tisch", "Tische"},
    {"chair", "chairs", M, "Stuhl", "Stühle"},        {"bed", "beds", N, "Bett", "Betten"},
    {"kitchen", "kitchens", F, "Küche", "Küchen"},    {"school", "schools", F, "Schule", "Schulen"},
    {"teacher", "teachers", M, "Lehrer", "Lehrer"},   {"doctor", "doctors", F, "Ärztin", "Ärztinnen"},
    {"friend", "friends", M, "Freund", "Freunde"},    {"neighbour", "neighbours", F, "Nachbarin", "Nachbarinnen"},
    {"letter", "letters", M, "Brief", "Briefe"},      {"newspaper", "newspapers", F, "Zeitung", "Zeitungen"},
    {"apple", "apples", M, "Apfel", "Äpfel"},         {"bread", "loaves", N, "Brot", "Brote"},
    {"cup", "cups", F, "Tasse", "Tassen"},            {"glass", "glasses", N, "Glas", "Gläser"},
    {"key", "keys", M, "Schlüssel", "Schlüssel"},     {"clock", "clocks", F, "Uhr", "Uhren"},
    {"shoe", "shoes", M, "Schuh", "Schuhe"},          {"coat", "coats", M, "Mantel", "Mäntel"},
    {"shirt", "shirts", N, "Hemd", "Hemden"},         {"hat", "hats", M, "Hut", "Hüte"},
    {"train", "trains", M, "Zug", "Züge"},            {"ship", "ships", N, "Schiff", "Schiffe"},
    {"bridge", "bridges", F, "Brücke", "Brücken"},    {"church", "churches", F, "Kirche", "Kirchen"},
    {"castle", "castles", N, "Schloss", "Schlösser"}, {"tower", "towers", M, "Turm", "Türme"},
    {"island", "islands", F, "Insel", "Inseln"},      {"field", "fields", N, "Feld", "Felder"},
    {"horse", "horses", N, "Pferd", "Pferde"},        {"cow", "cows", F, "Kuh", "Kühe"},
    {"mouse", "mice", F, "Maus", "Mäuse"},            {"song", "songs", N, "Lied", "Lieder"},
    {"picture", "pictures", N, "Bild", "Bilder"},     {"room", "rooms", M, "Raum", "Räume"},
    {"wall", "walls", F, "Wand", "Wände"},            {"road", "roads", M, "Weg", "Wege"},
    {"stone", "stones", M, "Stein", "Steine"},        {"boat", "boats", N, "Boot", "Boote"},
}};

constexpr std::array<Adjective, 50> kAdjectives{{
    {"old", "alt"},         {"new", "neu"},           {"big", "groß"},         {"small", "klein"},
    {"beautiful", "schön"}, {"ugly", "hässlich"},     {"long", "lang"},        {"short", "kurz"},
    {"high", "hoch"},       {"deep", "tief"},         {"wide", "breit"},       {"narrow", "schmal"},
    {"heavy", "schwer"},    {"light", "leicht"},      {"warm", "warm"},        {"cold", "kalt"},
    {"hot", "heiß"},        {"cool", "kühl"},         {"dark", "dunkel"},      {"bright", "hell"},
    {"quiet", "ruhig"},     {"loud", "laut"},         {"fast", "schnell"},     {"slow", "langsam"},
    {"clean", "sauber"},    {"dirty", "schmutzig"},   {"cheap", "billig"},     {"expensive", "teuer"},
    {"rich", "reich"},      {"poor", "arm"},          {"young", "jung"},       {"strong", "stark"},
    {"weak", "schwach"},    {"friendly", "freundlich"}, {"angry", "wütend"},   {"happy", "glücklich"},
    {"sad", "traurig"},     {"famous", "berühmt"},    {"strange", "fremd"},    {"empty", "leer"},
    {"full", "voll"},       {"green", "grün"},        {"red", "rot"},          {"white", "weiß"},
    {"black", "schwarz"},   {"blue", "blau"},         {"yellow", "gelb"},      {"brown", "braun"},
    {"sweet", "süß"},       {"bitter", "bitter"},
}};

// The adjective's form behind the definite article (singular, plural) and
// behind the indefinite one; "hoch", "dunkel" and "teuer" change their stem.
std::string inflect(const char* stem, const char* ending) {
  std::string s = stem;
  // The ending is added to the changed stem: "hoch" with "e" gives "hohe", "dunkel" with "er"
  // gives "dunkler".
  if (s == "hoch") s = "hoh";
  else if (s == "dunkel") s = "dunkl";
  else if (s == "teuer") s = "teur";
  return s + ending;
}

// The articles bring their own trailing space, so callers append the next word directly.
const char* definite(Gender g) { return g == M ? "der " : g == F ? "die " : "das "; }
const char* indefinite(Gender g) { return g == M ? "ein " : g == F ? "eine " : "ein "; }
// Behind "ein" the adjective has to show the gender: "ein alter Baum", "eine alte Frau", "ein
// altes Haus".
const char* strong_ending(Gender g) { return g == M ? "er" : g == F ? "e" : "es"; }

// Writes no terminator and no padding; both come from the zeros already in rec, so each field may
// be written only once into a fresh buffer.
void put_text(unsigned char* rec, std::size_t offset, const std::string& utf8) {
  std::string text;
  // The length counts after the conversion, since an umlaut takes two bytes in UTF-8 but one in
  // CP850. Exactly 40 is refused too, as it would leave no room for the zero.
  if (!cp850::from_utf8(utf8, text) || text.size() >= kTextSize) {
    std::fprintf(stderr, "make_vocab: text does not fit a field: %s\n", utf8.c_str());
    std::exit(1);
  }
  std::memcpy(rec + offset, text.data(), text.size());
}

// Low byte first whatever the machine's own byte order: 2000 is 0x07D0 and is stored as D0 07.
void put16(unsigned char* rec, std::size_t offset, unsigned v) {
  rec[offset] = static_cast<unsigned char>(v & 0xFF);
  rec[offset + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

void put32(unsigned char* rec, std::size_t offset, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) rec[offset + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// A small fixed generator, so the file is the same on every machine.
std::uint32_t next(std::uint32_t& state) {
  // Unsigned arithmetic wraps at 32 bits by definition, which keeps the sequence identical across
  // compilers.
  state = state * 1664525u + 1013904223u;
  // The lowest bits of such a generator repeat after very few steps, the last one simply
  // alternating, so they are dropped before callers take a remainder.
  return state >> 8;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_vocab OUT.LXT [COUNT]\n");
    return 2;
  }
  const int count = argc == 3 ? std::atoi(argv[2]) : kMaxCount;
  // atoi gives 0 for text that is not a number, so that is refused here as well. The check
  // precedes fopen, which would empty an existing file.
  if (count < 1 || count > kMaxCount) {
    std::fprintf(stderr, "make_vocab: COUNT must be 1 to %d\n", kMaxCount);
    return 2;
  }
  // Binary mode, because a text mode that expands line ends would lengthen records holding a byte
  // 0x0A.
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }

  std::uint32_t state = 1999;
  for (int i = 0; i < count; ++i) {
    // Walk nouns fastest and adjectives by a stride, so neighbours differ.
    const Noun& n = kNouns[i % kNouns.size()];
    // A noun returns after 60 records with its adjective moved on by 67, that is 17 modulo 50. 17
    // and 50 share no factor, so a noun meets all 50 adjectives before one repeats: "house" is
    // "old" at index 0 and "cool" at 60. Check this again when changing the stride or a table's
    // size.
    const Adjective& a = kAdjectives[(i / kNouns.size() * 7 + i) % kAdjectives.size()];
    // Must be zeroed anew for each record, or the tail of a longer text would remain behind a
    // shorter one.
    std::array<unsigned char, kRecordSize> rec{};
    put_text(rec.data(), 0, std::string("the ") + a.en + " " + n.en);
    put_text(rec.data(), 40, std::string("the ") + a.en + " " + n.en_plural);
    put_text(rec.data(), 80, std::string(definite(n.gender)) + inflect(a.de, "e") + " " + n.de);
    put_text(rec.data(), 120, std::string("die ") + inflect(a.de, "en") + " " + n.de_plural);
    put_text(rec.data(), 160, std::string(indefinite(n.gender)) + inflect(a.de, strong_ending(n.gender)) + " " + n.de);
    // Takes the bare stem without inflect, so "hoch" stays "hoch" here.
    put_text(rec.data(), 200, std::string(definite(n.gender)) + n.de + " (" + a.de + ")");

    const unsigned in_year = 1995 + next(state) % 30;
    const unsigned in_month = 1 + next(state) % 12;
    // Stops at 28 so that the day exists in whichever month was drawn.
    const unsigned in_day = 1 + next(state) % 28;
    put16(rec.data(), 240, in_day);
    put16(rec.data(), 242, in_month);
    put16(rec.data(), 244, in_year);
    put16(rec.data(), 246, 1 + next(state) % 10);
    // About four in five entries count as asked. The others skip the later draws, so records use
    // up different numbers of draws.
    const bool asked = next(state) % 5 != 0;
    const std::uint32_t right = asked ? next(state) % 30 : 0;
    const std::uint32_t wrong = asked ? next(state) % 15 : 0;
    // The total is derived from its parts and so agrees with them. It can be 0 for an asked entry
    // too; only the date below tells the two cases apart.
    put32(rec.data(), 248, right + wrong);
    put32(rec.data(), 252, wrong);
    put32(rec.data(), 256, right);
    if (asked) {  // asked some time after it was typed in
      // in_year is at most 2024, so the divisor is at least 1 and the result stays within in_year
      // to 2024.
      const unsigned last_year = in_year + next(state) % (2025 - in_year);
      put16(rec.data(), 260, 1 + next(state) % 28);
      // In the year of entry the month lies halfway to December, without a draw: March gives 3 + 9
      // / 2 = 7.
      put16(rec.data(), 262, last_year == in_year ? in_month + (12 - in_month) / 2 : 1 + next(state) % 12);
      put16(rec.data(), 264, last_year);
    } else {  // never asked
      // Day, month and year all 1 are what Meets_Tag_Options in edit/dlgproc.cpp tests for to find
      // entries never asked.
      put16(rec.data(), 260, 1);
      put16(rec.data(), 262, 1);
      put16(rec.data(), 264, 1);
    }
    // The last field written; bytes 268 to 271 keep their zeros.
    put16(rec.data(), 266, 22);
    if (std::fwrite(rec.data(), 1, rec.size(), out) != rec.size()) {
      // Reported before fclose, which could change errno.
      std::perror(argv[1]);
      std::fclose(out);
      return 1;
    }
  }
  // Buffered records may reach the disk only now, so a full disk can first show up here.
  if (std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
