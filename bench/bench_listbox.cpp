// The list editor's list box with 3000 rows, driven one message per row as
// the list editor drives it: building the rows, marking all, a search that
// marks all, deleting the marked rows and a sort click. Each is measured
// beside what a plain QListWidget of the same size and font needs for the
// same job in the same run, and the ratios are printed at the end.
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

#include "pm/base/cp850.h"
#include "pm/base/dosres.h"
#include "pm/win/pmres.h"
#include "pm/win/pmwin.h"
#include "store/dbank.h"

namespace {

// ---- The dialog ------------------------------------------------------------------
// Laid out like the list editor, with its kinds of controls in its order
// (which is the order a control is looked up in): headings and bars, the
// list box (multiple and extended selection, horizontal scroll bar,
// "9.Courier"), the buttons, the sort group, the row count.
constexpr USHORT kDlg = 9400;
constexpr USHORT kList = 9405;
constexpr USHORT kTotal = 9417;
constexpr ULONG kShow = WS_VISIBLE;
constexpr ULONG kTab = WS_VISIBLE | WS_TABSTOP;
constexpr ULONG kButton = kTab | BS_NOPOINTERFOCUS;
constexpr ULONG kBar = RGB(130, 142, 210);
constexpr DlgControl kControls[] = {
    {.kind = CtlKind::StaticText, .id = 9423, .text = "LS", .x = 16, .y = 202, .cx = 14, .cy = 8, .style = kShow},
    {.kind = CtlKind::StaticText, .id = 9424, .text = "E-Datum", .x = 34, .y = 202, .cx = 40, .cy = 8, .style = kShow},
    {.kind = CtlKind::StaticText, .id = 9425, .text = "Fremdvokabel - Deutsche Bedeutung", .x = 90, .y = 202, .cx = 200,
     .cy = 8, .style = kShow},
    {.kind = CtlKind::FilledRect, .id = 9401, .text = nullptr, .x = 0, .y = 0, .cx = 6, .cy = 228, .style = kShow, .fg = kBar},
    {.kind = CtlKind::FilledRect, .id = 9402, .text = nullptr, .x = 6, .y = 216, .cx = 120, .cy = 4, .style = kShow,
     .fg = kBar},
    {.kind = CtlKind::StaticText, .id = 9403, .text = "Vokabeln bearbeiten", .x = 130, .y = 212, .cx = 150, .cy = 14,
     .style = kShow | DT_CENTER, .font = "14.Tms Rmn"},
    {.kind = CtlKind::FilledRect, .id = 9404, .text = nullptr, .x = 284, .y = 216, .cx = 171, .cy = 4, .style = kShow,
     .fg = kBar},
    {.kind = CtlKind::ListBox, .id = kList, .text = nullptr, .x = 14, .y = 36, .cx = 340, .cy = 162,
     .style = kTab | WS_GROUP | LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL, .font = "9.Courier"},
    {.kind = CtlKind::PushButton, .id = 9406, .text = "~Suchen", .x = 14, .y = 12, .cx = 60, .cy = 14,
     .style = kButton | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = 9407, .text = "~L\x94schen", .x = 84, .y = 12, .cx = 60, .cy = 14, .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9408, .text = "~Drucken", .x = 154, .y = 12, .cx = 60, .cy = 14, .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9418, .text = "\x8e~ndern", .x = 224, .y = 12, .cx = 60, .cy = 14, .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9415, .text = "~Beenden", .x = 294, .y = 12, .cx = 60, .cy = 14, .style = kButton,
     .bg = kBar},
    {.kind = CtlKind::GroupBox, .id = 9426, .text = "Sortierfolge", .x = 364, .y = 110, .cx = 84, .cy = 88,
     .style = kShow | WS_GROUP},
    {.kind = CtlKind::RadioButton, .id = 9409, .text = "Alphabetisch \x18", .x = 370, .y = 174, .cx = 74, .cy = 10,
     .style = kTab},
    {.kind = CtlKind::RadioButton, .id = 9410, .text = "Lernstatus \x18", .x = 370, .y = 162, .cx = 74, .cy = 10,
     .style = kShow},
    {.kind = CtlKind::RadioButton, .id = 9411, .text = "Eingabedatum \x19", .x = 370, .y = 150, .cx = 74, .cy = 10,
     .style = kShow},
    {.kind = CtlKind::RadioButton, .id = 9412, .text = "Wissensstand \x18", .x = 370, .y = 138, .cx = 74, .cy = 10,
     .style = kShow},
    {.kind = CtlKind::RadioButton, .id = 9414, .text = "Zul. abgefragt \x18", .x = 370, .y = 126, .cx = 74, .cy = 10,
     .style = kShow},
    {.kind = CtlKind::StaticText, .id = 9413, .text = "\x18=aufsteigend", .x = 370, .y = 114, .cx = 74, .cy = 8,
     .style = kShow | WS_GROUP},
    {.kind = CtlKind::StaticText, .id = 9428, .text = "\x19=absteigend", .x = 370, .y = 100, .cx = 74, .cy = 8,
     .style = kShow},
    {.kind = CtlKind::StaticText, .id = 9416, .text = "Gesamt", .x = 370, .y = 86, .cx = 34, .cy = 8, .style = kShow},
    {.kind = CtlKind::EntryField, .id = kTotal, .text = nullptr, .x = 406, .y = 85, .cx = 40, .cy = 10,
     .style = kTab | WS_GROUP | ES_MARGIN},
    {.kind = CtlKind::GroupBox, .id = 9421, .text = "Vokabeln", .x = 364, .y = 10, .cx = 84, .cy = 70,
     .style = kShow | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = 9419, .text = "~Markieren", .x = 370, .y = 56, .cx = 72, .cy = 12,
     .style = kButton | WS_GROUP},
    {.kind = CtlKind::PushButton, .id = 9420, .text = "Dem~arkieren", .x = 370, .y = 42, .cx = 72, .cy = 12, .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9422, .text = "~Update", .x = 370, .y = 28, .cx = 72, .cy = 12, .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9427, .text = "S~pezifizieren", .x = 370, .y = 14, .cx = 72, .cy = 12,
     .style = kButton},
    {.kind = CtlKind::PushButton, .id = 9429, .text = "~Hilfe", .x = 364, .y = 202, .cx = 84, .cy = 11,
     .style = kButton | BS_HELP, .bg = RGB(200, 200, 0)},
};
constexpr DlgTemplate kTemplate = {kDlg, "Vokabeln bearbeiten", FS_DLGBORDER, 455, 228, kControls, std::size(kControls)};
constexpr RESOURCE kResources[] = {{RT_DIALOG, kDlg, &kTemplate}};

HWND g_dlg = NULLHANDLE;
long g_lnSelect = 0;  // LN_SELECT notifications the dialog received

MRESULT BenchDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CONTROL && SHORT1FROMMP(mp1) == kList && SHORT2FROMMP(mp1) == LN_SELECT) ++g_lnSelect;
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// ---- The record list ---------------------------------------------------------------
std::vector<vocrecord> g_entries;  // the contents of the 3000 entries, in file order

void MakeEntries() {
  std::mt19937 rng(1400);
  const char* stems[] = {"haus", "Baum", "apfel", "ähnlich"_cp, "Zebra", "wort", "Straße"_cp, "lernen",
                         "unverhältnismäßigkeitsgrundsatz"_cp};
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
    if (Create_Record(APPEND) != 0) {
      std::fprintf(stderr, "the record pool is full\n");
      std::exit(1);
    }
    vocrecord* link = z->next;
    *z = e;
    z->next = link;
  }
}

std::vector<vocrecord*> ListOrder() {
  std::vector<vocrecord*> order;
  for (vocrecord* r = head; r != schluss; r = r->next) order.push_back(r);
  return order;
}

void Relink(const std::vector<vocrecord*>& order) {
  for (std::size_t i = 0; i + 1 < order.size(); ++i) order[i]->next = order[i + 1];
  order.back()->next = schluss;
  head = order.front();
  z = order.back();
}

// ---- The list editor's message sequences ---------------------------------------------
// Kept apart so that the list editor's own functions can take their place.

// A text in a column of 30: up to 28 characters filled up with blanks, a
// longer one cut to 28 and "->".
char* Column(char* p, const char* text) {
  const std::size_t n = strnlen(text, VOC_TEXT - 1);
  if (n <= 28) {
    std::memcpy(p, text, n);
    std::memset(p + n, ' ', 30 - n);
  } else {
    std::memcpy(p, text, 28);
    p[28] = '-';
    p[29] = '>';
  }
  return p + 30;
}

// A number in two places, below 10 after a blank.
char* Two(char* p, int v) {
  if (v >= 0 && v < 10) *p++ = ' ';
  return std::to_chars(p, p + 6, v).ptr;
}

// The row of an entry: stage, entry date, first foreign form, first meaning
// in fixed columns; 79 characters with a four-digit year.
void FormatRow(const vocrecord& r, char* out) {
  char* p = Two(out, r.ls);
  *p++ = ' ';
  *p++ = ' ';
  p = Two(p, r.input.day);
  *p++ = '.';
  p = Two(p, r.input.month);
  *p++ = '.';
  p = std::to_chars(p, p + 6, r.input.year).ptr;
  *p++ = ' ';
  *p++ = ' ';
  p = Column(p, r.fremd_vok_1);
  *p++ = ' ';
  *p++ = ' ';
  *p++ = ' ';
  p = Column(p, r.trans_1);
  *p = '\0';
}

SHORT Lm(HWND dlg, ULONG msg, MPARAM mp1 = MPVOID, MPARAM mp2 = MPVOID) {
  return static_cast<SHORT>(SHORT1FROMMR(WinSendDlgItemMsg(dlg, kList, msg, mp1, mp2)));
}

// Building the rows: all rows away, one row per entry at the end, the count.
SHORT BuildRows(HWND dlg) {
  Lm(dlg, LM_DELETEALL);
  Get_z();
  char row[128];
  vocrecord* r = head;
  for (LONG k = 0; k < voc_index; ++k, r = r->next) {
    FormatRow(*r, row);
    Lm(dlg, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP(row));
  }
  const SHORT rows = Lm(dlg, LM_QUERYITEMCOUNT);
  WinSetDlgItemShort(dlg, kTotal, static_cast<USHORT>(rows), FALSE);
  return rows;
}

// "Markieren": every row, one by one.
void MarkAll(HWND dlg) {
  for (LONG row = 0; row < voc_index; ++row) Lm(dlg, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(row)), MPFROMSHORT(TRUE));
}

// "Demarkieren".
void UnmarkAll(HWND dlg) { Lm(dlg, LM_SELECTITEM, MPFROMSHORT(LIT_NONE), MPFROMSHORT(FALSE)); }

// The search: all marks away, then a mark on every entry that holds the
// text in one of its six fields. Returns the hits.
int SearchAndMark(HWND dlg, const char* text) {
  UnmarkAll(dlg);
  int hits = 0;
  vocrecord* r = head;
  for (LONG k = 0; k < voc_index; ++k, r = r->next) {
    for (const char* field : {r->fremd_vok_1, r->fremd_vok_2, r->trans_1, r->trans_2, r->trans_3, r->trans_4}) {
      if (search_string(field, text)) {
        ++hits;
        Lm(dlg, LM_SELECTITEM, MPFROMSHORT(static_cast<SHORT>(k)), MPFROMSHORT(TRUE));
        break;
      }
    }
  }
  return hits;
}

// Deleting the marked rows with their entries, the first marked row each
// time; then the count.
SHORT DeleteMarked(HWND dlg) {
  for (;;) {
    const SHORT i = Lm(dlg, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST));
    if (i == LIT_NONE) break;
    Lm(dlg, LM_DELETEITEM, MPFROMSHORT(i));
    Delete_Record(static_cast<SHORT>(i + 1));
  }
  const SHORT rows = Lm(dlg, LM_QUERYITEMCOUNT);
  WinSetDlgItemShort(dlg, kTotal, static_cast<USHORT>(rows), FALSE);
  return rows;
}

// A click on "Alphabetisch": the list sorted, the rows built anew.
SHORT SortClick(HWND dlg) {
  Get_schluss();
  head = mergesort_al(head);
  return BuildRows(dlg);
}

// ---- Measuring ---------------------------------------------------------------------
// Handles what the step left behind: the delayed layout, then the painting.
void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The time of a step is the processor time of this thread, which does all
// of the work (Qt paints here too): other programs on the machine then
// disturb the ratios less than they would disturb wall-clock times.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <class F>
double Timed(F&& step) {
  const double t0 = ThreadSeconds();
  step();
  Settle();
  return ThreadSeconds() - t0;
}

// ---- The floor: a plain QListWidget ---------------------------------------------------
// Of the list box's size and font, shown beside the dialog, filled with the
// same rows.
QWidget* g_floorTop = nullptr;
QListWidget* g_floor = nullptr;
QStringList g_texts;  // the rows of the entries in file order

void MakeFloor() {
  RECTL dlg{}, list{};
  WinQueryWindowRect(g_dlg, &dlg);
  WinQueryWindowRect(WinWindowFromID(g_dlg, kList), &list);
  g_floorTop = new QWidget(nullptr, Qt::Dialog);
  g_floorTop->setFixedSize(dlg.xRight, dlg.yTop);
  g_floor = new QListWidget(g_floorTop);
  g_floor->setGeometry(20, 20, list.xRight, list.yTop);
  g_floor->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
  g_floor->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g_floor->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  g_floor->setUniformItemSizes(true);
  g_floorTop->show();
  char row[128];
  for (const vocrecord& e : g_entries) {
    FormatRow(e, row);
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
  if (Count() != VOC_MAX) BuildRows(g_dlg);
  UnmarkAll(g_dlg);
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
    const double t = Timed([] { BuildRows(g_dlg); });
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
    UnmarkAll(g_dlg);
    Settle();
    sums.floor += Timed([] { g_floor->selectAll(); });
    const double t = Timed([] { MarkAll(g_dlg); });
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
  int hits = 0;
  for (auto _ : state) {
    // Marks left from before on every third row.
    g_floor->clearSelection();
    UnmarkAll(g_dlg);
    for (SHORT row = 0; row < VOC_MAX; row += 3) Lm(g_dlg, LM_SELECTITEM, MPFROMSHORT(row), MPFROMSHORT(TRUE));
    Settle();
    sums.floor += Timed([] { g_floor->selectAll(); });
    const double t = Timed([&hits] { hits = SearchAndMark(g_dlg, "Bedeutung"); });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.Report(state);
  if (hits != VOC_MAX || Lm(g_dlg, LM_QUERYSELECTION, MPFROMSHORT(0)) != 1) state.SkipWithError("search missed rows");
}

void BM_delete_marked(benchmark::State& state) {
  Sums sums;
  SHORT left = -1;
  for (auto _ : state) {
    FloorFull();
    g_floor->selectAll();
    FreshList();
    MarkAll(g_dlg);
    Settle();
    sums.floor += Timed([] { g_floor->clear(); });
    const double t = Timed([&left] { left = DeleteMarked(g_dlg); });
    state.SetIterationTime(t);
    sums.list += t;
  }
  sums.Report(state);
  if (left != 0 || voc_index != 0) state.SkipWithError("rows left");
}

// Its floor is the rebuild alone.
void BM_sort_click(benchmark::State& state) {
  FreshList();
  const std::vector<vocrecord*> order = ListOrder();
  Sums sums;
  for (auto _ : state) {
    Relink(order);
    sums.floor += Timed([] { BuildRows(g_dlg); });
    const double t = Timed([] { SortClick(g_dlg); });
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

// Keeps every repetition; the summary gives the medians.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  struct Rep {
    double ms, floorMs, ratio, addItemMs, addItemsMs;
  };
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto counter = [&r](const char* name) {
        const auto it = r.counters.find(name);
        return it == r.counters.end() ? 0.0 : it->second.value;
      };
      reps[r.run_name.function_name].push_back({r.GetAdjustedRealTime(), counter("floor_ms"), counter("ratio"),
                                                counter("add_item_ms"), counter("add_items_ms")});
    }
    ConsoleReporter::ReportRuns(runs);
  }
  static double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  }
  double Median(const std::string& name, double Rep::*field) const {
    std::vector<double> v;
    for (const Rep& r : reps.at(name)) v.push_back(r.*field);
    return Median(v);
  }
  std::map<std::string, std::vector<Rep>> reps;
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Five repetitions unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  char reps[] = "--benchmark_repetitions=5";
  args.insert(args.begin() + 1, reps);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  WinInitialize(0);
  DosBindResources(kResources, std::size(kResources));
  if (Reserve_Pool() != 0) return 1;
  MakeEntries();
  g_dlg = WinLoadDlg(HWND_DESKTOP, HWND_DESKTOP, BenchDlgProc, 0, kDlg, nullptr);
  if (!g_dlg) return 1;
  WinShowWindow(g_dlg, TRUE);
  MakeFloor();
  Settle();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  using Rep = RatioReporter::Rep;
  std::printf("\nMedians of the repetitions (processor time of the user-interface thread):\n");
  bool ok = true;
  auto line = [&](const std::string& name, const char* floor, double limit) {
    if (!reporter.reps.count(name)) return;
    const double r = reporter.Median(name, &Rep::ratio);
    ok = ok && r <= limit;
    std::printf("%-16s %8.2f ms / %-22s %7.2f ms = %7.2f  (limit %.1f) %s\n", name.c_str(),
                reporter.Median(name, &Rep::ms), floor, reporter.Median(name, &Rep::floorMs), r, limit,
                r <= limit ? "ok" : "TOO SLOW");
  };
  if (reporter.reps.count("build_rows")) {
    const double each = reporter.Median("build_rows", &Rep::addItemMs);
    const double all = reporter.Median("build_rows", &Rep::addItemsMs);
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
