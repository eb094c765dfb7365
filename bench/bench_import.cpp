// The preview of an import beside the list editor, on the offscreen
// platform: the time from the file chosen to "Import prüfen" shown with the
// 3000 lines of a word list judged (reading, judging against a list of 3000
// entries, the dialog with its rows), against the time the list editor
// (dialog 1400) takes to appear with its 3000 entries. Both are measured in
// each iteration, one after the other, in processor time of the
// user-interface thread with layout and painting included; the ratio of the
// medians of five repetitions must stay at or below 2.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/win/pmwin.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "store/dbank.h"
#include "exchange/import.h"
#include "exchange/importdlg.h"
#include "tests/common/entries.h"

namespace {

constexpr double kLimit = 2.0;

// ---- The list and the word list ---------------------------------------------------
const char* const kStems[] = {
    "haus", "Baum", "apfel", "ähnlich", "Zebra", "wort", "Straße", "lernen", "unverhältnismäßigkeitsgrundsatz"};

// 3000 entries, as the list editor benchmark makes them.
void MakeList() {
  std::mt19937 rng(1400);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord r{};
    std::string stem;
    cp850::from_utf8(kStems[rng() % 9], stem);
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "%s%u", stem.c_str(), static_cast<unsigned>(rng() % 5000));
    std::snprintf(r.trans_1, VOC_TEXT, k % 7 ? "Bedeutung %d" : "eine recht lange Bedeutung Nummer %d", k);
    r.input = {1, 1, 2000};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.last_repeat = {1, 1, 1};
    if (testing_common::AppendRecord(r) == nullptr) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
  }
}

// A word list of 3000 lines in UTF-8, tab-separated, some with more
// meanings and a second form, a few too long.
std::string MakeWordList(const std::filesystem::path& folder) {
  std::mt19937 rng(2200);
  std::string text;
  for (int k = 0; k < VOC_MAX; ++k) {
    text += std::string(kStems[rng() % 9]) + "-" + std::to_string(rng() % 50000) + "\tBedeutung " + std::to_string(k);
    if (k % 3 == 0) text += "\tdie zweite Bedeutung\tdie dritte\t\tNebenform";
    if (k % 50 == 0) text += "\teine Bedeutung, die für ein Feld der Datei zu lang ist";
    text += "\n";
  }
  const std::filesystem::path file = folder / "woerter.txt";
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

// ---- Measuring ---------------------------------------------------------------------
using bench::Settle;
using bench::Timed;

std::string g_wordList;  // program text name of the file

// The list editor appears with its 3000 rows.
double ListEditorShown() {
  HWND dlg = NULLHANDLE;
  const double t = Timed([&dlg] {
    dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Edit_Voc_DlgProc, 0, DLG_EDITVOC, nullptr);
    WinShowWindow(dlg, TRUE);
  });
  if (!dlg) std::exit(1);
  WinDestroyWindow(dlg);
  Settle();
  return t;
}

// The chosen file is read and judged, and "Import prüfen" appears with its
// rows and counts.
ULONG g_rows = 0;
double PreviewShown() {
  HWND dlg = NULLHANDLE;
  ImportPreview preview;
  const double t = Timed([&dlg, &preview] {
    if (Read_Import_File(g_wordList.c_str(), preview.file) != ImportRead::Ok) std::exit(1);
    preview.name = "woerter.txt";
    dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Import_DlgProc, 0, DLG_IMPORT, &preview);
    WinShowWindow(dlg, TRUE);
  });
  if (!dlg) std::exit(1);
  g_rows = SHORT1FROMMR(WinSendDlgItemMsg(dlg, IMPORT_LIST, LM_QUERYITEMCOUNT, MPVOID, MPVOID));
  WinDestroyWindow(dlg);
  Settle();
  return t;
}

void BM_import_preview(benchmark::State& state) {
  double list = 0, preview = 0;
  for (auto _ : state) {
    list += ListEditorShown();
    const double t = PreviewShown();
    state.SetIterationTime(t);
    preview += t;
  }
  state.counters["list_editor_ms"] = benchmark::Counter(list * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio"] = list > 0 ? preview / list : 0;
  if (g_rows != VOC_MAX) state.SkipWithError("rows missing");
}
BENCHMARK(BM_import_preview)->Name("import_preview")->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  if (Reserve_Pool() != 0) return 1;
  MakeList();
  char folder[] = "/tmp/lexitorium-bench-import-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  cp850::from_utf8(MakeWordList(folder), g_wordList);

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  Release_Pool();

  const double preview = reporter.Median("import_preview", "ms");
  const double list = reporter.Median("import_preview", "list_editor_ms");
  const double ratio = list > 0 ? preview / list : 0;
  const bool ok = list > 0 && ratio <= kLimit;
  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  std::printf("import_preview   %8.2f ms / list editor shown %7.2f ms = %5.2f  (limit %.1f) %s\n", preview, list, ratio,
              kLimit, ok ? "ok" : "TOO SLOW");
  return ok ? 0 : 1;
}
