// The exchange with other programs on 3000 entries, each beside its floor in
// the same run, in turns:
// - the preview ("Import prüfen" shown with every entry judged, from the
//   file chosen on) of each format the import reads, on 3000 entries beside
//   the same on the first 10 of them, in processor time of the
//   user-interface thread with layout and painting; limit 1.3 each;
// - the preview of the KVTML file beside that of the table with the same
//   entries; no limit, reported;
// - the export for other programs as a table beside the designed export of
//   the same list, and as KVTML beside the same bytes made beforehand and
//   only written (the text made and written through a flushed temporary
//   file renamed over the target), in wall-clock time, since the flush to
//   the disk is part of the wait; limits 2 and 1.5.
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
#include "exchange/exchange.h"
#include "exchange/import.h"
#include "exchange/importdlg.h"
#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "store/dbank.h"
#include "store/export.h"
#include "tests/common/entries.h"

namespace {

constexpr LONG kSmall = 10;
constexpr double kPreviewLimit = 1.3;
constexpr double kTableLimit = 2.0;
constexpr double kKvtmlLimit = 1.5;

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

std::string g_folder;  // program text

// Each format the import reads, in a file of all entries and one of the
// first kSmall.
struct Format {
  const char* name;
  std::string (*text)();
  std::string big, small;  // the files
};
std::string Kvtml() { return Exchange_Kvtml_Text("LISTE.LXT"); }
// A plain list of the foreign form and the German meaning of each entry.
template <char Separator>
std::string Plain() {
  std::string text;
  const vocrecord* r = head;
  for (LONG i = 0; i < voc_index; ++i, r = r->next) text += std::string(r->fremd_vok_1) + Separator + r->trans_1 + "\n";
  return text;
}
Format g_formats[] = {{"kvtml", Kvtml, {}, {}},
                      {"table", Exchange_Table_Text, {}, {}},
                      {"tabs", Plain<'\t'>, {}, {}},
                      {"semicolons", Plain<';'>, {}, {}},
                      {"export", Export_Text, {}, {}}};

std::string Write(const std::string& name, const std::string& text) {
  const std::string path = g_folder + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// ---- The preview -----------------------------------------------------------------------

// The chosen file read and judged, and "Import prüfen" shown with its rows.
double PreviewShown(const std::string& file, LONG entries) {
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
  return rows == entries ? t : -1;
}

// The preview of a format on every entry against the same on kSmall.
void BM_preview(benchmark::State& state, const Format* f) {
  double small = 0, big = 0;
  if (!bench::InTurns(
          state, [f] { return PreviewShown(f->small, kSmall); }, [f] { return PreviewShown(f->big, VOC_MAX); }, small,
          big))
    state.SkipWithError("a preview failed");
  state.counters["small_ms"] = benchmark::Counter(small * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_kvtml_against_table(benchmark::State& state) {
  double table = 0, kvtml = 0;
  if (!bench::InTurns(
          state, [] { return PreviewShown(g_formats[1].big, VOC_MAX); },
          [] { return PreviewShown(g_formats[0].big, VOC_MAX); }, table, kvtml))
    state.SkipWithError("a preview failed");
  state.counters["table_ms"] = benchmark::Counter(table * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_kvtml_against_table)->Name("kvtml_preview")->UseManualTime()->Unit(benchmark::kMillisecond);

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
  if (!bench::InTurns(
          state, DesignedExport, [&] { return Exported(name, text); }, designed, other))
    state.SkipWithError("an export failed");
  state.counters["export_ms"] = benchmark::Counter(designed * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_export_table(benchmark::State& state) { AgainstDesigned(state, "tabelle.txt", Exchange_Table_Text); }
BENCHMARK(BM_export_table)->Name("table_export")->UseManualTime()->Unit(benchmark::kMillisecond);

// The KVTML export against what no KVTML export can go below: the same
// bytes, made beforehand, only written and flushed.
void BM_export_kvtml(benchmark::State& state) {
  const std::string bytes = Kvtml();
  double written = 0, exported = 0;
  if (!bench::InTurns(
          state, [&] { return Exported("liste.kvtml", [&] { return bytes; }); },
          [] { return Exported("liste.kvtml", Kvtml); }, written, exported))
    state.SkipWithError("an export failed");
  state.counters["written_ms"] = benchmark::Counter(written * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_export_kvtml)->Name("kvtml_export")->UseManualTime()->Unit(benchmark::kMillisecond);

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
  for (Format& f : g_formats) {
    f.big = Write(std::string("big-") + f.name + ".txt", f.text());
    voc_index = kSmall;
    f.small = Write(std::string("small-") + f.name + ".txt", f.text());
    voc_index = VOC_MAX;
    benchmark::RegisterBenchmark((std::string(f.name) + "_preview_3000_vs_10").c_str(), BM_preview, &f)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  const std::size_t export_bytes = Export_Text().size();

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  Release_Pool();

  bool ok = true;
  std::printf("\nMedians of the repetitions:\n");
  // A ratio held against its limit, or only reported (limit 0).
  auto line = [&](const std::string& what, double t, double floor, double limit) {
    const double ratio = floor > 0 ? t / floor : 0;
    const bool met = floor > 0 && (limit == 0 || ratio <= limit);
    ok = ok && met;
    std::printf("%-52s %8.2f ms / %8.2f ms = %5.2f", what.c_str(), t, floor, ratio);
    if (limit > 0)
      std::printf("  (limit %.1f) %s\n", limit, met ? "ok" : "TOO SLOW");
    else
      std::printf("  (no limit)\n");
  };
  for (const Format& f : g_formats) {
    const std::string name = std::string(f.name) + "_preview_3000_vs_10";
    line(std::string(f.name) + " preview, 3000 / 10 entries (processor time)", reporter.Median(name, "ms"),
         reporter.Median(name, "small_ms"), kPreviewLimit);
  }
  line("KVTML preview / table preview (processor time)", reporter.Median("kvtml_preview", "ms"),
       reporter.Median("kvtml_preview", "table_ms"), 0);
  line("table export / designed export (wall clock)", reporter.Median("table_export", "ms"),
       reporter.Median("table_export", "export_ms"), kTableLimit);
  line("KVTML export / its bytes only written (wall clock)", reporter.Median("kvtml_export", "ms"),
       reporter.Median("kvtml_export", "written_ms"), kKvtmlLimit);
  std::printf("(%.0f bytes of KVTML against %.0f of the designed export)\n", reporter.Median("kvtml_export", "bytes"),
              static_cast<double>(export_bytes));
  return ok ? 0 : 1;
}
