#!/usr/bin/env bash
# End-to-end: full paths typed into the file dialogs of the real program at
# a person's pace (eight keys a second, so that the name completer shows its
# list), with a folder beside the one shown whose name begins with its name.
#
#   tests/e2e/path_run.sh PROGRAM
#
# The program's folder is WORK/folder, beside WORK/folder-alt. Ctrl+O, the
# full path of englisch.LXT, Enter: "Vokabeldatei laden" closes and the file
# is open. Alt+D, i, i, Return: "Vokabeln importieren", the full path of
# liste.txt, Enter: "Import prüfen" comes up. Esc, Alt+X.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")

OPEN_TITLE="Vokabeldatei laden"
IMPORT_TITLE="Vokabeln importieren"
CHECK_TITLE="Import prüfen"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"

mkdir "$WORK/folder-alt"
# One entry: "zorro", "der Fuchs", all else 0.
{
  printf 'zorro'; head -c 75 /dev/zero
  printf 'der Fuchs'; head -c 183 /dev/zero
} >"$HOME_DIR/englisch.LXT"
printf 'perro\tder Hund\n' >"$HOME_DIR/liste.txt"

start_program

step "Ctrl+O, the full path of englisch.LXT at eight keys a second, Enter"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+o
open=$(xs_wait_window "$OPEN_TITLE" "$WAIT" "$PID") || fail "no dialog \"$OPEN_TITLE\""
xs_nap 0.5
xdotool type --delay 125 "$HOME_DIR/englisch.LXT"
xs_nap 0.3
xdotool key Return
xs_wait_gone "$open" "$WAIT" || fail "\"$OPEN_TITLE\" stayed open after Enter on the full path"

step "Alt+D, i, i, Return: \"Importieren...\", which only an open file offers"
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+d
xs_nap 0.5
xdotool key i
xs_nap 0.2
xdotool key i
xs_nap 0.2
xdotool key Return
import=$(xs_wait_window "$IMPORT_TITLE" "$WAIT" "$PID") || fail "no dialog \"$IMPORT_TITLE\": the file was not opened"
xs_nap 0.5

step "the full path of liste.txt at eight keys a second, Enter"
xdotool type --delay 125 "$HOME_DIR/liste.txt"
xs_nap 0.3
xdotool key Return
check=$(xs_wait_window "$CHECK_TITLE" "$WAIT" "$PID") || fail "no dialog \"$CHECK_TITLE\" after Enter on the full path"
xs_wait_gone "$import" "$WAIT" || fail "\"$IMPORT_TITLE\" stayed open"

step "Esc leaves \"$CHECK_TITLE\""
xs_nap 0.3
xdotool key Escape
xs_wait_gone "$check" "$WAIT" || fail "Esc did not close \"$CHECK_TITLE\""
end_program
echo "path run: passed"
