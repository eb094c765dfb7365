#!/usr/bin/env bash
# End-to-end: "Fällige Vokabeln" in the real program by keyboard alone, on a
# private Xvfb without a window manager (as the run command shows it).
#
#   tests/e2e/due_run.sh PROGRAM [SCREENSHOT_TOOL OUTDIR]
#
# Opens VOK.LXT with six entries whose last queries lie before today:
#   1 house (das Haus)   stage 1, 1 day ago      due today
#   2 tree (der Baum)    stage 3, 2 days ago     not due (4 days)
#   3 dog (der Hund)     stage 2, 10 days ago    due for 8 days
#   4 cat (die Katze)    stage 5, never asked    due today
#   5 sun (die Sonne)    stage 4, 3 days ago     not due (8 days)
#   6 moon (der Mond)    stage 10, 600 days ago  due for 88 days
# "Abfragen" by Alt+A, "Fällige Vokabeln..." by its letter (twice: the F of
# "Fremdsprache-Deutsch" comes first) and Return; the dialog shows 4 due,
# Return begins. The drill asks moon, dog, house, cat: right, right, wrong
# with "LS ~1", right; the notice that they are done. Ctrl+S, Alt+X. Then
# exactly entries 1, 3, 4 and 6 were asked today, with their stages booked,
# 2 and 5 are untouched, and LEXITO.INI holds the options of the dialog.
# With a screenshot tool, the dialog is left in OUTDIR/due.png.
set -euo pipefail

if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM [SCREENSHOT_TOOL OUTDIR]" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=${2:+$(realpath "$2")}
OUTDIR=${3:-}

DUE_TITLE="Fällige Vokabeln"
DRILL_TITLE="Lernmodus"
WRONG_TITLE="Die richtige Antwort wäre gewesen"
INFO_TITLE="Information"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
FILE=$HOME_DIR/VOK.LXT
ORIGINAL=$WORK/original.LXT

# The records of the file: texts, entry date 1.1.2020, stage, no answers,
# the last query so many days before today (none: never asked, 1.1.1),
# status 22.
python3 - "$FILE" <<'PY'
import datetime, struct, sys
today = datetime.date.today()
entries = [("house", "das Haus", 1, 1), ("tree", "der Baum", 3, 2), ("dog", "der Hund", 2, 10),
           ("cat", "die Katze", 5, None), ("sun", "die Sonne", 4, 3), ("moon", "der Mond", 10, 600)]
with open(sys.argv[1], "wb") as f:
    for foreign, german, stage, ago in entries:
        last = (1, 1, 1) if ago is None else (lambda d: (d.day, d.month, d.year))(today - datetime.timedelta(days=ago))
        texts = b"".join(t.encode("ascii").ljust(40, b"\0") for t in (foreign, "", german, "", "", ""))
        f.write(texts + struct.pack("<3Hh3l3HH4x", 1, 1, 2020, stage, 0, 0, 0, *last, 22))
PY
[ "$(stat -c %s "$FILE")" -eq $((6 * 272)) ] || fail "the test file is not six records"
cp "$FILE" "$ORIGINAL"

start_program VOK.LXT
TODAY_DAY=$(date +%-d) TODAY_MONTH=$(date +%-m) TODAY_YEAR=$(date +%Y)

step "Alt+A, F, F, Return: Fällige Vokabeln"
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+a
xs_nap 0.3
xdotool key f
xs_nap 0.2
xdotool key f
xs_nap 0.2
xdotool key Return
due=$(xs_wait_window "$DUE_TITLE" "$WAIT" "$PID") || fail "the menu did not open \"$DUE_TITLE\""
xs_nap 0.5
if [ -n "$SCREENSHOT" ]; then
  mkdir -p "$OUTDIR"
  "$SCREENSHOT" --window "$due" "$OUTDIR/due.png" || fail "no screenshot of the dialog"
fi

step "Return: ~Beginnen"
xdotool key Return
drill=$(xs_wait_window "$DRILL_TITLE" "$WAIT" "$PID") || fail "\"~Beginnen\" did not start the drill"
xs_wait_gone "$due" "$WAIT" || fail "\"$DUE_TITLE\" stayed open under the drill"
xs_nap 0.5

answer() {  # typed text
  xdotool type --delay 20 "$1"
  xdotool key Return
  xs_nap 0.5
}
step "der Mond: MOON"
answer MOON
step "der Hund: dog"
answer dog
step "das Haus: haus, wrong; LS 1 by Alt+1"
xdotool type --delay 20 "haus"
xdotool key Return
wrong=$(xs_wait_window "$WRONG_TITLE" "$WAIT" "$PID") || fail "no \"$WRONG_TITLE\" after a wrong answer"
xs_nap 0.3
xdotool key alt+1
xs_wait_gone "$wrong" "$WAIT" || fail "Alt+1 did not close \"$WRONG_TITLE\""
xs_nap 0.3
step "die Katze: cat"
xdotool type --delay 20 "cat"
xdotool key Return

step "the notice that the due entries are done, Return"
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
[ "$size" -eq $((6 * 272)) ] || fail "VOK.LXT has $size bytes, not six entries"
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
TODAY=$(le16 "$TODAY_DAY")$(le16 "$TODAY_MONTH")$(le16 "$TODAY_YEAR")
# Stage, asked, wrong, right, last query: the 20 bytes from offset 246;
# everything before them as it was.
check() {  # entry (1-based), expected hex
  local at=$((($1 - 1) * 272)) actual
  actual=$(file_bytes "$FILE" $((at + 246)) 20)
  [ "$actual" = "$2" ] || fail "entry $1: stage to last query are $actual, not $2"
  [ "$(file_bytes "$FILE" "$at" 246)" = "$(file_bytes "$ORIGINAL" "$at" 246)" ] ||
    fail "entry $1: its texts or entry date changed"
}
check 1 "0100""01000000""01000000""00000000$TODAY"
check 3 "0300""01000000""00000000""01000000$TODAY"
check 4 "0600""01000000""00000000""01000000$TODAY"
check 6 "0a00""01000000""00000000""01000000$TODAY"
for n in 2 5; do
  at=$(((n - 1) * 272))
  [ "$(file_bytes "$FILE" "$at" 272)" = "$(file_bytes "$ORIGINAL" "$at" 272)" ] || fail "entry $n (not due) changed"
done
asked_today=0
for n in 1 2 3 4 5 6; do
  [ "$(file_bytes "$FILE" $(((n - 1) * 272 + 260)) 6)" = "$TODAY" ] && asked_today=$((asked_today + 1))
done
[ "$asked_today" -eq 4 ] || fail "$asked_today entries were asked today, not the 4 due ones"

step "LEXITO.INI"
grep -q '^\[DueOptions\]$' "$HOME_DIR/LEXITO.INI" || fail "LEXITO.INI has no [DueOptions]"
grep -q '^Hoechstens = 32 00$' "$HOME_DIR/LEXITO.INI" || fail "LEXITO.INI does not keep Hoechstens 50"
echo "due run: passed"
