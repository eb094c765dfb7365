// The sanitizer settings of every fuzz target, also when it is started by
// hand. Freed memory is held back for 16 MB instead of 256: far more than
// one input frees, so a use after free within an input is still caught, and
// the run does not spend its time faulting in fresh pages for the rest.
// No stack is taken at each allocation and release, which cost the targets
// up to a tenth of their time: a report still shows where the fault
// happened, not where the memory was allocated or freed. For those, run the
// target on the input with ASAN_OPTIONS=malloc_context_size=30 (the
// environment overrides these settings), or keep it as a finding: the
// replay tests run it in the Debug build under the sanitizers with full
// stacks.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:quarantine_size_mb=16:malloc_context_size=0";
}
