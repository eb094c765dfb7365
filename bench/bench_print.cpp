// Printing 3000 entries (58 pages) on the offscreen platform, into PDF
// files in a temporary folder:
// - the print job's own work (Print_List through the printer device context
//   of the layer) beside a plain QPrinter drawing the same lines at the same
//   places into a PDF file, in the same run, in processor time of the
//   thread that draws;
// - what the user-interface thread spends on "~Druck starten" of the real
//   dialog (checks, sort, the snapshot of the lines, the thread's start),
//   beside the job it starts, which runs on its own thread meanwhile.
// The medians of the repetitions are printed at the end; the exit code is 0
// only when the job takes at most 1.5 times the plain drawing and the start
// at most a tenth of the job.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "pm/base/dosthread.h"
#include "pm/win/testhooks.h"
#include "print/print.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "settings/options.h"
#include "store/dbank.h"
#include "tests/common/entries.h"
#include "ui/shared.h"

namespace fs = std::filesystem;

namespace {

fs::path g_dir;  // the PDF files go here

using bench::ThreadSeconds;

template <class F>
double Timed(F&& f) {
  const double start = ThreadSeconds();
  f();
  return ThreadSeconds() - start;
}

// 3000 entries in no particular order.
void MakeList() {
  std::mt19937 rng(2100);
  const char* stems[] = {"haus", "Baum", "apfel", "Zebra", "wort", "lernen", "el ferrocarril metropolitano"};
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord r{};
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "%s %u", stems[rng() % 7], static_cast<unsigned>(rng() % 5000));
    std::snprintf(r.trans_1, VOC_TEXT, "Bedeutung %u", static_cast<unsigned>(rng() % 5000));
    r.ls = static_cast<SHORT>(1 + rng() % 10);
    r.input = {static_cast<USHORT>(1 + rng() % 28), static_cast<USHORT>(1 + rng() % 12),
               static_cast<USHORT>(1990 + rng() % 35)};
    r.last_repeat = {1, 1, 1};
    testing_common::AppendRecord(r);
  }
}

Print_Job FileJob(const fs::path& pdf) {
  PRQINFO3 queue{};
  std::string name = pdf.string();
  queue.pszName = name.data();
  Print_Job job = Take_Print_Job(queue, 1, NULLHANDLE);
  job.device_type = OD_DIRECT;
  return job;
}

// The floor: the same texts at the same places of A4 pages, straight on a
// QPrinter, with the font the printer device context takes by default.
void PlainQPrinter(const Print_Job& job, const fs::path& pdf) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setFullPage(true);
  QPainter p(&printer);
  QFont font(QStringLiteral("Liberation Mono"));
  font.setPointSizeF(12);
  p.setFont(font);
  const double scale = printer.resolution() / 254.0;
  const double height = printer.pageLayout().fullRectPixels(printer.resolution()).height();
  auto draw = [&](LONG x, LONG y, const char* text) {
    p.drawText(QPointF(x * scale, height - y * scale), QString::fromLatin1(text));
  };
  auto heading = [&] {
    draw(50, 2750, PRINT_HEADING_TEXT);
    draw(50, 2700, PRINT_RULE_TEXT);
  };
  heading();
  LONG y = 2700;
  for (const std::string& line : job.lines) {
    y -= 50;
    draw(100, y, line.c_str());
    if (y < 150) {
      y = 2700;
      printer.newPage();
      heading();
    }
  }
}

struct Sums {
  double mine = 0, floor = 0;
  void Report(benchmark::State& state) const {
    state.counters["floor_ms"] = floor * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = floor > 0 ? mine / floor : 0;
  }
};

void BM_print_job(benchmark::State& state) {
  const Print_Job job = FileJob(g_dir / "job.pdf");
  Sums sums;
  for (auto _ : state) {
    sums.floor += Timed([&] { PlainQPrinter(job, g_dir / "plain.pdf"); });
    const double t = Timed([&] { Print_List(job); });
    state.SetIterationTime(t);
    sums.mine += t;
  }
  sums.Report(state);
  if (fs::file_size(g_dir / "job.pdf") < fs::file_size(g_dir / "plain.pdf") / 2) state.SkipWithError("short PDF");
}

// "~Druck starten" of the real dialog; the job it starts is timed on its own
// thread (its processor time) and waited for outside the measurement.
double g_jobSeconds = 0;
void TimedPrintThread(PVOID job) {
  const double start = ThreadSeconds();
  Print_Thread(job);
  g_jobSeconds = ThreadSeconds() - start;
}

void BM_start_printing(benchmark::State& state) {
  Sums sums;
  for (auto _ : state) {
    const HWND dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, Print_DlgProc, 0, DLG_PRINT, nullptr);
    const double t =
        Timed([dlg] { WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(PRINT_START), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)); });
    state.SetIterationTime(t);
    sums.mine += t;
    WinDestroyWindow(dlg);
    DosWaitAllThreads();
    // The same job once more on a thread of this benchmark's, to know its
    // processor time.
    TID tid = 0;
    DosCreateThread(&tid, TimedPrintThread, new Print_Job(FileJob(g_dir / "again.pdf")), CREATE_READY, 8192);
    DosWaitThread(&tid, DCWW_WAIT);
    sums.floor += g_jobSeconds;
  }
  sums.Report(state);
}

#define PRINT_BENCH(fn, name) BENCHMARK(fn)->Name(name)->UseManualTime()->Unit(benchmark::kMillisecond)
PRINT_BENCH(BM_print_job, "print_job");
PRINT_BENCH(BM_start_printing, "start_printing")->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  char tpl[] = "/tmp/lexitorium-bench-print-XXXXXX";
  if (mkdtemp(tpl) == nullptr) return 1;
  g_dir = tpl;
  WinInitialize(0);
  Bind_Resources();
  if (Reserve_Pool() != 0) return 1;
  MakeList();
  Load_Std_Options();
  // The dialog lists one queue, which prints into a PDF file.
  pm::TestHooks().queues = std::vector<pm::QueueStandIn>{{"PDF", "CUPS-PDF", "", "", (g_dir / "dialog.pdf").string()}};

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  DosWaitAllThreads();

  bool ok = true;
  std::printf("\nMedians of the repetitions (processor time of the thread that works), 3000 entries, 58 pages:\n");
  if (reporter.Has("print_job")) {
    const double r = reporter.Median("print_job", "ratio");
    ok = ok && r <= 1.5;
    std::printf("print job %8.2f ms / plain QPrinter %8.2f ms = %5.2f  (limit 1.5) %s\n",
                reporter.Median("print_job", "ms"), reporter.Median("print_job", "floor_ms"), r,
                r <= 1.5 ? "ok" : "TOO SLOW");
  }
  if (reporter.Has("start_printing")) {
    const double r = reporter.Median("start_printing", "ratio");
    ok = ok && r <= 0.1;
    std::printf(
        "\"~Druck starten\" on the user-interface thread %6.2f ms, the job on its own thread %8.2f ms:"
        " %5.3f of it  (limit 0.1) %s\n",
        reporter.Median("start_printing", "ms"), reporter.Median("start_printing", "floor_ms"), r,
        r <= 0.1 ? "ok" : "TOO SLOW");
  }
  pm::TestHooks().queues.reset();
  Release_Pool();
  WinTerminate(0);
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  return ok ? 0 : 1;
}
