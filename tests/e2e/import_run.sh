#!/usr/bin/env bash
# End-to-end: importing a word list in the real program by keyboard alone,
# on a private Xvfb without a window manager (as the run command shows it).
#
#   tests/e2e/import_run.sh PROGRAM SCREENSHOT_TOOL OUTDIR
#
# Opens VOK.LXT (one entry "zorro"). Alt+D and the mnemonic of "Importieren..."
# (twice, since "S~ichern" shares it), Return: the open dialog "Vokabeln
# importieren", where LISTE.txt is typed. "Import prüfen" shows the five
# lines of the tab-separated UTF-8 list; its picture goes to
# OUTDIR/import-check.png. Return takes the four new lines ("Zorro" is
# already there). Ctrl+S, Alt+X. Then VOK.LXT holds zorro and the four new
# entries in the order of the list, each entered today with learning stage
# 1, never asked and status 22, the umlauts in code page 850.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM SCREENSHOT_TOOL OUTDIR" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=$(realpath "$2")
OUTDIR=$(realpath "$3")
WAIT=20  # seconds, for every wait

MAIN_TITLE="LEXITORIUM - ein Vokabeltrainer für OS/2"
NOTICE_TITLE="Fehler!"
OPEN_TITLE="Vokabeln importieren"
CHECK_TITLE="Import prüfen"
EXIT_TITLE="Verlassen des Programms"

HERE=$(dirname "$(realpath "$0")")
# shellcheck source=../../tools/xsession.sh
source "$HERE/../../tools/xsession.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$HERE/lsan.supp:print_suppressions=0"

WORK=$(mktemp -d /tmp/lexito-e2e.XXXXXX)
HOME_DIR=$WORK/folder
mkdir "$HOME_DIR"
FILE=$HOME_DIR/VOK.LXT
PID=""

cleanup() {
  xs_kill "$PID"
  xs_stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "--- $*"; }
fail() {
  echo "FAILED: $*" >&2
  if [ -s "$WORK/output.log" ]; then
    echo "Output of the program:" >&2
    cat "$WORK/output.log" >&2
  fi
  exit 1
}

# Bytes of the file as hex, from offset for count bytes.
bytes() { od -An -v -tx1 -j "$1" -N "$2" "$FILE" | tr -d ' \n'; }
# A text given as hex bytes, filled with NUL bytes to 40.
hex40() {
  printf '%s' "$1"
  for ((i = ${#1} / 2; i < 40; i++)); do printf '00'; done
}
# An ASCII text as hex.
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
# A 16-bit number as little-endian hex.
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }

[ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
[ -x "$SCREENSHOT" ] || fail "no screenshot tool at $SCREENSHOT"
mkdir -p "$OUTDIR"

# One entry: "zorro", "der Fuchs", all else 0.
{
  printf 'zorro'; head -c 75 /dev/zero
  printf 'der Fuchs'; head -c 183 /dev/zero
} >"$FILE"
# The word list: UTF-8, tabs, an empty line, a duplicate in other letter case.
printf 'perro\tder Hund\nGATO\tdie Katze\tder Kater\t\t\tlos gatos\n\nZorro\tder Fuchs\noso\tder B\xc3\xa4r\np\xc3\xa1jaro\tder Vogel\n' \
  >"$HOME_DIR/LISTE.txt"

step "Xvfb"
xs_start_xvfb "$WORK" || fail "Xvfb did not start"

# The dates the program may take as its start day.
day_before=$(date +%-d.%-m.%Y)
step "start $PROGRAM VOK.LXT"
(cd "$HOME_DIR" && exec "$PROGRAM" VOK.LXT >"$WORK/output.log" 2>&1) &
PID=$!
id=$(xs_wait_window "$NOTICE_TITLE" "$WAIT" "$PID") || fail "no notice about the missing LEXITO.INI"
xs_focus "$id" || fail "could not focus the notice"
xdotool key Return
xs_wait_gone "$id" "$WAIT" || fail "the notice stayed open after Return"
main=$(xs_wait_window "$MAIN_TITLE" "$WAIT" "$PID") || fail "no main window"
day_after=$(date +%-d.%-m.%Y)

step "Alt+D, i, i, Return: \"Importieren...\""
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+d
xs_nap 0.5
xdotool key i
xs_nap 0.2
xdotool key i
xs_nap 0.2
xdotool key Return
open=$(xs_wait_window "$OPEN_TITLE" "$WAIT" "$PID") || fail "no open dialog \"$OPEN_TITLE\""
xs_nap 0.5

step "LISTE.txt, Return"
xdotool type --delay 20 "LISTE.txt"
xdotool key Return
check=$(xs_wait_window "$CHECK_TITLE" "$WAIT" "$PID") || fail "no dialog \"$CHECK_TITLE\" after the file was chosen"
xs_nap 0.5
"$SCREENSHOT" --window "$check" "$OUTDIR/import-check.png" || fail "no picture of \"$CHECK_TITLE\""

step "Return takes the new lines"
xdotool key Return
xs_wait_gone "$check" "$WAIT" || fail "Return did not close \"$CHECK_TITLE\""
xs_nap 0.3

step "Ctrl+S, Alt+X and Ja"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
xdotool key alt+x
box=$(xs_wait_window "$EXIT_TITLE" "$WAIT" "$PID") || fail "Alt+X did not ask \"$EXIT_TITLE\""
xs_focus "$box" || fail "could not focus the question"
xdotool key Return
end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
while kill -0 "$PID" 2>/dev/null && ((${EPOCHREALTIME/./} < end)); do xs_nap 0.05; done
kill -0 "$PID" 2>/dev/null && fail "the program did not end after \"Ja\""
rc=0
wait "$PID" || rc=$?
PID=""
[ "$rc" -eq 0 ] || fail "the program ended with code $rc"

step "VOK.LXT"
size=$(stat -c %s "$FILE")
[ "$size" -eq $((5 * 272)) ] || fail "VOK.LXT has $size bytes, not five entries"
# The entry date of an imported entry: the start day, as day, month, year.
date_hex() {
  local d m y
  IFS=. read -r d m y <<<"$1"
  printf '%s%s%s' "$(le16 "$d")" "$(le16 "$m")" "$(le16 "$y")"
}
# Learning stage 1, the three counters 0, last query 1.1.1, status 22, the
# empty link.
NEW_TAIL=0100000000000000000000000000010001000100160000000000
check() {  # entry (0-based), six texts as hex in record order
  local at=$(($1 * 272)) expected actual when
  shift
  expected=""
  for t in "$@"; do expected+=$(hex40 "$t"); done
  actual=$(bytes "$at" 240)
  [ "$actual" = "$expected" ] || fail "entry at $at: the texts are $actual, not $expected"
  when=$(bytes $((at + 240)) 6)
  [ "$when" = "$(date_hex "$day_before")" ] || [ "$when" = "$(date_hex "$day_after")" ] ||
    fail "entry at $at: entered $when, not on the start day"
  actual=$(bytes $((at + 246)) 26)
  [ "$actual" = "$NEW_TAIL" ] || fail "entry at $at: stage to link are $actual, not $NEW_TAIL"
}
[ "$(bytes 0 5)" = "$(hex zorro)" ] || fail "the first entry is no longer zorro"
check 1 "$(hex perro)" "" "$(hex 'der Hund')" "" "" ""
check 2 "$(hex GATO)" "$(hex 'los gatos')" "$(hex 'die Katze')" "$(hex 'der Kater')" "" ""
check 3 "$(hex oso)" "" "$(hex 'der B')84$(hex r)" "" "" ""
check 4 "70a0$(hex jaro)" "" "$(hex 'der Vogel')" "" "" ""
echo "import run: passed"
