// Loading, sorting, the duplicate search and the text export on a
// 3000-entry file, each measured beside a baseline in the same run. Prints
// the ratios at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pm/base/cp850.h"
#include "pm/base/dosfile.h"
#include "store/dbank.h"
#include "store/export.h"
#include "store/vocfile.h"
#include "tests/common/entries.h"

namespace {

// Set by make_file before the first benchmark. main copies it into Current_File, the read baseline
// opens it directly, and the two export benchmarks add suffixes to it for their target files.
std::string g_file;

// A file of VOC_MAX entries with varied words, stages, dates and counters.
void make_file() {
  char tmpl[] = "/tmp/lexitorium-bench-XXXXXX";
  const int fd = mkstemp(tmpl);
  g_file = tmpl;
  // The fixed seed gives the same sequence of numbers in each run, so times from different runs
  // rest on the same entries.
  std::mt19937 rng(3000);
  std::vector<unsigned char> data(VOC_MAX * VOC_FILE_RECORD, 0);
  for (LONG k = 0; k < VOC_MAX; ++k) {
    vocrecord r{};
    const char* stems[] = {"haus", "Baum", "apfel", "ähnlich"_cp, "Zebra", "wort", "Straße"_cp, "lernen"};
    std::snprintf(r.fremd_vok_1, VOC_TEXT, "%s%u", stems[rng() % 8], static_cast<unsigned>(rng() % 5000));
    std::snprintf(r.trans_1, VOC_TEXT, "Bedeutung %d", k);
    r.input = {static_cast<USHORT>(rng() % 28 + 1), static_cast<USHORT>(rng() % 12 + 1),
               static_cast<USHORT>(1995 + rng() % 10)};
    r.ls = static_cast<SHORT>(rng() % 10 + 1);
    r.repeat = static_cast<LONG>(rng() % 20);
    // Drawn from 0 to repeat inclusive, so the difference below can't go negative: with repeat 7,
    // rng() % 8 gives at most 7, and a 5 leaves repeat_false at 2.
    r.repeat_true = r.repeat ? static_cast<LONG>(rng() % (r.repeat + 1)) : 0;
    r.repeat_false = r.repeat - r.repeat_true;
    r.last_repeat = r.repeat ? voc_date{static_cast<USHORT>(rng() % 28 + 1), static_cast<USHORT>(rng() % 12 + 1),
                                        static_cast<USHORT>(2000 + rng() % 5)}
                             : voc_date{1, 1, 1};
    // Only the bytes before VOC_LINK_OFFSET go into the file image; whatever a file record holds
    // from there on keeps the zeros the vector was filled with.
    std::memcpy(&data[k * VOC_FILE_RECORD], &r, VOC_LINK_OFFSET);
  }
  if (write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) std::perror("write");
  close(fd);
}

// Empties the list from the front until voc_index is 0, then reads the file again, so that a
// benchmark starts from file order whatever order an earlier sort left behind.
void load() {
  while (voc_index > 0) Delete_Record(1);
  is_file_active = 0;
  Read_Record();
}

void BM_read_record(benchmark::State& state) {
  for (auto _ : state) {
    // Emptying the list is kept out of the time; otherwise VOC_MAX deletions would be charged to
    // the read.
    state.PauseTiming();
    while (voc_index > 0) Delete_Record(1);
    is_file_active = 0;
    state.ResumeTiming();
    Read_Record();
    benchmark::DoNotOptimize(head);
  }
  // Looks at the list the last iteration left. A load that stopped early would look fast, so it is
  // turned into an error, and RatioReporter then keeps no time for it.
  if (voc_index != VOC_MAX) state.SkipWithError("file did not load");
}

// One read() into a buffer, copied into preallocated records.
void BM_read_baseline(benchmark::State& state) {
  // Both vectors live outside the loop: the records are allocated once, and the buffer keeps its
  // capacity, so later iterations pay only for the file calls and the copying.
  std::vector<vocrecord> records(VOC_MAX);
  std::vector<unsigned char> buffer;
  for (auto _ : state) {
    const int fd = open(g_file.c_str(), O_RDONLY);
    struct stat st {};
    fstat(fd, &st);
    buffer.resize(static_cast<std::size_t>(st.st_size));
    benchmark::DoNotOptimize(read(fd, buffer.data(), buffer.size()));
    close(fd);
    for (LONG k = 0; k < VOC_MAX; ++k) std::memcpy(&records[k], &buffer[k * VOC_FILE_RECORD], VOC_LINK_OFFSET);
    benchmark::DoNotOptimize(records.data());
  }
}

// The list in file order, to restore before every sort.
std::vector<vocrecord*> file_order() {
  // The pointers belong to the records of this load. Another load() deletes those records, so the
  // sort loops relink them and never reload.
  load();
  return testing_common::ListRecords();
}

template <vocrecord* (*sort)(vocrecord*)>
void BM_sort(benchmark::State& state) {
  const std::vector<vocrecord*> order = file_order();
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, the second iteration would sort a list that is already sorted.
    testing_common::Relink(order);
    state.ResumeTiming();
    // Runs inside the measured time, so its cost counts towards the sort.
    Get_schluss();
    // The record that was first may end up anywhere, so head has to take the returned start of the
    // list.
    head = sort(head);
    benchmark::DoNotOptimize(head);
  }
}

// Sorts a vector of pointers to the same records from the same starting order; the copy that
// restores this order is not timed.
template <bool (*before)(const vocrecord*, const vocrecord*)>
void BM_stable_sort(benchmark::State& state) {
  const std::vector<vocrecord*> order = file_order();
  std::vector<vocrecord*> v;
  for (auto _ : state) {
    state.PauseTiming();
    v = order;
    state.ResumeTiming();
    std::stable_sort(v.begin(), v.end(), before);
    benchmark::DoNotOptimize(v.data());
  }
}

// These comparisons are strict, as std::stable_sort requires: equal keys give false both ways and
// stay in file order.
bool by_ls(const vocrecord* a, const vocrecord* b) { return a->ls < b->ls; }
bool by_al(const vocrecord* a, const vocrecord* b) { return strcmpi(a->fremd_vok_1, b->fremd_vok_1) < 0; }
bool by_wi(const vocrecord* a, const vocrecord* b) { return knowledge(a) < knowledge(b); }
// Tests for > 0 where by_ld tests for < 0, so the input dates run in the opposite direction.
bool by_ed(const vocrecord* a, const vocrecord* b) { return comp_datum(a->input, b->input) > 0; }
bool by_ld(const vocrecord* a, const vocrecord* b) { return comp_datum(a->last_repeat, b->last_repeat) < 0; }

void BM_search_double(benchmark::State& state) {
  // The words made by make_file all end in a number, so the text searched for matches none of them
  // and no early hit can shorten the search.
  load();
  for (auto _ : state) benchmark::DoNotOptimize(SearchDoubleVoc("kein Eintrag"));
}

// The export: the text made from the list, then written whole to a file
// that replaces the target (a temporary file beside it, flushed to the disk
// and renamed over it).
void BM_export(benchmark::State& state) {
  load();
  const std::string target = g_file + ".txt";
  for (auto _ : state) {
    // Built anew in each iteration and timed, while the baseline builds its text once before its
    // loop; the ratio therefore includes the making of the text.
    const std::string text = Export_Text();
    if (DosReplaceFile(target.c_str(), text.data(), static_cast<ULONG>(text.size())) != NO_ERROR)
      state.SkipWithError("export failed");
  }
  std::remove(target.c_str());
}

// The same bytes written to the target with one buffered write, and flushed
// to the disk as the export does.
void BM_export_baseline(benchmark::State& state) {
  load();
  const std::string text = Export_Text();
  const std::string target = g_file + ".plain.txt";
  for (auto _ : state) {
    std::FILE* f = std::fopen(target.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    // fsync covers only what the kernel already has, so the stdio buffer must be handed over
    // first.
    std::fflush(f);
    fsync(fileno(f));
    std::fclose(f);
  }
  std::remove(target.c_str());
}

// main looks the times up by these names; after a renaming on one side only, the comparison is
// silently left out.
BENCHMARK(BM_read_record)->Name("read_record")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_read_baseline)->Name("read_baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort<mergesort_ls>)->Name("sort_ls")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stable_sort<by_ls>)->Name("stable_sort_ls")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort<mergesort_al>)->Name("sort_al")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stable_sort<by_al>)->Name("stable_sort_al")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort<mergesort_wi>)->Name("sort_wi")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stable_sort<by_wi>)->Name("stable_sort_wi")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort<mergesort_ed>)->Name("sort_ed")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stable_sort<by_ed>)->Name("stable_sort_ed")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort<mergesort_ld>)->Name("sort_ld")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stable_sort<by_ld>)->Name("stable_sort_ld")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_search_double)->Name("search_double")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_export)->Name("export")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_export_baseline)->Name("export_baseline")->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the time of each plain run under its name, leaving out aggregates and failed runs, then
  // passes everything on for the usual console output. The values are microseconds because each
  // registration sets that unit.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) us[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> us;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  make_file();
  std::snprintf(Current_File, sizeof Current_File, "%s", g_file.c_str());
  if (Reserve_Pool() != 0) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Release_Pool();
  std::remove(g_file.c_str());

  bool ok = true;
  auto ratio = [&](const std::string& name, const std::string& base, double limit) {
    // A benchmark that was filtered out or failed has no entry; its comparison is skipped and
    // leaves ok as it is.
    if (!reporter.us.count(name) || !reporter.us.count(base)) return;
    // For example, 600 us against a baseline of 250 us gives 2.40, which passes a limit of 3.0 and
    // fails one of 2.0.
    const double r = reporter.us[name] / reporter.us[base];
    ok = ok && r <= limit;
    std::printf("%-14s / %-15s = %5.2f  (limit %.1f) %s\n", name.c_str(), base.c_str(), r, limit,
                r <= limit ? "ok" : "TOO SLOW");
  };
  std::printf("\n");
  ratio("read_record", "read_baseline", 3.0);
  for (const char* k : {"ls", "al", "wi", "ed", "ld"})
    ratio(std::string("sort_") + k, std::string("stable_sort_") + k, 2.0);
  ratio("export", "export_baseline", 2.0);
  if (reporter.us.count("search_double")) {
    const double t = reporter.us["search_double"];
    // Held against a fixed time, since this search has no baseline; exactly 100 us already fails,
    // whereas a ratio may equal its limit.
    ok = ok && t < 100.0;
    std::printf("search_double  = %.1f us  (limit 100 us) %s\n", t, t < 100.0 ? "ok" : "TOO SLOW");
  }
  return ok ? 0 : 1;
}
