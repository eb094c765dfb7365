#!/usr/bin/env bash
# End-to-end: the first start of Lexitorium in an empty folder, driven with
# keys on a private Xvfb as a user would drive it.
#
#   tests/e2e/first_start.sh PROGRAM SCREENSHOT_TOOL OUTDIR
#
# Answers the missing-profile notice, takes a picture of the main window
# (OUTDIR/main-window.png), creates ERSTE.LXT with F2, leaves with Alt+X and
# "Ja". Then the program has ended with code 0, ERSTE.LXT exists and is
# empty, and LEXITO.INI holds the 38 designed keys and the 13 of "Fällige
# Vokabeln" with their defaults.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM SCREENSHOT_TOOL OUTDIR" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=$(realpath "$2")
OUTDIR=$3
NEW_FILE_TITLE="Neue Datei erstellen"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"

mkdir -p "$OUTDIR"
OUTDIR=$(realpath "$OUTDIR")
rm -f "$OUTDIR/main-window.png"
[ -x "$SCREENSHOT" ] || fail "no screenshot tool at $SCREENSHOT"

start_program
echo "display $DISPLAY"
eval "$(xdotool getwindowgeometry --shell "$main")"
# The frame takes screen / 1.6 x screen / 1.8, cut to whole pixels.
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 568 ] ||
  fail "the main window is ${WIDTH}x${HEIGHT}, not 800x568 on a 1280x1024 screen"
xs_nap 0.5  # let it paint
"$SCREENSHOT" --window "$main" "$OUTDIR/main-window.png" || fail "no screenshot of the main window"
[ -s "$OUTDIR/main-window.png" ] || fail "the screenshot is empty"

step "F2: new file ERSTE"
xs_focus "$main" || fail "could not focus the main window"
xdotool key F2
dlg=$(xs_wait_window "$NEW_FILE_TITLE" "$WAIT" "$PID") || fail "F2 did not open the dialog \"$NEW_FILE_TITLE\""
xs_focus "$dlg" || fail "could not focus the dialog"
xdotool type --delay 30 ERSTE
xdotool key Return
xs_wait_gone "$dlg" "$WAIT" || fail "the dialog \"$NEW_FILE_TITLE\" stayed open after Return"

end_program

step "ERSTE.LXT"
[ -f "$HOME_DIR/ERSTE.LXT" ] || fail "ERSTE.LXT was not created"
[ ! -s "$HOME_DIR/ERSTE.LXT" ] || fail "ERSTE.LXT is not empty ($(stat -c %s "$HOME_DIR/ERSTE.LXT") bytes)"

step "LEXITO.INI"
INI=$HOME_DIR/LEXITO.INI
[ -f "$INI" ] || fail "LEXITO.INI was not written"
# Every line is a comment, empty, [Section] or "Key = value"; key lines
# become "Section Key = value".
awk '
  /^[ \t]*(;.*)?$/ { next }
  /^\[[^]]+\]$/ { section = substr($0, 2, length($0) - 2); next }
  /^[^ =]+ = / && section != "" { print section " " $0; next }
  { print "unexpected line " NR ": " $0; bad = 1 }
  END { exit bad }
' "$INI" >"$WORK/ini.keys" || { cat "$INI" >&2; fail "LEXITO.INI has lines that are not keys: $(grep unexpected "$WORK/ini.keys")"; }
count=$(wc -l <"$WORK/ini.keys")
[ "$count" -eq 63 ] || { cat "$INI" >&2; fail "LEXITO.INI holds $count key lines, not 63"; }

{
  echo 'QueryOptions LS1 = 01 00'
  for n in 2 3 4 5 6 7 8 9 10; do echo "QueryOptions LS$n = 00 00"; done
  echo 'QueryOptions Status = 00 00'
  echo 'QueryOptions AnzahlAbfragen = 28 00'
  for k in Datum_von_Tag Datum_von_Monat Datum_von_Jahr Datum_bis_Tag Datum_bis_Monat Datum_bis_Jahr; do
    echo "QueryOptions $k = 00 00"
  done
  echo 'TagOptions Tag_LS = 00 00'
  echo 'TagOptions Tag_new_Voc = 01 00'
  for k in Tag_Date Tag_entrydate Tag_lastdate LS_from LS_to date_from_day date_from_month date_from_year \
    date_to_day date_to_month date_to_year; do
    echo "TagOptions $k = 00 00"
  done
  echo 'PrintOptions CountCopies = 01 00'
  echo 'PrintOptions SpoolParam = 00 00 00 00'
  echo 'PrintOptions HwndWait = 00 00 00 00'
  echo 'PrintOptions Font = ""'
  echo 'PrintOptions Device = ""'
  echo 'PrintOptions PaperSize = ""'
  echo 'PrintOptions SortierFolge = "Alphabetisch ↑"'
  # "Fällige Vokabeln": the intervals 1 to 512 days, the never asked
  # included, German to foreign language, 50 questions.
  for v in "1 01 00" "2 02 00" "3 04 00" "4 08 00" "5 10 00" "6 20 00" "7 40 00" "8 80 00" "9 00 01" "10 00 02"; do
    echo "DueOptions Intervall${v%% *} = ${v#* }"
  done
  echo 'DueOptions NieAbgefragte = 01 00'
  echo 'DueOptions Richtung = 00 00'
  echo 'DueOptions Hoechstens = 32 00'
  # "Karteikarten" and "Auswahlabfrage": German to foreign language, the
  # due entries, stages 1 to 10, in their order, 50 questions.
  for app in CardOptions ChoiceOptions; do
    echo "$app Richtung = 00 00"
    echo "$app Welche = 00 00"
    echo "$app Von = 01 00"
    echo "$app Bis = 0A 00"
    echo "$app Zufall = 00 00"
    echo "$app Hoechstens = 32 00"
  done
} | LC_ALL=C sort >"$WORK/expected.keys"
LC_ALL=C sort "$WORK/ini.keys" >"$WORK/actual.keys"
if ! diff -u "$WORK/expected.keys" "$WORK/actual.keys" >"$WORK/keys.diff"; then
  cat "$WORK/keys.diff" >&2
  fail "LEXITO.INI does not hold the default keys (- expected, + written)"
fi

echo "PASSED: first start, new file, exit; picture in $OUTDIR/main-window.png"
