/*
 * Picks the entries that a run asks about and puts together the answers offered for one of them.
 * Choose_Deck returns list positions counted from 1, which the caller maps back to records.
 * Has_Two_Answers tells beforehand whether Choices_For can find a wrong answer to offer. Both
 * compare through Key_Of, as Same_Answer does, so they agree on which answers count as equal.
 */
#include "learn/deck.h"

#include <algorithm>
#include <chrono>

#include "learn/schedule.h"

std::mt19937 deck_random(
    static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));

namespace {

// The direction whose question is German, as the drill numbers it.
constexpr USHORT kGermanAsked = 0;

// An answer as Same_Answer compares it.
std::string Key_Of(const std::string& answer) {
  // " Haus " and "haus" both give "haus"; blanks inside stay, and letters beyond A to Z keep their
  // case. An answer of blanks alone gives the empty key, which the callers pass over.
  const std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string key = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace

std::vector<LONG> Choose_Deck(const vocrecord* first, LONG count, const Deck_Options& o, voc_date today,
                              const Due_Options& due, std::mt19937& random) {
  std::vector<LONG> chosen;
  if (o.welche == DECK_DUE) {
    // Room for the case that every entry is due; cut to the number found afterwards. A negative
    // count would otherwise turn into a huge size.
    chosen.resize(static_cast<std::size_t>(std::max<LONG>(count, 0)));
    const LONG n = Init_Due_Array(first, count, today, due, chosen.data(), count);
    chosen.resize(static_cast<std::size_t>(n));
  } else {
    const vocrecord* r = first;
    for (LONG position = 1; position <= count; ++position, r = r->next) {
      const SHORT stage = r->ls >= LS_FIRST && r->ls <= LS_LAST ? r->ls : LS_FIRST;
      if (o.welche == DECK_ALL || (stage >= o.von && stage <= o.bis)) chosen.push_back(position);
    }
  }
  // Cut before shuffling, so chance changes the order but not the selection: of 20 due entries
  // with a limit of 5, the five most overdue are asked.
  if (chosen.size() > o.hoechstens) chosen.resize(o.hoechstens);
  if (o.zufall != 0) std::shuffle(chosen.begin(), chosen.end(), random);
  return chosen;
}

std::string Choice_Answer(const vocrecord& r, USHORT direction) {
  return std::string(Entry_Text(direction == kGermanAsked ? r.fremd_vok_1 : r.trans_1));
}

bool Same_Answer(const std::string& a, const std::string& b) { return Key_Of(a) == Key_Of(b); }

std::vector<std::string> Choices_For(const vocrecord& asked, const std::vector<const vocrecord*>& file,
                                     USHORT direction, std::mt19937& random, std::size_t* right) {
  std::vector<std::string> choices{Choice_Answer(asked, direction)};
  std::vector<std::string> keys{Key_Of(choices[0])};
  // From a random place on through the whole file; the file's order is
  // the caller's, shuffled once for a run.
  const std::size_t n = file.size();
  // An empty file needs the test, as n - 1 would wrap around.
  const std::size_t start = n > 0 ? std::uniform_int_distribution<std::size_t>(0, n - 1)(random) : 0;
  for (std::size_t i = 0; i < n && choices.size() < 4; ++i) {
    const std::string answer = Choice_Answer(*file[(start + i) % n], direction);
    std::string key = Key_Of(answer);
    // This also drops the asked entry when the walk meets it, since its key is in keys from the
    // start.
    if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(std::move(key));
    choices.push_back(answer);
  }
  // Shuffles indexes rather than texts so that the right answer, index 0, can be found again:
  // places 2, 0, 1 put it second and set right to 1.
  std::vector<std::size_t> places(choices.size());
  for (std::size_t i = 0; i < places.size(); ++i) places[i] = i;
  std::shuffle(places.begin(), places.end(), random);
  std::vector<std::string> shown(choices.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    shown[i] = choices[places[i]];
    if (places[i] == 0 && right != nullptr) *right = i;
  }
  return shown;
}

bool Has_Two_Answers(const std::vector<const vocrecord*>& file, USHORT direction) {
  std::string first;
  for (const vocrecord* r : file) {
    const std::string key = Key_Of(Choice_Answer(*r, direction));
    // An empty first means that no answer has been found yet.
    if (key.empty() || key == first) continue;
    if (!first.empty()) return true;
    first = key;
  }
  return false;
}
