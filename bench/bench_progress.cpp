// The learning progress window (dialog 2300) opening on a list of 3000
// entries against the same window on a list of 10, on the offscreen
// platform: from WinLoadDlg until the window is shown and its chart painted
// once, by the window's own code. Each iteration opens both, one after the
// other, so that both see the same machine; the ratio of the sums is
// printed, and the median of five repetitions is held against 1.3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "learn/learn.h"
#include "pm/win/gpi.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "ui/shared.h"

namespace {

constexpr LONG kSmall = 10;
constexpr double kLimit = 1.3;

// ---- The record list ---------------------------------------------------------------
// 3000 entries spread over the stages, with wrong and right answers, some
// never asked and some asked on the day of the run; made once. The list of
// 10 is its first ten entries, cut off behind the tenth and joined again
// afterwards: both windows open on lists that stand in memory alike, and
// making a list between two openings would leave the caches cold for one of
// them only.
testing_common::ShortList* g_list = nullptr;

void MakeList(LONG count) {
  if (Reserve_Pool() != 0) {
    std::fprintf(stderr, "no record pool\n");
    std::exit(1);
  }
  std::mt19937 rng(2300);
  for (LONG k = 0; k < count; ++k) {
    vocrecord r{};
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "palabra%u", static_cast<unsigned>(rng() % 5000));
    std::snprintf(r.trans_1, VOC_TEXT, k % 7 ? "Wort %ld" : "eine recht lange Bedeutung Nummer %ld",
                  static_cast<long>(k));
    r.input = {static_cast<USHORT>(rng() % 28 + 1), static_cast<USHORT>(rng() % 12 + 1), 2024};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.repeat_false = static_cast<LONG>(rng() % 12);
    r.repeat_true = static_cast<LONG>(rng() % 30);
    r.repeat = r.repeat_false + r.repeat_true;
    r.last_repeat = rng() % 4 == 0 ? voc_date{1, 1, 1} : voc_date{static_cast<USHORT>(rng() % 28 + 1), 3, 2025};
    if (testing_common::AppendRecord(r) == nullptr) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
  }
  static testing_common::ShortList list(kSmall);
  g_list = &list;
}

// ---- Opening the window --------------------------------------------------------------
bool g_painted = false;

// The window's own procedure, noting when its chart is painted.
MRESULT BenchDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  const MRESULT r = Progress_DlgProc(hwnd, msg, mp1, mp2);
  if (msg == WM_DRAWITEM && SHORT1FROMMP(mp1) == PROGRESS_CHART) g_painted = true;
  return r;
}

using bench::Settle;
using bench::ThreadSeconds;

// Opens the window on the list there is, until it is shown and its chart
// painted; the seconds it took. The window goes again afterwards, unmeasured.
double Open(std::string* total) {
  g_painted = false;
  const double t0 = ThreadSeconds();
  const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, BenchDlgProc, 0, DLG_PROGRESS, nullptr);
  if (!dlg) return -1;
  WinShowWindow(dlg, TRUE);
  for (int i = 0; i < 100 && !g_painted; ++i) QCoreApplication::processEvents();
  Settle();
  const double seconds = ThreadSeconds() - t0;
  char text[16];
  WinQueryDlgItemText(dlg, PROGRESS_TOTAL, sizeof text, text);
  *total = text;
  WinDestroyWindow(dlg);
  Settle();
  return g_painted ? seconds : -1;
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
    state.SkipWithError("the chart was not painted");
    return;
  }
  if (total_small != std::to_string(kSmall) || total_big != std::to_string(VOC_MAX))
    state.SkipWithError("the window shows another number of entries");
  state.counters["small_ms"] = benchmark::Counter(small * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = small > 0 ? big / small : 0;
}
BENCHMARK(BM_open)->Name("open_3000_vs_10")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  Current_Date.day = 14;
  Current_Date.month = 3;
  Current_Date.year = 2025;
  // The first window of a run pays for fonts and styles: opened once
  // before anything is measured.
  MakeList(VOC_MAX);
  g_list->UseShort();
  std::string ignored;
  Open(&ignored);

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Release_Pool();

  if (!reporter.Has("open_3000_vs_10")) return 1;
  const double ratio = reporter.Median("open_3000_vs_10", "ratio");
  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  std::printf("%-16s %8.2f ms / 10 entries %7.2f ms = %5.2f  (limit %.1f) %s\n", "open 3000",
              reporter.Median("open_3000_vs_10", "ms"), reporter.Median("open_3000_vs_10", "small_ms"), ratio, kLimit,
              ratio <= kLimit ? "ok" : "TOO SLOW");
  return ratio <= kLimit ? 0 : 1;
}
