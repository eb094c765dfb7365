#!/usr/bin/env bash
# End-to-end: the real program killed with SIGKILL at every point of a save
# and of an export, on a private Xvfb.
#
#   tests/e2e/kill_run.sh PROGRAM [SAVE_RUNS [EXPORT_RUNS]]
#
# The program opens VOK.LXT, 3000 entries written by an older program that
# left the link slot of every record filled (the program writes it as 0,
# so the saved file differs from the old one in every record), with
# VOK.bak and LEXITO.INI from before. Ctrl+S copies VOK.LXT to VOK.bak,
# writes VOK.LXT and then LEXITO.INI, each through a temporary file; writes
# are cut into pieces of 8 KiB (LEXITO_WRITE_CHUNK), some 220 write calls in
# all. A run without a fault counts them (LEXITO_WRITE_FAULT=trace) and
# gives the new content of each file. Then, once for each call k (or for
# SAVE_RUNS calls spread evenly over all of them), the program is started
# with LEXITO_WRITE_FAULT=stop:k, stops itself just before call k, and is
# killed there with SIGKILL. After every run VOK.LXT, VOK.bak and
# LEXITO.INI each hold their old or their new content, byte for byte, with
# their old permission bits, and beside each lies at most the one temporary
# file that the killed save left: the next save of the same file removed the
# older ones. The same for Ctrl+E, the export over an older VOK.txt. A last
# save and export without a fault leave no temporary file at all.
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 3 ]; then
  echo "usage: $0 PROGRAM [SAVE_RUNS [EXPORT_RUNS]]" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
SAVE_RUNS=${2:-0}  # 0: one run for every call
EXPORT_RUNS=${3:-0}
CHUNK=8192
EXPORT_TITLE="Vokabeldatei exportieren"

# shellcheck source=session.sh
source "$(dirname "$(realpath "$0")")/session.sh"
OLD=$WORK/old
NEW=$WORK/new
mkdir "$OLD" "$NEW"

# 3000 entries in an order of their own, each with its link slot filled.
python3 - "$OLD/VOK.LXT" <<'EOF'
import random, struct, sys
random.seed(7)
words = [f"wort{i:04d}" for i in range(3000)]
random.shuffle(words)
out = bytearray()
for i, w in enumerate(words):
    rec = bytearray(272)
    rec[0:len(w)] = w.encode()
    meaning = f"Bedeutung {w[4:]}".encode()
    rec[80:80 + len(meaning)] = meaning
    struct.pack_into("<HHHh", rec, 240, 1, 1, 2020, 1 + i % 10)  # entry date, stage
    struct.pack_into("<HHHHI", rec, 260, 1, 1, 1, 22, 0x10000 + i * 272)  # never asked, status, link
    out += rec
open(sys.argv[1], "wb").write(out)
EOF
printf 'eine alte Sicherung\n' >"$OLD/VOK.bak"
printf 'ein alter Export\n' >"$OLD/VOK.txt"
chmod 0640 "$OLD/VOK.LXT"
chmod 0600 "$OLD/VOK.bak"
chmod 0604 "$OLD/VOK.txt"

step "Xvfb"
xs_start_xvfb "$WORK" || fail "Xvfb did not start"

# The profile as the program writes it at its first start, with a comment
# that the program does not write back: the saved profile differs from it.
step "the first start writes LEXITO.INI"
(cd "$HOME_DIR" && exec "$PROGRAM" >"$WORK/output.log" 2>&1) &
PID=$!
id=$(xs_wait_window "$NOTICE_TITLE" "$WAIT" "$PID") || fail "no box \"$NOTICE_TITLE\" about the missing LEXITO.INI"
xs_focus "$id" || fail "could not focus the box"
xdotool key Return
xs_wait_window "$MAIN_TITLE" "$WAIT" "$PID" >/dev/null || fail "no main window"
xs_kill "$PID"
PID=""
[ -f "$HOME_DIR/LEXITO.INI" ] || fail "the first start wrote no LEXITO.INI"
{
  cat "$HOME_DIR/LEXITO.INI"
  echo "; von Hand ergänzt"
} >"$OLD/LEXITO.INI"
chmod 0664 "$OLD/LEXITO.INI"
rm -f "$HOME_DIR/LEXITO.INI"

FILES=(VOK.LXT VOK.bak LEXITO.INI VOK.txt)

# The folder as before a save: the old files, and whatever temporary files
# killed saves left.
restore() {
  local f
  for f in "${FILES[@]}"; do cp -p "$OLD/$f" "$HOME_DIR/$f"; done
}

# Starts the program on VOK.LXT with the environment given and waits for
# its main window.
start_on_file() {
  (cd "$HOME_DIR" && exec env LEXITO_WRITE_CHUNK=$CHUNK "$@" "$PROGRAM" VOK.LXT >"$WORK/output.log" 2>&1) &
  PID=$!
  main=$(xs_wait_window "$MAIN_TITLE" "$WAIT" "$PID") || fail "no main window"
  xs_focus "$main" || fail "could not focus the main window"
}

# The user's action: Ctrl+S, or Ctrl+E and Return in the file dialog, which
# proposes VOK.txt, and "Ja" to replace it.
act() {
  case $1 in
    save) xdotool key ctrl+s ;;
    export)
      xdotool key ctrl+e
      local dlg
      dlg=$(xs_wait_window "$EXPORT_TITLE" "$WAIT" "$PID") || fail "Ctrl+E showed no \"$EXPORT_TITLE\""
      xs_focus "$dlg" || fail "could not focus the file dialog"
      xdotool key Return
      # The question whether to replace it has the dialog's title too.
      local end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
      while (($(xdotool search --onlyvisible --name "^$EXPORT_TITLE\$" 2>/dev/null | wc -l) < 2)); do
        ((${EPOCHREALTIME/./} < end)) || fail "no question whether to replace VOK.txt"
        xs_nap 0.05
      done
      xdotool key alt+j
      ;;
  esac
}

# Whether the process has stopped itself (SIGSTOP).
stopped() { [ "$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null)" = T ]; }

# The temporary files beside a file: ".lexito-NAME.XXXXXX".
leftovers() { find "$HOME_DIR" -maxdepth 1 -name ".lexito-$1.??????" | wc -l; }

# One run of an action without a fault: its calls, and the new files.
reference() {
  local action=$1 last=$2 i
  step "$action without a fault: count its write calls"
  restore
  start_on_file LEXITO_WRITE_FAULT=trace
  act "$action"
  for ((i = 0; i < WAIT * 20; i++)); do
    grep -q "write call .*: fsync folder \(.*/\)\?$last\$" "$WORK/output.log" && break
    xs_nap 0.05
  done
  grep -q "write call .*: fsync folder \(.*/\)\?$last\$" "$WORK/output.log" || fail "$action did not write $last"
  xs_kill "$PID"
  PID=""
  CALLS=$(grep -c "^lexitorium: write call" "$WORK/output.log")
  local f
  for f in "${FILES[@]}"; do cp -p "$HOME_DIR/$f" "$NEW/$f"; done
}

# The runs of an action, killed before each call k it makes (or before
# RUNS calls spread over them), with the checks of every file after each.
kill_runs() {
  local action=$1 runs=$2 k n=0 f i mode ref
  ((runs > 0 && runs < CALLS)) || runs=$CALLS
  step "$action: $runs runs, each killed before one of its $CALLS write calls"
  for ((i = 0; i < runs; i++)); do
    k=$((1 + i * CALLS / runs))
    restore
    start_on_file LEXITO_WRITE_FAULT=stop:$k
    act "$action"
    local end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
    while ! stopped "$PID" && ((${EPOCHREALTIME/./} < end)); do xs_nap 0.02; done
    stopped "$PID" || fail "$action, call $k: the program did not stop before the call"
    kill -KILL "$PID"
    wait "$PID" 2>/dev/null || true
    PID=""
    for f in "${FILES[@]}"; do
      cmp -s "$HOME_DIR/$f" "$OLD/$f" || cmp -s "$HOME_DIR/$f" "$NEW/$f" ||
        fail "$action killed before call $k: $f is neither old nor new"
      # The mode that goes with the content (the backup takes the mode of
      # the file it copies).
      mode=$(stat -c %a "$HOME_DIR/$f")
      cmp -s "$HOME_DIR/$f" "$OLD/$f" && ref=$OLD || ref=$NEW
      [ "$mode" = "$(stat -c %a "$ref/$f")" ] || fail "$action killed before call $k: $f has mode $mode"
      (($(leftovers "$f") <= 1)) || fail "$action killed before call $k: more than one temporary file of $f"
    done
    n=$((n + 1))
  done
  echo "$action: $n runs killed, every file old or new"
  KILLED=$((KILLED + n))
}

KILLED=0
reference save LEXITO.INI
cmp -s "$NEW/VOK.LXT" "$OLD/VOK.LXT" && fail "the save did not change VOK.LXT"
cmp -s "$NEW/LEXITO.INI" "$OLD/LEXITO.INI" && fail "the save did not change LEXITO.INI"
cmp -s "$NEW/VOK.bak" "$OLD/VOK.LXT" || fail "the backup is no copy of the old VOK.LXT"
kill_runs save "$SAVE_RUNS"

reference export VOK.txt
cmp -s "$NEW/VOK.txt" "$OLD/VOK.txt" && fail "the export did not change VOK.txt"
kill_runs export "$EXPORT_RUNS"

step "a save and an export without a fault remove every temporary file"
start_on_file
act save
act export
xs_nap 0.5
end_program
left=$(find "$HOME_DIR" -maxdepth 1 -name '.lexito-*' | wc -l)
[ "$left" -eq 0 ] || fail "$left temporary files are left after a save without a fault"
echo "kill runs: passed ($KILLED runs)"
