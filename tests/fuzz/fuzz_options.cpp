// The sanitizer settings of every fuzz target, also when it is started by
// hand. Freed memory is held back for 16 MB instead of 256: far more than
// one input frees, so a use after free within an input is still caught, and
// the run does not spend its time faulting in fresh pages for the rest.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "detect_leaks=1:quarantine_size_mb=16"; }
