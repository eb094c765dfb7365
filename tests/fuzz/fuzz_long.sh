#!/usr/bin/env bash
# Runs the fuzz targets of a fuzzing build one after the other, each for a
# number of executions or a time, on the corpus it keeps in the build tree.
#   tests/fuzz/fuzz_long.sh BUILD_DIR [--runs N | --seconds S] [TARGET...]
# Without --runs or --seconds each target runs 10 minutes; without TARGET
# names every target runs. Per target it prints the executions, the time,
# the executions per second, the coverage (libFuzzer's cov: and ft:) and the
# findings (files written to its findings folder); the whole output of each
# run is kept in fuzz_<target>.log in the build's tests/fuzz folder. The
# status is 1 when a target found anything.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--runs N | --seconds S] [TARGET...]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
dir=$(cd "$1" && pwd)/tests/fuzz
shift
limit=(-max_total_time=600)
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || usage; limit=(-runs="$2"); shift 2 ;;
    --seconds) [ $# -ge 2 ] || usage; limit=(-max_total_time="$2"); shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ -f "$dir/targets.txt" ] || { echo "$dir/targets.txt is missing: not a fuzzing build?" >&2; exit 2; }

# The lines of the targets to run, in the order named.
if [ $# -eq 0 ]; then
  lines=$(cat "$dir/targets.txt")
else
  lines=$(for t in "$@"; do grep -P "^\Q$t\E\t" "$dir/targets.txt" || { echo "no fuzz target $t" >&2; exit 2; }; done)
fi

found=0
printf '%-8s %12s %8s %8s %6s %7s %9s\n' target executions seconds exec/s cov ft findings
while IFS=$'\t' read -r name program corpus options seeds; do
  log=$dir/fuzz_$name.log
  findings=$dir/findings_$name
  mkdir -p "$corpus" "$findings"
  before=$(find "$findings" -type f | wc -l)
  start=$(date +%s)
  # New inputs go to the first folder, the corpus; the seeds are only read.
  # shellcheck disable=SC2086  # the options and seed folders are words
  "$program" "${limit[@]}" $options -print_final_stats=1 "$corpus" $seeds >"$log" 2>&1 || true
  seconds=$(($(date +%s) - start))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  # The last status line that libFuzzer wrote: "#N ... cov: C ft: F ...".
  status=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  [ -n "$runs" ] || runs=$(sed -E -n 's/^#([0-9]+).*/\1/p' <<<"$status")
  cov=$(sed -E -n 's/.* cov: ([0-9]+).*/\1/p' <<<"$status")
  ft=$(sed -E -n 's/.* ft: ([0-9]+).*/\1/p' <<<"$status")
  new=$(($(find "$findings" -type f | wc -l) - before))
  [ "$new" -eq 0 ] || found=1
  printf '%-8s %12s %8s %8s %6s %7s %9s\n' "$name" "${runs:-0}" "$seconds" "$(( ${runs:-0} / (seconds > 0 ? seconds : 1) ))" \
    "${cov:-?}" "${ft:-?}" "$new"
done <<<"$lines"
exit "$found"
