// Flash cards (dialog 2600) and the choice of four (dialog 2700) opening on
// a list of 3000 entries against the same on a list of 10, on the offscreen
// platform: from choosing the entries (all, in random order, at most 300)
// until the first card or question is shown, by the program's own code.
// Each iteration opens both, one after the other; the medians of five
// repetitions are held against 1.3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/measure.h"
#include "learn/deck.h"
#include "learn/learn.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "ui/shared.h"

namespace {

constexpr LONG kSmall = 10;
constexpr double kLimit = 1.3;
constexpr voc_date kToday = {14, 3, 2025};

// 3000 entries over the stages, with different answers; the list of 10 is
// its first ten, cut off behind the tenth and joined again afterwards.
testing_common::ShortList* g_list = nullptr;

void MakeList() {
  if (Reserve_Pool() != 0) std::exit(1);
  std::mt19937 rng(2600);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord r{};
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "palabra%ld", static_cast<long>(k));
    std::snprintf(r.trans_1, VOC_TEXT, "Wort %ld", static_cast<long>(k));
    if (k % 3 == 0) std::snprintf(r.trans_2, VOC_TEXT, "noch ein Wort");
    r.input = {1, 1, 2024};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.last_repeat = {static_cast<USHORT>(rng() % 28 + 1), 2, 2025};
    if (testing_common::AppendRecord(r) == nullptr) std::exit(1);
  }
  static testing_common::ShortList list(kSmall);
  g_list = &list;
}

// Chooses and opens the dialog on the list there is, until the first card
// or question is shown; the seconds it took.
double Open(ULONG dialog) {
  const Deck_Options o{0, DECK_ALL, LS_FIRST, LS_LAST, 1, DECK_COUNT_MAX};
  const double t0 = bench::ThreadSeconds();
  const std::vector<LONG> chosen = Choose_Deck(head, voc_index, o, kToday, due_options, deck_random);
  const HWND dlg = Open_Deck(dialog, o.richtung, chosen);
  if (!dlg) return -1;
  WinShowWindow(dlg, TRUE);
  bench::Settle();
  const double seconds = bench::ThreadSeconds() - t0;
  Close_Deck(dlg);
  bench::Settle();
  return seconds;
}

void BM_open(benchmark::State& state, ULONG dialog) {
  double big = 0, small = 0;
  if (!bench::InTurns(
          state,
          [&] {
            g_list->UseShort();
            return Open(dialog);
          },
          [&] {
            g_list->UseWhole();
            return Open(dialog);
          },
          small, big))
    state.SkipWithError("a dialog did not open");
  state.counters["small_ms"] = benchmark::Counter(small * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = small > 0 ? big / small : 0;
}
BENCHMARK_CAPTURE(BM_open, cards, DLG_CARDS)->Name("cards_3000_vs_10")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_open, choice, DLG_CHOICE)
    ->Name("choice_3000_vs_10")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  hwndFrame = HWND_DESKTOP;
  deck_random.seed(2600);
  MakeList();
  // The first window of a run pays for fonts and styles.
  g_list->UseShort();
  Open(DLG_CARDS);

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Release_Pool();

  bool ok = true;
  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  for (const char* name : {"cards_3000_vs_10", "choice_3000_vs_10"}) {
    if (!reporter.Has(name)) return 1;
    const double ratio = reporter.Median(name, "ratio");
    ok = ok && ratio <= kLimit;
    std::printf("%-18s %8.2f ms / 10 entries %7.2f ms = %5.2f  (limit %.1f) %s\n", name, reporter.Median(name, "ms"),
                reporter.Median(name, "small_ms"), ratio, kLimit, ratio <= kLimit ? "ok" : "TOO SLOW");
  }
  return ok ? 0 : 1;
}
