# What the end-to-end runs of the real program share: a work folder with the
# program's current folder in it, a private Xvfb, starting the program past
# the notice about a missing LEXITO.INI, leaving it with Alt+X and "Ja", and
# failing with the program's output. Source it from a bash script that uses
# `set -euo pipefail` after setting PROGRAM.
#
#   step TEXT                  say what comes next
#   fail TEXT                  fail the run, with the folder and the output
#   start_program [ARGS...]    start Xvfb and the program in HOME_DIR; answers
#                              the first-start notice; main = the main window
#   end_program                Alt+X, "Ja"; the program must end with code 0
#   file_bytes FILE AT COUNT   the bytes of a file as hex
#
# WORK is the work folder, removed at the end; HOME_DIR is the program's
# current folder in it, empty at start; PID is the program's process.

E2E_HERE=$(dirname "$(realpath "${BASH_SOURCE[0]}")")
# shellcheck source=../../tools/xsession.sh
source "$E2E_HERE/../../tools/xsession.sh"
# In a sanitizer build: no reports about the system libraries' own leaks.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$E2E_HERE/lsan.supp:print_suppressions=0"

WAIT=20  # seconds, for every wait
MAIN_TITLE="LEXITORIUM - ein Vokabeltrainer für OS/2"
NOTICE_TITLE="Fehler!"
EXIT_TITLE="Verlassen des Programms"

WORK=$(mktemp -d /tmp/lexito-e2e.XXXXXX)
HOME_DIR=$WORK/folder
mkdir "$HOME_DIR"
PID=""

e2e_cleanup() {
  xs_kill "$PID"
  xs_stop_xvfb
  rm -rf "$WORK"
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "--- $*"; }
fail() {
  echo "FAILED: $*" >&2
  echo "Files in the program's folder:" >&2
  ls -la "$HOME_DIR" >&2 || true
  if [ -s "$WORK/output.log" ]; then
    echo "Output of the program:" >&2
    cat "$WORK/output.log" >&2
  fi
  exit 1
}

file_bytes() { od -An -v -tx1 -j "$2" -N "$3" "$1" | tr -d ' \n'; }

start_program() {
  [ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
  step "Xvfb"
  xs_start_xvfb "$WORK" || fail "Xvfb did not start"
  step "start $PROGRAM $*"
  (cd "$HOME_DIR" && exec "$PROGRAM" "$@" >"$WORK/output.log" 2>&1) &
  PID=$!
  step "the notice about the missing profile, answered with Return"
  local id
  id=$(xs_wait_window "$NOTICE_TITLE" "$WAIT" "$PID") || fail "no box \"$NOTICE_TITLE\" about the missing LEXITO.INI"
  xs_focus "$id" || fail "could not focus the box"
  xdotool key Return
  xs_wait_gone "$id" "$WAIT" || fail "the box \"$NOTICE_TITLE\" stayed open after Return"
  main=$(xs_wait_window "$MAIN_TITLE" "$WAIT" "$PID") || fail "no main window \"$MAIN_TITLE\""
}

end_program() {
  step "Alt+X, answered with Return (Ja)"
  xs_focus "$main" || fail "could not focus the main window"
  xdotool key alt+x
  local box end rc=0
  box=$(xs_wait_window "$EXIT_TITLE" "$WAIT" "$PID") || fail "Alt+X did not ask \"$EXIT_TITLE\""
  xs_focus "$box" || fail "could not focus the question"
  xdotool key Return
  end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
  while kill -0 "$PID" 2>/dev/null && ((${EPOCHREALTIME/./} < end)); do xs_nap 0.05; done
  kill -0 "$PID" 2>/dev/null && fail "the program did not end within $WAIT s after \"Ja\""
  wait "$PID" || rc=$?
  PID=""
  [ "$rc" -eq 0 ] || fail "the program ended with code $rc"
}
