// The exchange with other programs on 3000 entries, each beside its floor in
// the same run, in turns:
// - the preview of a KVTML file ("Import prüfen" shown with every entry
//   judged, from the file chosen on) beside the preview of the same entries
//   as a tab-separated list, in processor time of the user-interface thread
//   with layout and painting; limit 2;
// - the export for other programs as a table and as KVTML (the text made
//   and written through a flushed temporary file renamed over the target)
//   beside the export of the same list, in wall-clock time, since the flush
//   to the disk is part of the wait; limit 2 each.
// Prints the medians of five repetitions and their ratios; exit code 0 only
// when every ratio is within its limit.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/measure.h"
#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "store/dbank.h"
#include "exchange/exchange.h"
#include "store/export.h"
#include "exchange/import.h"
#include "exchange/importdlg.h"
#include "tests/common/entries.h"

namespace {

constexpr double kLimit = 2.0;

const char* const kStems[] = {"haus", "Baum", "apfel", "ähnlich", "Zebra", "wort", "Straße", "lernen", "señor"};

// 3000 entries with more meanings, second forms, stages and answers here
// and there.
void MakeList() {
  std::mt19937 rng(2026);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord r{};
    std::string stem;
    cp850::from_utf8(kStems[rng() % 9], stem);
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "%s%u", stem.c_str(), static_cast<unsigned>(rng() % 50000));
    std::snprintf(r.trans_1, VOC_TEXT, k % 7 ? "Bedeutung %d" : "eine recht lange Bedeutung Nummer %d", k);
    if (k % 3 == 0) {
      std::snprintf(r.trans_2, VOC_TEXT, "die zweite Bedeutung");
      std::snprintf(r.fremd_vok_2, VOC_TEXT, "Nebenform %d", k);
    }
    r.input = {1, 1, 2000};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.repeat_true = static_cast<LONG>(rng() % 10);
    r.repeat_false = static_cast<LONG>(rng() % 5);
    r.repeat = r.repeat_true + r.repeat_false;
    r.last_repeat = r.repeat ? voc_date{static_cast<USHORT>(rng() % 28 + 1), 5, 2024} : NEVER_ASKED;
    if (testing_common::AppendRecord(r) == nullptr) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
  }
}

std::string g_folder, g_table, g_kvtml;  // program text names

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = g_folder + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// ---- The preview -----------------------------------------------------------------------

// The chosen file read and judged, and "Import prüfen" shown with its rows.
double PreviewShown(const std::string& file) {
  HWND dlg = NULLHANDLE;
  ImportPreview preview;
  const double t = bench::Timed([&] {
    if (Read_Import_File(file.c_str(), preview.file) != ImportRead::Ok) std::exit(1);
    preview.name = "liste";
    dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Import_DlgProc, 0, DLG_IMPORT, &preview);
    WinShowWindow(dlg, TRUE);
  });
  if (!dlg) return -1;
  const auto rows = SHORT1FROMMR(WinSendDlgItemMsg(dlg, IMPORT_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  WinDestroyWindow(dlg);
  bench::Settle();
  return rows == VOC_MAX ? t : -1;
}

void BM_preview(benchmark::State& state) {
  double table = 0, kvtml = 0;
  if (!bench::InTurns(
          state, [] { return PreviewShown(g_table); }, [] { return PreviewShown(g_kvtml); }, table, kvtml))
    state.SkipWithError("a preview failed");
  state.counters["table_ms"] = benchmark::Counter(table * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_preview)->Name("kvtml_preview")->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The exports -----------------------------------------------------------------------

// An export as the command writes it, in wall-clock seconds.
template <class Text>
double Exported(const std::string& name, Text&& text) {
  const std::string target = g_folder + "/" + name;
  const auto t0 = std::chrono::steady_clock::now();
  const std::string bytes = text();
  const bool ok = DosReplaceFile(target.c_str(), bytes.data(), static_cast<ULONG>(bytes.size())) == NO_ERROR;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
  return ok ? took.count() : -1;
}

double DesignedExport() { return Exported("export.txt", Export_Text); }

// The export named by name, made by text, in turns with the designed export.
template <class Text>
void AgainstDesigned(benchmark::State& state, const std::string& name, Text&& text) {
  double designed = 0, other = 0;
  if (!bench::InTurns(state, DesignedExport, [&] { return Exported(name, text); }, designed, other))
    state.SkipWithError("an export failed");
  state.counters["export_ms"] = benchmark::Counter(designed * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_export_table(benchmark::State& state) { AgainstDesigned(state, "tabelle.txt", Exchange_Table_Text); }
BENCHMARK(BM_export_table)->Name("table_export")->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_export_kvtml(benchmark::State& state) {
  AgainstDesigned(state, "liste.kvtml", [] { return Exchange_Kvtml_Text("LISTE.LXT"); });
}
BENCHMARK(BM_export_kvtml)->Name("kvtml_export")->UseManualTime()->Unit(benchmark::kMillisecond);

// What no KVTML export can go below: the same bytes, made beforehand, only
// written and flushed. The flush takes the longer the more bytes it has,
// and KVTML says the same list in many more bytes than the export.
void BM_write_kvtml(benchmark::State& state) {
  const std::string bytes = Exchange_Kvtml_Text("LISTE.LXT");
  AgainstDesigned(state, "liste.kvtml", [&] { return bytes; });
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_write_kvtml)->Name("kvtml_write_only")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  if (Reserve_Pool() != 0) return 1;
  MakeList();
  char folder[] = "/tmp/lexitorium-bench-exchange-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  g_table = Write("liste.txt", Exchange_Table_Text());
  g_kvtml = Write("liste.kvtml", Exchange_Kvtml_Text("LISTE.LXT"));
  const std::size_t export_bytes = Export_Text().size();

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  Release_Pool();

  bool ok = true;
  std::printf("\nMedians of the repetitions:\n");
  const struct {
    const char *name, *floor, *what;
  } rows[] = {{"kvtml_preview", "table_ms", "KVTML preview / table preview (processor time)"},
              {"table_export", "export_ms", "table export  / designed export (wall clock)"},
              {"kvtml_export", "export_ms", "KVTML export  / designed export (wall clock)"}};
  for (const auto& row : rows) {
    const double t = reporter.Median(row.name, "ms"), floor = reporter.Median(row.name, row.floor);
    const double ratio = floor > 0 ? t / floor : 0;
    const bool met = floor > 0 && ratio <= kLimit;
    ok = ok && met;
    std::printf("%-48s %8.2f ms / %8.2f ms = %5.2f  (limit %.1f) %s\n", row.what, t, floor, ratio, kLimit,
                met ? "ok" : "TOO SLOW");
  }
  // Not held against a limit: it tells how much of the KVTML export is the
  // writing of its bytes alone.
  const double written = reporter.Median("kvtml_write_only", "ms"),
               designed = reporter.Median("kvtml_write_only", "export_ms");
  std::printf("%-48s %8.2f ms / %8.2f ms = %5.2f  (%.0f against %.0f bytes)\n",
              "KVTML bytes only written / designed export", written, designed, designed > 0 ? written / designed : 0,
              reporter.Median("kvtml_write_only", "bytes"), static_cast<double>(export_bytes));
  return ok ? 0 : 1;
}
