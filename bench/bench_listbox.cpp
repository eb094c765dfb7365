// The list editor (dialog 1400) with 3000 entries, on the offscreen
// platform: building its rows, "~Markieren", a search that marks all,
// deleting the marked rows and a sort click, each by the list editor's own
// code. Each is measured beside what a plain QListWidget of the same size and
// font needs for the same job in the same run, and the ratios are printed at
// the end.
//
// Every measured step ends with the events it leaves behind handled (layout,
// painting), on both sides: work that a list puts off still counts.
#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QListWidget>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/measure.h"
#include "edit/edit.h"
#include "pm/base/cp850.h"
#include "pm/win/pmwin.h"
#include "pm/win/testhooks.h"
#include "resources/ids.h"
#include "resources/resources.h"
#include "store/dbank.h"
#include "tests/common/entries.h"

namespace {

// ---- The list editor -----------------------------------------------------------------
HWND g_dlg = NULLHANDLE;
long g_lnSelect = 0;  // LN_SELECT notifications the list editor received

// The list editor's own procedure, counting the notifications of its list.
MRESULT BenchDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == EDITVOC_LIST && SHORT2FROMMP(mp1) == LN_SELECT) ++g_lnSelect;
  return Edit_Voc_DlgProc(hwnd, msg, mp1, mp2);
}

// ---- The record list ---------------------------------------------------------------
std::vector<vocrecord> g_entries;  // the contents of the 3000 entries, in file order

void MakeEntries() {
  std::mt19937 rng(1400);
  const char* stems[] = {"haus",       "Baum",   "apfel",
                         "ähnlich"_cp, "Zebra",  "wort",
                         "Straße"_cp,  "lernen", "unverhältnismäßigkeitsgrundsatz"_cp};
  g_entries.resize(VOC_MAX);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord& r = g_entries[k];
    r = vocrecord{};
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "%s%u", stems[rng() % 9], static_cast<unsigned>(rng() % 5000));
    std::snprintf(r.fremd_vok_2, VOC_TEXT, "%s", rng() % 2 ? "" : "Nebenform");
    // Every meaning holds "Bedeutung": the search below hits every entry.
    std::snprintf(r.trans_1, VOC_TEXT, k % 7 ? "Bedeutung %d" : "eine recht lange Bedeutung Nummer %d", k);
    r.input = {static_cast<USHORT>(rng() % 28 + 1), static_cast<USHORT>(rng() % 12 + 1),
               static_cast<USHORT>(1995 + rng() % 10)};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.repeat = static_cast<LONG>(rng() % 20);
    r.repeat_true = r.repeat ? static_cast<LONG>(rng() % (r.repeat + 1)) : 0;
    r.repeat_false = r.repeat - r.repeat_true;
    r.last_repeat = {1, 1, 1};
  }
}

// The record list of all entries, in file order, made anew.
void MakeList() {
  while (voc_index > 0) Delete_Record(1);
  for (const vocrecord& e : g_entries) {
    if (testing_common::AppendRecord(e) == nullptr) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
  }
}

// ---- What the user does in the list editor --------------------------------------------

SHORT Lm(HWND dlg, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dlg, EDITVOC_LIST, msg, mp1, mp2)));
}

void Command(USHORT id) { WinSendMsg(g_dlg, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE)); }

// Building the rows.
SHORT BuildRows() {
  Edit_Voc_InitDlg(g_dlg);
  return Lm(g_dlg, LM_QUERYITEMCOUNT);
}

void MarkAll() { Command(EDITVOC_MARK); }
void UnmarkAll() { Command(EDITVOC_UNMARK); }

// "~Suchen": the search dialog runs modally; in it the text is typed and
// "~Suche Starten" pressed. What counts is that press up to the box with the
// number of hits, which the user then sees: the marking. The dialog's own
// coming and going does not count. Every box is answered with OK.
const char* g_searchText = "";
double g_searchStart = -1;  // thread time of the press while the search runs
double g_searchSeconds = 0;
std::string g_lastBox;

void Search(const char* text) {
  g_searchText = text;
  Command(EDITVOC_SEARCH);
}

// Deleting the marked rows with their entries, the confirmation answered
// with OK.
void DeleteMarked() { EditLoeschen(WinWindowFromID(g_dlg, EDITVOC_LIST), g_dlg); }

// A click on "Alphabetisch": the list sorted, the rows built anew.
void SortClick() {
  WinSendMsg(g_dlg, WM_CONTROL, MPFROM2SHORT(EDITVOC_SORT_AL, BN_CLICKED),
             MPFROMHWND(WinWindowFromID(g_dlg, EDITVOC_SORT_AL)));
}

// ---- Measuring ---------------------------------------------------------------------
using bench::Settle;
using bench::ThreadSeconds;
using bench::Timed;

// ---- The floor: a plain QListWidget ---------------------------------------------------
// Of the list box's size and font, shown beside the dialog, filled with the
// same rows.
QWidget* g_floorTop = nullptr;
QListWidget* g_floor = nullptr;
QStringList g_texts;  // the rows of the entries in file order

void MakeFloor() {
  RECTL dlg{}, list{};
  WinQueryWindowRect(g_dlg, &dlg);
  WinQueryWindowRect(WinWindowFromID(g_dlg, EDITVOC_LIST), &list);
  g_floorTop = new QWidget(nullptr, Qt::Dialog);
  g_floorTop->setFixedSize(dlg.xRight, dlg.yTop);
  g_floor = new QListWidget(g_floorTop);
  g_floor->setGeometry(20, 20, list.xRight, list.yTop);
  g_floor->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
  g_floor->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g_floor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  g_floor->setUniformItemSizes(true);
  g_floorTop->show();
  // The same texts as the list editor's rows, in file order.
  char row[128];
  for (SHORT i = 0; i < Lm(g_dlg, LM_QUERYITEMCOUNT); ++i) {
    WinSendDlgItemMsg(g_dlg, EDITVOC_LIST, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof row), MPFROMP(row));
    g_texts << QString::fromStdString(cp850::to_utf8(row));
  }
}

// The plain list with all rows and no selection.
void FloorFull() {
  if (g_floor->count() != g_texts.size()) {
    g_floor->clear();
    g_floor->addItems(g_texts);
  }
  g_floor->clearSelection();
  Settle();
}

void FloorAddItem() {
  g_floor->clear();
  for (const QString& t : g_texts) g_floor->addItem(t);
}

void FloorAddItems() {
  g_floor->clear();
  g_floor->addItems(g_texts);
}

// ---- The benchmarks -------------------------------------------------------------------
// Each iteration measures the floor and the list box one after the other,
// so that both see the same machine; the manual time is the list box's,
// the counters give the floor's time and the ratio of the sums.

SHORT Count() { return Lm(g_dlg, LM_QUERYITEMCOUNT); }

// The list editor's list with its 3000 rows and no marks.
void FreshList() {
  if (voc_index != VOC_MAX) MakeList();
  if (Count() != VOC_MAX) BuildRows();
  UnmarkAll();
  Settle();
}

struct Sums {
  double list = 0, floor = 0;
  void Report(benchmark::State& state) const {
    state.counters["floor_ms"] = benchmark::Counter(floor * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floor > 0 ? list / floor : 0;
  }
};

void BM_build_rows(benchmark::State& state) {
  FreshList();
  FloorFull();
  Sums sums;
  double each = 0, all = 0;
  for (auto _ : state) {
    each += Timed(FloorAddItem);
    all += Timed(FloorAddItems);
    const double t = Timed([] { BuildRows(); });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.floor = std::min(each, all);
  sums.Report(state);
  state.counters["add_item_ms"] = benchmark::Counter(each * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["add_items_ms"] = benchmark::Counter(all * 1e3, benchmark::Counter::kAvgIterations);
  if (Count() != VOC_MAX || g_floor->count() != VOC_MAX) state.SkipWithError("rows missing");
}

void BM_mark_all(benchmark::State& state) {
  FreshList();
  FloorFull();
  Sums sums;
  g_lnSelect = 0;
  for (auto _ : state) {
    g_floor->clearSelection();
    UnmarkAll();
    Settle();
    sums.floor += Timed([] { g_floor->selectAll(); });
    const double t = Timed([] { MarkAll(); });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.Report(state);
  state.counters["LN_SELECT"] = benchmark::Counter(static_cast<double>(g_lnSelect), benchmark::Counter::kAvgIterations);
  if (Lm(g_dlg, LM_QUERYSELECTION, MPFROMSHORT(VOC_MAX - 2)) != VOC_MAX - 1) state.SkipWithError("rows not marked");
}

void BM_search_marks_all(benchmark::State& state) {
  FreshList();
  FloorFull();
  Sums sums;
  for (auto _ : state) {
    // Marks left from before on every third row.
    g_floor->clearSelection();
    UnmarkAll();
    for (SHORT row = 0; row < VOC_MAX; row += 3) Lm(g_dlg, LM_SELECTITEM, MPFROMSHORT(row), MPFROMSHORT(TRUE));
    Settle();
    sums.floor += Timed([] { g_floor->selectAll(); });
    Search("Bedeutung");
    state.SetIterationTime(g_searchSeconds);
    sums.list += g_searchSeconds;
  }
  sums.Report(state);
  if (g_lastBox != "Gefunden: 3000" || Lm(g_dlg, LM_QUERYSELECTION, MPFROMSHORT(0)) != 1)
    state.SkipWithError("search missed rows");
}

void BM_delete_marked(benchmark::State& state) {
  Sums sums;
  SHORT left = -1;
  for (auto _ : state) {
    FloorFull();
    g_floor->selectAll();
    FreshList();
    MarkAll();
    Settle();
    sums.floor += Timed([] { g_floor->clear(); });
    const double t = Timed([&left] {
      DeleteMarked();
      left = Count();
    });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.Report(state);
  if (left != 0 || voc_index != 0) state.SkipWithError("rows left");
}

// Its floor is the rebuild alone.
void BM_sort_click(benchmark::State& state) {
  FreshList();
  const std::vector<vocrecord*> order = testing_common::ListRecords();
  Sums sums;
  for (auto _ : state) {
    testing_common::Relink(order);
    sums.floor += Timed([] { BuildRows(); });
    const double t = Timed([] { SortClick(); });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.Report(state);
  if (Count() != VOC_MAX) state.SkipWithError("rows missing");
}

#define LIST_BENCH(fn, name) BENCHMARK(fn)->Name(name)->UseManualTime()->Unit(benchmark::kMillisecond)
LIST_BENCH(BM_build_rows, "build_rows");
LIST_BENCH(BM_mark_all, "mark_all");
LIST_BENCH(BM_search_marks_all, "search_marks_all");
LIST_BENCH(BM_delete_marked, "delete_marked");
LIST_BENCH(BM_sort_click, "sort_click");

}  // namespace

int main(int argc, char** argv) {
  bench::Initialize(argc, argv);
  WinInitialize(0);
  Bind_Resources();
  if (Reserve_Pool() != 0) return 1;
  MakeEntries();
  MakeList();
  // The search dialog, typed into and started; every box answered with OK.
  pm::TestHooks().runModal = [](HWND dlg) {
    if (WinQueryWindowUShort(dlg, QWS_ID) == DLG_SEARCH) {
      WinSetDlgItemText(dlg, SEARCH_TEXT, g_searchText);
      Settle();  // the dialog shown, as the user sees it before pressing
      g_searchStart = ThreadSeconds();
      WinSendMsg(dlg, WM_COMMAND, MPFROMSHORT(SEARCH_START), MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE));
      g_searchStart = -1;
    }
    WinDismissDlg(dlg, DID_OK);
  };
  pm::TestHooks().messageBox = [](const pm::MsgBoxInfo& info) {
    if (g_searchStart >= 0) {
      Settle();
      g_searchSeconds = ThreadSeconds() - g_searchStart;
    }
    g_lastBox = info.text;
    return info.results.front();
  };
  g_dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, BenchDlgProc, 0, DLG_EDITVOC, nullptr);
  if (!g_dlg) return 1;
  WinShowWindow(g_dlg, TRUE);
  MakeFloor();
  Settle();

  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  bool ok = true;
  auto line = [&](const std::string& name, const char* floor, double limit) {
    if (!reporter.Has(name)) return;
    const double r = reporter.Median(name, "ratio");
    ok = ok && r <= limit;
    std::printf("%-16s %8.2f ms / %-22s %7.2f ms = %7.2f  (limit %.1f) %s\n", name.c_str(), reporter.Median(name, "ms"),
                floor, reporter.Median(name, "floor_ms"), r, limit, r <= limit ? "ok" : "TOO SLOW");
  };
  if (reporter.Has("build_rows")) {
    const double each = reporter.Median("build_rows", "add_item_ms");
    const double all = reporter.Median("build_rows", "add_items_ms");
    std::printf("plain list filled: addItem per row %.2f ms, addItems %.2f ms; the floor is the faster, %s\n", each,
                all, each <= all ? "addItem" : "addItems");
  }
  line("build_rows", "plain fill", 1.5);
  line("mark_all", "plain selectAll", 3.0);
  line("search_marks_all", "plain selectAll", 3.0);
  line("delete_marked", "plain clear", 3.0);
  line("sort_click", "rebuild alone", 2.0);

  WinDestroyWindow(g_dlg);
  delete g_floorTop;
  Release_Pool();
  return ok ? 0 : 1;
}
