#!/usr/bin/env bash
# End-to-end: the real program as a screen reader finds it, over the
# accessibility bus (AT-SPI), on a private Xvfb with a private session bus.
#
#   tests/e2e/access_run.sh PROGRAM
#
# Opens VOK.LXT (one entry "zorro"), Ctrl+N. Over the bus: the eight fields
# of "Neue Vokabeln eingeben" by the names of their labels ("Vokabel 1", ...,
# "Deutsche Bedeutung(en) 4", "Vokabelanzahl", "Datum") and the radio button
# "1" described by "Lernstatus". "perro" and "der Hund" go into "Vokabel 1"
# and "Deutsche Bedeutung(en) 1" through the bus; Alt+S saves the entry,
# after which "Vokabelanzahl" reads 2 and "Vokabel 1" is empty again.
# Alt+E, Ctrl+S, Alt+X. Then VOK.LXT holds zorro and perro.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
HERE=$(dirname "$(realpath "$0")")
# The accessibility bus and its registry leave their parents; under
# reaper.py they come back to it and end with the run.
[ -n "${LEXITO_E2E_REAPER:-}" ] || LEXITO_E2E_REAPER=1 exec /usr/bin/python3 "$HERE/reaper.py" "$0" "$@"
DIALOG_TITLE="Vokabeldatei um neue Einträge erweitern"

# shellcheck source=session.sh
source "$HERE/session.sh"
FILE=$HOME_DIR/VOK.LXT

# The session bus, on which the accessibility bus is started when the
# program asks for it.
BUS_PID=""
bus_start() {
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$WORK/bus.address" 2>"$WORK/bus.log" &
  BUS_PID=$!
  local i
  for ((i = 0; i < 100; i++)); do
    if [ -s "$WORK/bus.address" ]; then
      DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus.address")
      export DBUS_SESSION_BUS_ADDRESS
      return 0
    fi
    kill -0 "$BUS_PID" 2>/dev/null || break
    xs_nap 0.1
  done
  cat "$WORK/bus.log" >&2
  return 1
}
trap 'xs_end "$BUS_PID"; e2e_cleanup' EXIT

bus() { /usr/bin/python3 "$HERE/access_names.py" "$@" || fail "over the accessibility bus: $*"; }
bytes() { file_bytes "$FILE" "$1" "$2"; }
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

step "a session bus; Qt on the accessibility bus"
bus_start || fail "the session bus did not start"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
start_program VOK.LXT

step "Ctrl+N"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+n
dlg=$(xs_wait_window "$DIALOG_TITLE" "$WAIT" "$PID") || fail "Ctrl+N did not open \"$DIALOG_TITLE\""
xs_focus "$dlg" || fail "could not focus the dialog"

step "the fields by their names, the radio button \"1\" in \"Lernstatus\""
bus check

step "\"perro\" and \"der Hund\" through the bus; Alt+S"
bus type "Vokabel 1" "perro"
bus type "Deutsche Bedeutung(en) 1" "der Hund"
xdotool key alt+s
xs_nap 0.5
count=$(bus read "Vokabelanzahl")
[ "$count" = 2 ] || fail "\"Vokabelanzahl\" reads \"$count\" after saving, not 2"
[ -z "$(bus read "Vokabel 1")" ] || fail "\"Vokabel 1\" is not empty after saving"

step "Alt+E, Ctrl+S"
xdotool key alt+e
xs_wait_gone "$dlg" "$WAIT" || fail "Alt+E did not close the dialog"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
end_program

step "VOK.LXT"
size=$(stat -c %s "$FILE")
[ "$size" -eq $((2 * 272)) ] || fail "VOK.LXT has $size bytes, not two entries"
expected=$(text40 perro)$(text40 "")$(text40 "der Hund")$(text40 "")$(text40 "")$(text40 "")
[ "$(bytes 272 240)" = "$expected" ] || fail "the second entry's texts are $(bytes 272 240)"
echo "accessibility run: passed"
