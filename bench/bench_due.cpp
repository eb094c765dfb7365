// "Fällige Vokabeln" with 3000 entries, on the offscreen platform:
//  - counting and ordering the due entries (what "~Beginnen" does: the
//    counts of every stage and the positions in the order of asking, into
//    Queries) against the designed query selection of the same list (all
//    stages, the whole file, into Queries), each in turn;
//  - dialog 2400 opening on the 3000 entries against the same dialog on
//    the first ten of them, from WinLoadDlg until it is shown, in turn.
// Processor time of the user-interface thread; the median of five
// repetitions of the opening is held against 1.3, that of counting and
// ordering is reported.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "bench/measure.h"
#include "learn/learn.h"
#include "learn/schedule.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "ui/shared.h"

namespace {

constexpr LONG kSmall = 10;
constexpr double kOpenLimit = 1.3;
constexpr voc_date kToday = {14, 3, 2025};

using bench::Settle;
using bench::ThreadSeconds;

// ---- The record list ---------------------------------------------------------------
// 3000 entries over the stages, a fifth never asked, the others last asked
// on a day of the two years before the run: most of them due, over many
// different days. The list of 10 is its first ten, cut off behind the tenth
// for the opening of the small dialog and joined again afterwards.
testing_common::ShortList* g_list = nullptr;

void MakeList() {
  if (Reserve_Pool() != 0) {
    std::fprintf(stderr, "no record pool\n");
    std::exit(1);
  }
  std::mt19937 rng(2400);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    char foreign[VOC_TEXT], german[VOC_TEXT];
    std::snprintf(foreign, sizeof foreign, "palabra%u", static_cast<unsigned>(rng() % 5000));
    std::snprintf(german, sizeof german, "Wort %ld", static_cast<long>(k));
    if (Append_Entry({foreign, "", german, "", "", ""}, {1, 1, 2023}, static_cast<SHORT>(rng() % 10 + 1)) == nullptr) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
    if (rng() % 5 != 0)
      z->last_repeat = {static_cast<USHORT>(rng() % 28 + 1), static_cast<USHORT>(rng() % 12 + 1),
                        static_cast<USHORT>(2023 + rng() % 3)};
  }
  static testing_common::ShortList list(kSmall);
  g_list = &list;
}

// ---- Counting and ordering against the designed selection ---------------------------------
// One pass takes a few microseconds, and reading the thread's clock is a
// system call that takes more than one here, so each reading spans a batch
// of passes of one kind.
constexpr int kBatch = 20;
LONG g_due = 0;

double Due_Passes() {
  const double t0 = ThreadSeconds();
  for (int pass = 0; pass < kBatch; ++pass) {
    std::fill(std::begin(Queries), std::end(Queries), 0);
    due_stats stats{};
    g_due = Init_Due_Array(head, voc_index, kToday, due_options, Queries, QUERIES_SIZE, &stats);
    benchmark::DoNotOptimize(stats);
  }
  return ThreadSeconds() - t0;
}

double Selection_Passes() {
  const double t0 = ThreadSeconds();
  for (int pass = 0; pass < kBatch; ++pass) benchmark::DoNotOptimize(Init_Random_Array());
  return ThreadSeconds() - t0;
}

void BM_select(benchmark::State& state) {
  g_list->UseWhole();
  query_options = Query_Options{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, QO_WHOLE_FILE, {}, {}, 50};
  constexpr int kRounds = 10;  // of kBatch passes each
  double due = 0, selection = 0;
  for (auto _ : state) {
    double d = 0, s = 0;
    for (int round = 0; round < kRounds; ++round) {
      // Turn about which runs first, so that neither always follows the other.
      if (round % 2) {
        d += Due_Passes();
        s += Selection_Passes();
      } else {
        s += Selection_Passes();
        d += Due_Passes();
      }
    }
    due += d;
    selection += s;
    state.SetIterationTime(d);
  }
  if (g_due < VOC_MAX / 2) state.SkipWithError("fewer due entries than the run means to order");
  state.counters["due_entries"] = static_cast<double>(g_due);
  state.counters["selection_ms"] = benchmark::Counter(selection * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = selection > 0 ? due / selection : 0;
}
BENCHMARK(BM_select)->Name("due_vs_selection_3000")->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- Opening the dialog ---------------------------------------------------------------
// Opens dialog 2400 on the list there is, until it is shown; the seconds it
// took, and the total it shows. The dialog goes again afterwards, unmeasured.
double Open(std::string* total) {
  const double t0 = ThreadSeconds();
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Due_DlgProc, 0, DLG_DUE, nullptr);
  if (!dlg) return -1;
  WinShowWindow(dlg, TRUE);
  Settle();
  const double seconds = ThreadSeconds() - t0;
  char text[16];
  WinQueryDlgItemText(dlg, DUE_TOTAL, sizeof text, text);
  *total = text;
  WinDestroyWindow(dlg);
  Settle();
  return seconds;
}

void BM_open(benchmark::State& state) {
  double big = 0, small = 0;
  std::string total_big, total_small;
  const bool built = bench::InTurns(
      state,
      [&] {
        g_list->UseShort();
        return Open(&total_small);
      },
      [&] {
        g_list->UseWhole();
        return Open(&total_big);
      },
      small, big);
  if (!built) {
    state.SkipWithError("the dialog cannot be built");
    return;
  }
  g_list->UseWhole();
  if (total_big != std::to_string(Count_Due(head, VOC_MAX, kToday, due_options).total))
    state.SkipWithError("the dialog shows another number of due entries");
  state.counters["small_ms"] = benchmark::Counter(small * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = small > 0 ? big / small : 0;
}
BENCHMARK(BM_open)->Name("open_3000_vs_10")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  Current_Date.day = static_cast<UCHAR>(kToday.day);
  Current_Date.month = static_cast<UCHAR>(kToday.month);
  Current_Date.year = kToday.year;
  due_options = DUE_DEFAULT_OPTIONS;
  MakeList();
  // The first window of a run pays for fonts and styles: opened once
  // before anything is measured.
  g_list->UseShort();
  std::string ignored;
  Open(&ignored);

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Release_Pool();

  if (!reporter.Has("due_vs_selection_3000") || !reporter.Has("open_3000_vs_10")) return 1;
  const double select = reporter.Median("due_vs_selection_3000", "ratio");
  const double open = reporter.Median("open_3000_vs_10", "ratio");
  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  std::printf("%-22s %8.3f ms / selection %7.3f ms = %5.2f  (no limit)\n", "count, order (200x)",
              reporter.Median("due_vs_selection_3000", "ms"), reporter.Median("due_vs_selection_3000", "selection_ms"),
              select);
  std::printf("%-22s %8.2f ms / 10 entries %7.2f ms = %5.2f  (limit %.1f) %s\n", "open 3000",
              reporter.Median("open_3000_vs_10", "ms"), reporter.Median("open_3000_vs_10", "small_ms"), open,
              kOpenLimit, open <= kOpenLimit ? "ok" : "TOO SLOW");
  return open <= kOpenLimit ? 0 : 1;
}
