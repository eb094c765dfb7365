#!/usr/bin/env bash
# End-to-end: a KVTML file of another program in and the list out again as
# KVTML, in the real program by keyboard alone, on a private Xvfb without a
# window manager.
#
#   tests/e2e/kvtml_run.sh PROGRAM SCREENSHOT_TOOL OUTDIR EXAMPLES
#
# EXAMPLES is the folder of KWordQuiz's example files (Debian's kwordquiz
# package, which build.sh test unpacks); without example.kvtml there the run
# is skipped (exit 77). Opens the empty VOK.LXT. "Datei", "Importieren...":
# the open dialog, where beispiel.kvtml (a copy of example.kvtml, English and
# German) is typed; "Import prüfen" shows its 9 entries, its picture goes to
# OUTDIR/kvtml-check.png, Return takes them. "Datei", "Für andere Programme
# exportieren..." (Alt+D, a): the save-as dialog, where AUS is typed, Tab
# reaches the file types and Down chooses KVTML 2.0, which gives the name
# the ending .kvtml (its picture goes to OUTDIR/kvtml-save.png); Return
# writes AUS.kvtml. Then AUS.kvtml must be
# well-formed XML that Python's XML reader opens, with the identifiers
# Fremdsprache and Deutsch and the 9 entries in the order of the example,
# the English words as the foreign translations and the German ones as the
# German translations.
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 PROGRAM SCREENSHOT_TOOL OUTDIR EXAMPLES" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=$(realpath "$2")
OUTDIR=$(realpath "$3")
EXAMPLE=$4/example.kvtml
if [ ! -f "$EXAMPLE" ]; then
  echo "no KWordQuiz example at $EXAMPLE (bash build.sh test unpacks Debian's kwordquiz package): skipped"
  exit 77
fi

OPEN_TITLE="Vokabeln importieren"
CHECK_TITLE="Import prüfen"
SAVE_TITLE="Vokabeln für andere Programme exportieren"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"

[ -x "$SCREENSHOT" ] || fail "no screenshot tool at $SCREENSHOT"
mkdir -p "$OUTDIR"
: >"$HOME_DIR/VOK.LXT"
cp "$EXAMPLE" "$HOME_DIR/beispiel.kvtml"

start_program VOK.LXT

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

step "beispiel.kvtml, Return"
xdotool type --delay 20 "beispiel.kvtml"
xdotool key Return
check=$(xs_wait_window "$CHECK_TITLE" "$WAIT" "$PID") || fail "no dialog \"$CHECK_TITLE\" after the file was chosen"
xs_wait_gone "$open" "$WAIT" || fail "the open dialog stayed open"
xs_nap 0.5
"$SCREENSHOT" --window "$check" "$OUTDIR/kvtml-check.png" || fail "no picture of \"$CHECK_TITLE\""

step "Return takes the entries"
xdotool key Return
xs_wait_gone "$check" "$WAIT" || fail "Return did not close \"$CHECK_TITLE\""
xs_nap 0.3

step "Alt+D, a: \"Für andere Programme exportieren...\""
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+d
xs_nap 0.5
xdotool key a
save=$(xs_wait_window "$SAVE_TITLE" "$WAIT" "$PID") || fail "no save-as dialog \"$SAVE_TITLE\""
xs_nap 0.5

step "AUS, Tab, Down (KVTML 2.0), Return"
xdotool key ctrl+a
xdotool type --delay 20 "AUS.txt"
xdotool key Tab
xs_nap 0.2
xdotool key Down
xs_nap 0.3
"$SCREENSHOT" --window "$save" "$OUTDIR/kvtml-save.png" || fail "no picture of \"$SAVE_TITLE\""
xdotool key Return
xs_wait_gone "$save" "$WAIT" || fail "Return did not close \"$SAVE_TITLE\""
xs_nap 0.3
end_program

step "AUS.kvtml"
[ -f "$HOME_DIR/AUS.kvtml" ] || fail "no AUS.kvtml (the folder holds: $(ls "$HOME_DIR"))"
python3 - "$HOME_DIR/AUS.kvtml" "$EXAMPLE" <<'PY' || fail "AUS.kvtml is not what the example holds"
import sys
import xml.etree.ElementTree as ET

out = ET.parse(sys.argv[1]).getroot()
example = ET.parse(sys.argv[2]).getroot()
assert out.tag == "kvtml" and out.get("version") == "2.0", out.attrib
ids = {i.get("id"): i.findtext("name") for i in out.iter("identifier")}
assert ids == {"0": "Fremdsprache", "1": "Deutsch"}, ids
assert out.find("identifiers/identifier[@id='1']").findtext("locale") == "de"

def pairs(root):
    return [(e.find("translation[@id='0']").findtext("text"), e.find("translation[@id='1']").findtext("text"))
            for e in root.findall("entries/entry")]

want = pairs(example)
got = pairs(out)
assert len(want) == 9, len(want)
assert got == want, (got, want)
assert out.find(".//grade") is None, "new entries have no grade"
print("AUS.kvtml:", len(got), "entries, first", got[0])
PY
echo "kvtml run: passed"
