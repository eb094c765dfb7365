// What the benchmarks of the windows share: the processor time of the
// thread that does the work, Qt finishing its layout and painting, five
// repetitions, and the medians of every repetition's time and counters.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <QCoreApplication>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The processor time of this thread. The user-interface thread does all of
// a window's work (Qt paints there too), so other programs on the machine
// disturb the ratios less than they would disturb wall-clock times.
inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Handles what a step left behind: the delayed layout, then the painting.
inline void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// The seconds of a step with what it left behind.
template <class F>
double Timed(F&& step) {
  const double t0 = ThreadSeconds();
  step();
  Settle();
  return ThreadSeconds() - t0;
}

// Runs the two steps of every iteration in turns, the first of the
// iteration before the other one time and after it the next, so that
// neither always follows the other; each gives its seconds, or less than 0
// when it failed. Their seconds add up in small and big, and the iteration
// takes big's. false, at once, when a step failed.
template <class Small, class Big>
bool InTurns(benchmark::State& state, Small&& small_step, Big&& big_step, double& small, double& big) {
  bool small_first = true;
  for (auto _ : state) {
    double s = 0, b = 0;
    if (small_first) {
      s = small_step();
      b = big_step();
    } else {
      b = big_step();
      s = small_step();
    }
    small_first = !small_first;
    if (s < 0 || b < 0) return false;
    small += s;
    big += b;
    state.SetIterationTime(b);
  }
  return true;
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// On Qt's offscreen platform, five repetitions unless the command line says
// otherwise.
inline void Initialize(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static std::vector<char*> args;
  static char repetitions[] = "--benchmark_repetitions=5";
  args.assign(argv, argv + argc);
  args.insert(args.begin() + 1, repetitions);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
}

// Keeps every repetition's time ("ms") and counters by benchmark; the
// summary asks for their medians.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
      auto& values = values_[r.run_name.function_name];
      values["ms"].push_back(r.GetAdjustedRealTime());
      for (const auto& [name, counter] : r.counters) values[name].push_back(counter.value);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  bool Has(const std::string& benchmark) const { return values_.count(benchmark) != 0; }
  double Median(const std::string& benchmark, const std::string& value) const {
    const auto b = values_.find(benchmark);
    if (b == values_.end()) return 0;
    const auto v = b->second.find(value);
    return v == b->second.end() ? 0 : bench::Median(v->second);
  }

 private:
  std::map<std::string, std::map<std::string, std::vector<double>>> values_;
};

}  // namespace bench
