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

OPEN_TITLE="Vokabeln importieren"
CHECK_TITLE="Import prüfen"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
FILE=$HOME_DIR/VOK.LXT

bytes() { file_bytes "$FILE" "$1" "$2"; }
# A text given as hex bytes, filled with NUL bytes to 40.
hex40() {
  printf '%s' "$1"
  for ((i = ${#1} / 2; i < 40; i++)); do printf '00'; done
}
# An ASCII text as hex.
hex() { printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n'; }
# A 16-bit number as little-endian hex.
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }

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

# The dates the program may take as its start day.
day_before=$(date +%-d.%-m.%Y)
start_program VOK.LXT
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
xs_wait_gone "$open" "$WAIT" || fail "the open dialog stayed open"
xs_nap 0.5
"$SCREENSHOT" --window "$check" "$OUTDIR/import-check.png" || fail "no picture of \"$CHECK_TITLE\""

step "Return takes the new lines"
xdotool key Return
xs_wait_gone "$check" "$WAIT" || fail "Return did not close \"$CHECK_TITLE\""
xs_nap 0.3

step "Ctrl+S"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
end_program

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
