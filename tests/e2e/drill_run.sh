#!/usr/bin/env bash
# End-to-end: a short drill in the real program by keyboard alone, on a
# private Xvfb without a window manager (as the run command shows it).
#
#   tests/e2e/drill_run.sh PROGRAM [SCREENSHOT_TOOL OUTDIR]
#
# Opens VOK.LXT with three entries: "house" (das Haus) and "tree" (der Baum)
# at learning stage 3, "dog" (der Hund) at stage 1. F5: only stage 3 ticked,
# two questions, "~Beginnen". "das Haus" answered "HOUSE" (right in other
# letter case), "der Baum" answered "tee" (wrong) and "LS ~1"; the notice
# that the two questions are done. Ctrl+S, Alt+X. Then house has stage 4 and
# one right answer, tree stage 1 and one wrong answer, both asked today, and
# dog is untouched. With a screenshot tool, the drill's second question is
# left in OUTDIR/drill.png.
# The dialogs are never given the focus by the test: the program hands the
# keyboard on as dialogs and boxes come and go.
set -euo pipefail

if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM [SCREENSHOT_TOOL OUTDIR]" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=${2:+$(realpath "$2")}
OUTDIR=${3:-}

QUERY_TITLE="Abfrage bestimmen"
DRILL_TITLE="Lernmodus"
WRONG_TITLE="Die richtige Antwort wäre gewesen"
INFO_TITLE="Information"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
FILE=$HOME_DIR/VOK.LXT

# A little-endian 16-bit number as hex.
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
# An entry: the foreign form and the German meaning, learning stage, entry
# date 1.1.2020, never asked, status 22.
record() {
  printf '%s' "$1"; head -c $((80 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((160 - ${#2})) /dev/zero
  printf '\x01\x00\x01\x00\xe4\x07'
  printf "\\x$(printf %02x "$3")\\x00"
  head -c 12 /dev/zero
  printf '\x01\x00\x01\x00\x01\x00\x16\x00'
  head -c 4 /dev/zero
}

{
  record house "das Haus" 3
  record tree "der Baum" 3
  record dog "der Hund" 1
} >"$FILE"
[ "$(stat -c %s "$FILE")" -eq $((3 * 272)) ] || fail "the test file is not three records"
ORIGINAL=$WORK/original.LXT
cp "$FILE" "$ORIGINAL"

start_program VOK.LXT
# The date the program took at its start, as the entries get it.
TODAY_DAY=$(date +%-d) TODAY_MONTH=$(date +%-m) TODAY_YEAR=$(date +%Y)

step "F5: the query selection"
xs_focus "$main" || fail "could not focus the main window"
xdotool key F5
query=$(xs_wait_window "$QUERY_TITLE" "$WAIT" "$PID") || fail "F5 did not open \"$QUERY_TITLE\""
xs_nap 0.3

# The focus starts on stage 1, ticked by the standard options: Space unticks
# it, two Tabs reach stage 3, Space ticks it; seven more Tabs pass the
# stages 4 to 10, "1-10" and the slider to the count field.
step "only stage 3, two questions, Alt+B"
xdotool key space Tab Tab space
xdotool key Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
xdotool key ctrl+a
xdotool type --delay 20 "2"
xdotool key alt+b
drill=$(xs_wait_window "$DRILL_TITLE" "$WAIT" "$PID") || fail "\"~Beginnen\" did not start the drill"
xs_wait_gone "$query" "$WAIT" || fail "the query selection stayed open under the drill"
xs_nap 0.5

step "das Haus: HOUSE and Return"
xdotool type --delay 20 "HOUSE"
xdotool key Return
xs_nap 0.5
xdotool search --onlyvisible --name "^$WRONG_TITLE\$" >/dev/null 2>&1 && fail "HOUSE was judged wrong"

step "der Baum: tee and Return; LS 1 by Alt+1"
xdotool type --delay 20 "tee"
if [ -n "$SCREENSHOT" ]; then
  mkdir -p "$OUTDIR"
  "$SCREENSHOT" --window "$drill" "$OUTDIR/drill.png" || fail "no screenshot of the drill"
fi
xdotool key Return
wrong=$(xs_wait_window "$WRONG_TITLE" "$WAIT" "$PID") || fail "no \"$WRONG_TITLE\" after a wrong answer"
xs_nap 0.3
xdotool key alt+1
xs_wait_gone "$wrong" "$WAIT" || fail "Alt+1 did not close \"$WRONG_TITLE\""

step "the notice that the questions are done, Return"
box=$(xs_wait_window "$INFO_TITLE" "$WAIT" "$PID") || fail "no notice at the end of the drill"
xs_nap 0.3
xdotool key Return
xs_wait_gone "$box" "$WAIT" || fail "the notice stayed open after Return"
xs_wait_gone "$drill" "$WAIT" || fail "the drill stayed open after its end"

step "Ctrl+S"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
end_program

step "VOK.LXT"
size=$(stat -c %s "$FILE")
[ "$size" -eq $((3 * 272)) ] || fail "VOK.LXT has $size bytes, not three entries"
TODAY=$(le16 "$TODAY_DAY")$(le16 "$TODAY_MONTH")$(le16 "$TODAY_YEAR")
# Stage, asked, wrong, right, last query: the 20 bytes from offset 246.
check() {  # entry (0-based), expected hex
  local actual
  actual=$(file_bytes "$FILE" $(($1 * 272 + 246)) 20)
  [ "$actual" = "$2" ] || fail "entry $(($1 + 1)): stage to last query are $actual, not $2"
  # Everything else of the entry as it was.
  cmp -s <(head -c $(($1 * 272 + 246)) "$FILE" | tail -c 246) \
    <(head -c $(($1 * 272 + 246)) "$ORIGINAL" | tail -c 246) || fail "entry $(($1 + 1)): its texts or entry date changed"
}
check 0 "0400""01000000""00000000""01000000$TODAY"
check 1 "0100""01000000""01000000""00000000$TODAY"
cmp -s <(tail -c 272 "$FILE") <(tail -c 272 "$ORIGINAL") || fail "entry 3 (dog, stage 1) changed"
echo "drill run: passed"
