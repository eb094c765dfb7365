#!/usr/bin/env bash
# Start-up benchmark of Lexitorium against a floor: a minimal Qt Widgets main
# window of the same kind (bench/floor_window).
#
#   bench/startup.sh PROGRAM FLOOR [FILE3000]
#
# On a private Xvfb (1280 x 1024), interleaved, each round runs: the program
# with no file, the floor, the program with the 3000-entry file, the floor.
# Each run starts in a fresh folder and is timed from the process start to
# its main window being shown (mapped); its peak resident memory (VmHWM) is
# read half a second later, then the process is ended with SIGTERM.
#
# The program writes LEXITO.INI in its current folder and, on a first start,
# shows a notice before its main window. One warm-up run answers that notice;
# the profile it leaves is copied into every fresh folder, so the timed runs
# are ordinary starts.
#
# FILE3000 defaults to a file written by make_vocab (beside FLOOR).
# LEXITO_BENCH_ROUNDS sets the rounds (at least 10, default 10).
# Exit code 0 only when all targets hold: start <= 1.3 x the floor without a
# file, <= 1.4 x with the 3000-entry file, peak memory <= 1.3 x the floor.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 PROGRAM FLOOR [FILE3000]" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
FLOOR=$(realpath "$2")
FILE3000=${3:+$(realpath "$3")}
ROUNDS=${LEXITO_BENCH_ROUNDS:-10}
PROGRAM_TITLE="LEXITORIUM - ein Vokabeltrainer für OS/2"
FLOOR_TITLE="Lexitorium-Grundlinie - ein Vergleichsfenster für den Start"
NOTICE_TITLE="Fehler!"
WAIT=20
XS_POLL=0.005  # look for the main window every 5 ms: the timing resolution

for f in "$PROGRAM" "$FLOOR"; do
  [ -x "$f" ] || { echo "not a program: $f" >&2; exit 2; }
done
if ! [[ $ROUNDS =~ ^[0-9]+$ ]] || [ "$ROUNDS" -lt 10 ]; then
  echo "LEXITO_BENCH_ROUNDS must be a number of at least 10" >&2
  exit 2
fi

# shellcheck source=../tools/xsession.sh
source "$(dirname "$(realpath "$0")")/../tools/xsession.sh"

WORK=$(mktemp -d /tmp/lexito-startup.XXXXXX)
RUN_PID=""
cleanup() {
  xs_kill "$RUN_PID"
  xs_stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "$FILE3000" ]; then
  MAKE_VOCAB=$(dirname "$FLOOR")/make_vocab
  [ -x "$MAKE_VOCAB" ] || { echo "no FILE3000 given and no $MAKE_VOCAB to write one" >&2; exit 2; }
  FILE3000=$WORK/VOKABELN.LXT
  "$MAKE_VOCAB" "$FILE3000" 3000
fi
[ -f "$FILE3000" ] || { echo "no such file: $FILE3000" >&2; exit 2; }
ENTRIES=$(($(stat -c %s "$FILE3000") / 272))

xs_start_xvfb "$WORK"

# Ends the process started last: SIGTERM, after 5 s SIGKILL.
end_run() {
  xs_end "$RUN_PID"
  RUN_PID=""
}

# A fresh folder with the profile of the warm-up run (when there is one).
fresh_folder() {
  local dir
  dir=$(mktemp -d "$WORK/run.XXXXXX")
  if [ -f "$WORK/LEXITO.INI" ]; then cp "$WORK/LEXITO.INI" "$dir/"; fi
  echo "$dir"
}

# measure TITLE ARGV... : one timed start in a fresh folder; prints
# "microseconds kilobytes".
measure() {
  local title=$1 dir t0 t1 hwm
  shift
  dir=$(fresh_folder)
  if [ "${1:-}" = "$PROGRAM" ] && [ $# -gt 1 ]; then
    cp "$FILE3000" "$dir/VOKABELN.LXT"
    set -- "$PROGRAM" VOKABELN.LXT
  fi
  t0=${EPOCHREALTIME/./}
  (cd "$dir" && exec "$@" >"$dir/output.log" 2>&1) &
  RUN_PID=$!
  if ! xs_wait_window "$title" "$WAIT" "$RUN_PID" >/dev/null; then
    echo "run of $* failed (a message box in the way?); its output:" >&2
    cat "$dir/output.log" >&2
    return 1
  fi
  t1=${EPOCHREALTIME/./}
  xs_nap 0.5
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$RUN_PID/status")
  end_run
  rm -rf "$dir"
  echo "$((t1 - t0)) $hwm"
}

# Warm-up: caches filled, and the program's first start (its notice
# answered with Return) leaves the profile that later runs start with.
warm_up() {
  local dir id
  dir=$(mktemp -d "$WORK/warm.XXXXXX")
  (cd "$dir" && exec "$PROGRAM" >"$dir/output.log" 2>&1) &
  RUN_PID=$!
  local end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
  while [ -z "$(xs_find_window "$PROGRAM_TITLE")" ]; do
    id=$(xs_find_window "$NOTICE_TITLE")
    if [ -n "$id" ]; then
      xs_focus "$id"
      xdotool key Return
      xs_wait_gone "$id" "$WAIT"
    fi
    if ! kill -0 "$RUN_PID" 2>/dev/null || ((${EPOCHREALTIME/./} > end)); then
      echo "warm-up: the program's main window did not appear; its output:" >&2
      cat "$dir/output.log" >&2
      return 1
    fi
    xs_nap 0.05
  done
  end_run
  if [ -f "$dir/LEXITO.INI" ]; then cp "$dir/LEXITO.INI" "$WORK/"; fi
  measure "$FLOOR_TITLE" "$FLOOR" >/dev/null
}

median() {  # of the first column of a file
  sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Display $DISPLAY, $ROUNDS rounds, $ENTRIES entries in $(basename "$FILE3000")"
warm_up
: >"$WORK/program.txt"
: >"$WORK/floor.txt"
: >"$WORK/file.txt"
for ((r = 1; r <= ROUNDS; r++)); do
  measure "$PROGRAM_TITLE" "$PROGRAM" >>"$WORK/program.txt"
  measure "$FLOOR_TITLE" "$FLOOR" >>"$WORK/floor.txt"
  measure "$PROGRAM_TITLE" "$PROGRAM" "$FILE3000" >>"$WORK/file.txt"
  measure "$FLOOR_TITLE" "$FLOOR" >>"$WORK/floor.txt"
  printf '.'
done
echo

for k in program floor file; do
  cut -d' ' -f1 "$WORK/$k.txt" >"$WORK/$k.start"
  cut -d' ' -f2 "$WORK/$k.txt" >"$WORK/$k.rss"
done

report() {  # name
  printf '%-26s %10.1f ms %10.1f MiB   (%d runs)\n' "$1" \
    "$(awk -v m="$(median "$WORK/$2.start")" 'BEGIN { print m / 1000 }')" \
    "$(awk -v m="$(median "$WORK/$2.rss")" 'BEGIN { print m / 1024 }')" "$(wc -l <"$WORK/$2.txt")"
}
echo "Medians: start to main window shown, peak resident memory"
report "floor" floor
report "program, no file" program
report "program, $ENTRIES entries" file

STATUS=0
check() {  # what, measure of the program, measure of the floor, limit
  local ratio verdict
  ratio=$(awk -v a="$(median "$WORK/$2")" -v b="$(median "$WORK/$3")" 'BEGIN { printf "%.3f", a / b }')
  if awk -v r="$ratio" -v l="$4" 'BEGIN { exit !(r <= l) }'; then verdict=ok; else verdict=FAILED; STATUS=1; fi
  printf '%-40s %6.2f x the floor (limit %s)  %s\n' "$1" "$ratio" "$4" "$verdict"
}
check "start, no file" program.start floor.start 1.3
check "start, $ENTRIES entries" file.start floor.start 1.4
check "peak memory, no file" program.rss floor.rss 1.3
check "peak memory, $ENTRIES entries" file.rss floor.rss 1.3
exit "$STATUS"
