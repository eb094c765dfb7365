#!/usr/bin/env bash
# End-to-end: an editing run in the real program by keyboard alone, on a
# private Xvfb without a window manager (as the run command shows it).
#
#   tests/e2e/edit_run.sh PROGRAM
#
# Opens VOK.LXT (one entry "zorro"). Ctrl+N: a refused duplicate answered with
# Return, "~Verwerfen", two entries ("perro", "gato") with learning stage 3,
# Esc that must not close, "~Eingabe verlassen". Ctrl+B: sorted alphabetically
# with the keyboard, a search for "Hund" marks "perro", "~Löschen" deletes it
# after the confirmation, "~Beenden". Ctrl+S, Alt+X. Then VOK.LXT holds gato
# and zorro, in alphabetical order (not in the order of entry), gato with
# learning stage 3, and a backup.
# The dialogs are never given the focus by the test: the program hands the
# keyboard on as dialogs and boxes come and go.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
DIALOG_TITLE="Vokabeldatei um neue Einträge erweitern"
EDITOR_TITLE="Vokabeln bearbeiten"
SEARCH_TITLE="Suchen von Vokabeln"
FOUND_TITLE="Suchergebnis"
DELETE_TITLE="Löschen von Vokabeln"
INFO_TITLE="Information"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
FILE=$HOME_DIR/VOK.LXT

bytes() { file_bytes "$FILE" "$1" "$2"; }
# An ASCII text as hex, filled with NUL bytes to 40.
text40() {
  local hex
  hex=$(printf '%s' "$1" | od -An -v -tx1 | tr -d ' \n')
  printf '%s' "$hex"
  for ((i = ${#1}; i < 40; i++)); do printf '00'; done
}

# One entry: "zorro", "der Fuchs", all else 0.
{
  printf 'zorro'; head -c 75 /dev/zero
  printf 'der Fuchs'; head -c 183 /dev/zero
} >"$FILE"
[ "$(stat -c %s "$FILE")" -eq 272 ] || fail "the test file is not one record"

start_program VOK.LXT

step "Ctrl+N"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+n
dlg=$(xs_wait_window "$DIALOG_TITLE" "$WAIT" "$PID") || fail "Ctrl+N did not open \"$DIALOG_TITLE\""
xs_focus "$dlg" || fail "could not focus the dialog"

step "a duplicate in other letter case, refused; Return closes the box"
xdotool type --delay 20 "Zorro"
xdotool key Tab
xdotool type --delay 20 "zorros"
xdotool key Tab
xdotool type --delay 20 "die Bude"
xdotool key Return
box=$(xs_wait_window "$INFO_TITLE" "$WAIT" "$PID") || fail "no box \"$INFO_TITLE\" for the duplicate"
xs_focus "$box" || fail "could not focus the box"
xdotool key Return
xs_wait_gone "$box" "$WAIT" || fail "the box stayed open after Return"
xs_nap 0.5  # the program gives the dialog the keyboard back once the box is gone

# From here on the dialog has the keyboard because the box gave it back.
# A button pressed by its mnemonic shows itself down for 0.1 s before it
# is clicked; the next keys wait for that, as a user's would.
step "Alt+V empties the form; an entry with Tab, the arrow keys and Return"
xdotool key alt+v
xs_nap 0.3
xdotool type --delay 20 "perro"
xdotool key Tab Tab
xdotool type --delay 20 "der Hund"
xdotool key Tab Tab Tab Tab Right Right Return

step "the next entry keeps the stage; Alt+S"
xdotool type --delay 20 "gato"
xdotool key Tab Tab
xdotool type --delay 20 "die Katze"
xdotool key alt+s
xs_nap 0.3

step "Esc leaves the dialog open, Alt+E closes it"
xdotool key Escape
xs_nap 0.5
xdotool search --onlyvisible --name "^$DIALOG_TITLE\$" >/dev/null || fail "the dialog was gone before Alt+E (Esc must not close it)"
xdotool key alt+e
xs_wait_gone "$dlg" "$WAIT" || fail "Alt+E did not close the dialog"

step "Ctrl+B: the list editor"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+b
editor=$(xs_wait_window "$EDITOR_TITLE" "$WAIT" "$PID") || fail "Ctrl+B did not open \"$EDITOR_TITLE\""
xs_nap 0.3

step "sorted alphabetically: Tab from the list past the five buttons, Space"
xdotool key Tab Tab Tab Tab Tab Tab space
xs_nap 0.3

step "Alt+S: search for \"Hund\", Return; the result box, Return"
xdotool key alt+s
search=$(xs_wait_window "$SEARCH_TITLE" "$WAIT" "$PID") || fail "Alt+S did not open \"$SEARCH_TITLE\""
xs_nap 0.3
xdotool type --delay 20 "Hund"
xdotool key Return
box=$(xs_wait_window "$FOUND_TITLE" "$WAIT" "$PID") || fail "no box \"$FOUND_TITLE\" after the search"
xdotool key Return
xs_wait_gone "$box" "$WAIT" || fail "the box \"$FOUND_TITLE\" stayed open after Return"
xs_wait_gone "$search" "$WAIT" || fail "the search dialog stayed open after its hit"
xs_nap 0.3

step "Alt+L deletes the hit after the confirmation (Return = OK); Alt+B"
xdotool key alt+l
box=$(xs_wait_window "$DELETE_TITLE" "$WAIT" "$PID") || fail "Alt+L did not ask \"$DELETE_TITLE\""
xdotool key Return
xs_wait_gone "$box" "$WAIT" || fail "the confirmation stayed open after Return"
xs_nap 0.3
xdotool key alt+b
xs_wait_gone "$editor" "$WAIT" || fail "Alt+B did not close the list editor"

step "Ctrl+S"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
end_program

step "VOK.LXT"
size=$(stat -c %s "$FILE")
[ "$size" -eq $((2 * 272)) ] || fail "VOK.LXT has $size bytes, not two entries"
[ -f "$HOME_DIR/VOK.bak" ] || fail "Ctrl+S made no backup"
# An entry's texts, then stage, counters, last query 1.1.1, status 22 and
# the empty link.
check() {  # entry (0-based), foreign form, first meaning, stage and the rest in hex
  local at=$(($1 * 272)) expected actual
  expected=$(text40 "$2")$(text40 "")$(text40 "$3")$(text40 "")$(text40 "")$(text40 "")
  actual=$(bytes "$at" 240)
  [ "$actual" = "$expected" ] || fail "entry $(($1 + 1)): the texts are $actual"
  actual=$(bytes $((at + 246)) 26)
  [ "$actual" = "$4" ] || fail "entry $(($1 + 1)): stage to link are $actual, not $4"
}
# gato as typed; zorro as it was in the file, all zero behind its texts.
check 0 gato "die Katze" 0300000000000000000000000000010001000100160000000000
check 1 zorro "der Fuchs" 0000000000000000000000000000000000000000000000000000
echo "editing run: passed"
