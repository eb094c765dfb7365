#!/usr/bin/env bash
# End-to-end: flash cards and the choice of four in the real program by
# keyboard alone, on a private Xvfb without a window manager.
#
#   tests/e2e/cards_run.sh PROGRAM [SCREENSHOT_TOOL OUTDIR]
#
# Opens VOK.LXT with four entries never asked (house, tree, dog, cat).
# "Abfragen" by Alt+A, "Karteikarten..." by K; Return begins with the due
# entries, German to foreign language. Each card: Return uncovers it, J or
# N answers; the tree is not known and keeps its stage ("LS ~lassen" by
# Alt+L). The notice at the end. Then Alt+A, A: "Auswahlabfrage", Tab and
# Down choose "Alle Vokabeln", Return begins; each question is answered
# with the key 1, and whether that was right shows by dialog 1900 coming
# or not (its "LS ~lassen" then). Ctrl+S, Alt+X. In VOK.LXT every entry
# was asked twice today, with stages and counters as answered. With a
# screenshot tool, a card and a question are left in OUTDIR/flashcards.png
# and OUTDIR/choice.png.
set -euo pipefail

if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: $0 PROGRAM [SCREENSHOT_TOOL OUTDIR]" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SCREENSHOT=${2:+$(realpath "$2")}
OUTDIR=${3:-}

CARDS_TITLE="Karteikarten"
CHOICE_TITLE="Auswahlabfrage"
WRONG_TITLE="Die richtige Antwort wäre gewesen"
INFO_TITLE="Information"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
FILE=$HOME_DIR/VOK.LXT

python3 - "$FILE" <<'PY'
import struct, sys
entries = [("house", "das Haus", 2), ("tree", "der Baum", 3), ("dog", "der Hund", 1), ("cat", "die Katze", 5)]
with open(sys.argv[1], "wb") as f:
    for foreign, german, stage in entries:
        texts = b"".join(t.encode("ascii").ljust(40, b"\0") for t in (foreign, "", german, "", "", ""))
        f.write(texts + struct.pack("<3Hh3l3HH4x", 1, 1, 2020, stage, 0, 0, 0, 1, 1, 1, 22))
PY
start_program VOK.LXT
TODAY_DAY=$(date +%-d) TODAY_MONTH=$(date +%-m) TODAY_YEAR=$(date +%Y)

shot() {  # window, file
  [ -z "$SCREENSHOT" ] && return 0
  mkdir -p "$OUTDIR"
  "$SCREENSHOT" --window "$1" "$OUTDIR/$2" || fail "no picture $2"
}

step "Alt+A, K: Karteikarten; Return begins with the due entries"
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+a
xs_nap 0.3
xdotool key k
choose=$(xs_wait_window "$CARDS_TITLE" "$WAIT" "$PID") || fail "the menu did not open \"$CARDS_TITLE\""
xs_nap 0.5
xdotool key Return
xs_wait_gone "$choose" "$WAIT" || fail "Return did not begin"
cards=$(xs_wait_window "$CARDS_TITLE" "$WAIT" "$PID") || fail "no flash cards"
xs_nap 0.5

card() {  # j or n
  xdotool key Return
  xs_nap 0.4
  [ -n "${SHOT_CARD:-}" ] && { shot "$cards" flashcards.png; SHOT_CARD=""; }
  xdotool key "$1"
  xs_nap 0.4
}
step "das Haus: uncovered, known"
SHOT_CARD=1 card j
step "der Baum: uncovered, not known; LS lassen"
card n
wrong=$(xs_wait_window "$WRONG_TITLE" "$WAIT" "$PID") || fail "no \"$WRONG_TITLE\" after \"nicht gewusst\""
xs_nap 0.3
xdotool key alt+l
xs_wait_gone "$wrong" "$WAIT" || fail "Alt+L did not close \"$WRONG_TITLE\""
xs_nap 0.3
step "der Hund, die Katze: known"
card j
card j
box=$(xs_wait_window "$INFO_TITLE" "$WAIT" "$PID") || fail "no notice after the last card"
xs_nap 0.3
xdotool key Return
xs_wait_gone "$box" "$WAIT" || fail "the notice stayed open"
xs_wait_gone "$cards" "$WAIT" || fail "the cards stayed open after their end"

step "Alt+A, A: Auswahlabfrage; Tab, Down: Alle Vokabeln; Return"
xs_focus "$main" || fail "could not focus the main window"
xdotool key alt+a
xs_nap 0.3
xdotool key a
choose=$(xs_wait_window "$CHOICE_TITLE" "$WAIT" "$PID") || fail "the menu did not open \"$CHOICE_TITLE\""
xs_nap 0.5
xdotool key Tab
xs_nap 0.2
xdotool key Down
xs_nap 0.2
xdotool key Return
xs_wait_gone "$choose" "$WAIT" || fail "Return did not begin"
choice=$(xs_wait_window "$CHOICE_TITLE" "$WAIT" "$PID") || fail "no choice of four"
xs_nap 0.5
shot "$choice" choice.png

# Each question answered with the key 1: right, or wrong with dialog 1900.
RIGHT=()
for n in 1 2 3 4; do
  step "question $n: the key 1"
  xdotool key 1
  if wrong=$(xs_wait_window "$WRONG_TITLE" 2 "$PID"); then
    RIGHT+=(0)
    xs_nap 0.3
    xdotool key alt+l
    xs_wait_gone "$wrong" "$WAIT" || fail "Alt+L did not close \"$WRONG_TITLE\""
  else
    RIGHT+=(1)
  fi
  xs_nap 0.3
done
box=$(xs_wait_window "$INFO_TITLE" "$WAIT" "$PID") || fail "no notice after the last question"
xs_nap 0.3
xdotool key Return
xs_wait_gone "$choice" "$WAIT" || fail "the choice stayed open after its end"

step "Ctrl+S"
xs_focus "$main" || fail "could not focus the main window"
xdotool key ctrl+s
xs_nap 0.5
end_program

step "VOK.LXT"
le16() { printf '%02x%02x' $(($1 & 255)) $(($1 >> 8)); }
le32() { printf '%02x%02x0000' $(($1 & 255)) $(($1 >> 8)); }
TODAY=$(le16 "$TODAY_DAY")$(le16 "$TODAY_MONTH")$(le16 "$TODAY_YEAR")
# The cards: house, dog, cat known; tree not, its stage kept.
STAGE=(3 3 2 6)
CARD_RIGHT=(1 0 1 1)
for n in 0 1 2 3; do
  stage=$((STAGE[n] + RIGHT[n]))
  right=$((CARD_RIGHT[n] + RIGHT[n]))
  wrong=$((2 - right))
  expected=$(le16 "$stage")$(le32 2)$(le32 "$wrong")$(le32 "$right")$TODAY
  actual=$(file_bytes "$FILE" $((n * 272 + 246)) 20)
  [ "$actual" = "$expected" ] || fail "entry $((n + 1)): stage to last query are $actual, not $expected"
done
grep -q '^\[CardOptions\]$' "$HOME_DIR/LEXITO.INI" || fail "LEXITO.INI has no [CardOptions]"
grep -q '^\[ChoiceOptions\]$' "$HOME_DIR/LEXITO.INI" || fail "LEXITO.INI has no [ChoiceOptions]"
echo "cards run: passed"
