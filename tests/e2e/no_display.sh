#!/usr/bin/env bash
# End-to-end: Lexitorium on a machine without a display.
#
#   tests/e2e/no_display.sh PROGRAM
#
# 1. The program alone, with no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM,
#    says in German that there is no screen and how to start it without one,
#    ends with a non-zero code, and never binds or listens on a socket
#    (watched with strace).
# 2. tools/run.sh PROGRAM in the same environment, in an empty folder, brings
#    up the main window (after the notice about the missing LEXITO.INI) on a
#    private Xvfb served by x11vnc. Every listening TCP socket of that
#    session's processes (Xvfb, x11vnc, the program) is on 127.0.0.1 or ::1,
#    and x11vnc's announced port does listen there. The program has a
#    session bus of the session's own (none started through dbus-launch,
#    which would outlive it). Ctrl+C (SIGINT to the session's process group,
#    as a terminal sends it) ends all of them.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM" >&2
  exit 2
fi
PROGRAM=$(realpath "$1")
WAIT=20  # seconds, for every wait

MAIN_TITLE="LEXITORIUM - ein Vokabeltrainer für OS/2"
NOTICE_TITLE="Fehler!"

HERE=$(dirname "$(realpath "$0")")
RUN=$(realpath "$HERE/../../tools/run.sh")
# shellcheck source=../../tools/xsession.sh
source "$HERE/../../tools/xsession.sh"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$HERE/lsan.supp:print_suppressions=0"

WORK=$(mktemp -d /tmp/lexito-nodisplay.XXXXXX)
mkdir "$WORK/alone" "$WORK/session" "$WORK/tmp"
RUN_PID=""  # tools/run.sh, leader of the session's process group

# The processes of the session still running: "pid comm" lines. One that
# has ended but is not yet reaped by its parent (a zombie) does not count.
session_processes() {
  ps -eo pid=,pgid=,stat=,comm= | awk -v g="$RUN_PID" '$2 == g && $3 !~ /^Z/ { print $1, $4 }'
}

cleanup() {
  local i
  if [ -n "$RUN_PID" ]; then
    kill -TERM -- "-$RUN_PID" 2>/dev/null || true
    for ((i = 0; i < 40; i++)); do
      [ -z "$(session_processes)" ] && break
      xs_nap 0.05
    done
    kill -KILL -- "-$RUN_PID" 2>/dev/null || true
    wait "$RUN_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "--- $*"; }
show() {  # file, heading
  if [ -s "$1" ]; then
    echo "$2:" >&2
    cat "$1" >&2
  fi
}
fail() {
  echo "FAILED: $*" >&2
  show "$WORK/alone.err" "Standard error of the program alone"
  show "$WORK/session.err" "Standard error of tools/run.sh"
  show "$WORK/ss.txt" "Listening TCP sockets"
  exit 1
}

[ -x "$PROGRAM" ] || fail "no program at $PROGRAM"
[ -x "$RUN" ] || fail "no script at $RUN"
NO_DISPLAY=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
# A signal ignored when a shell starts stays ignored in everything it runs:
# then Ctrl+C could not be tried.
sigign=$(awk '/^SigIgn:/ { print $2 }' "/proc/$$/status")
((0x$sigign & 2)) && fail "SIGINT is ignored here (started in the background of a shell without job control?); run it through ctest"

step "the program alone, without a display"
# LeakSanitizer cannot run under a tracer; leaks are not the point here.
rc=0
(cd "$WORK/alone" &&
  exec "${NO_DISPLAY[@]}" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    timeout "$WAIT" strace -f -qq -e trace=bind,listen,write -o "$WORK/alone.trace" "$PROGRAM") \
  >/dev/null 2>"$WORK/alone.err" || rc=$?
[ "$rc" -ne 124 ] || fail "the program did not end within $WAIT s without a display"
[ "$rc" -ne 0 ] || fail "the program ended with code 0 without a display"
grep -q 'Lexitorium findet keinen Bildschirm' "$WORK/alone.err" ||
  fail "no German message that there is no screen"
grep -q 'Ohne Bildschirm starten Sie es .*"bash build.sh run"' "$WORK/alone.err" ||
  fail "the message does not tell to start it with \"bash build.sh run\""
# The trace must have seen the message written, or it proves nothing.
grep -q '^[0-9]* *write(2, "Lexitorium findet' "$WORK/alone.trace" ||
  { cat "$WORK/alone.trace" >&2; fail "strace did not see the message being written"; }
if grep -E '^[0-9]* *(bind|listen)\(' "$WORK/alone.trace" >&2; then
  fail "the program bound or listened on a socket without a display"
fi
echo "ended with code $rc, nothing bound or listening"

step "tools/run.sh without a display"
# Its own process group (job control), so SIGINT reaches it as Ctrl+C would;
# a first port away from the usual 5900 and from other runs of this test.
set -m
(cd "$WORK/session" &&
  exec "${NO_DISPLAY[@]}" TMPDIR="$WORK/tmp" LEXITO_VNC_PORT=$((20000 + RANDOM % 20000)) "$RUN" "$PROGRAM") \
  >/dev/null 2>"$WORK/session.err" &
RUN_PID=$!
set +m

end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
until grep -q 'localhost:[0-9]' "$WORK/session.err"; do
  kill -0 "$RUN_PID" 2>/dev/null || fail "tools/run.sh ended before saying where to connect"
  ((${EPOCHREALTIME/./} < end)) || fail "tools/run.sh did not say where to connect within $WAIT s"
  xs_nap 0.05
done
VNC_PORT=$(sed -n 's/.*VNC-Betrachter auf localhost:\([0-9][0-9]*\).*/\1/p' "$WORK/session.err" | head -n 1)
SESSION_DISPLAY=$(sed -n 's/.*Xvfb-Bildschirm (\(:[0-9][0-9]*\)).*/\1/p' "$WORK/session.err" | head -n 1)
[ -n "$VNC_PORT" ] || fail "no VNC port in the message"
[ -n "$SESSION_DISPLAY" ] || fail "no display in the message"
grep -q "ssh -L $VNC_PORT:localhost:$VNC_PORT " "$WORK/session.err" || fail "the message shows no SSH tunnel"
export DISPLAY=$SESSION_DISPLAY
echo "display $DISPLAY, VNC port $VNC_PORT"

step "the main window on that display, after the notice about the missing profile"
id=$(xs_wait_window "$NOTICE_TITLE" "$WAIT" "$RUN_PID") || fail "no box \"$NOTICE_TITLE\" on $DISPLAY"
xs_focus "$id" || fail "could not focus the box"
xdotool key Return
main=$(xs_wait_window "$MAIN_TITLE" "$WAIT" "$RUN_PID") || fail "no main window \"$MAIN_TITLE\" on $DISPLAY"
echo "window $main"

step "every listening TCP socket of the session is on loopback"
# The session's processes: tools/run.sh's process group.
session_processes >"$WORK/session.ps"
for name in Xvfb x11vnc lexitorium dbus-daemon; do
  grep -q " $name\$" "$WORK/session.ps" || { cat "$WORK/session.ps" >&2; fail "no $name in the session"; }
done
# The program's session bus is that dbus-daemon's, in run.sh's folder.
program_pid=$(awk '$2 == "lexitorium" { print $1; exit }' "$WORK/session.ps")
tr '\0' '\n' <"/proc/$program_pid/environ" | grep -q "^DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/tmp/" ||
  fail "the program has no session bus of the session's own"
ss -ltnpH >"$WORK/ss.txt"
vnc_listens=0
while read -r pid comm; do
  # Lines like: LISTEN 0 32 127.0.0.1:5900 0.0.0.0:* users:(("x11vnc",pid=123,fd=8))
  while read -r _ _ _ local _ users; do
    [[ $users =~ [,\(]pid=$pid, ]] || continue
    case $local in
      127.0.0.1:* | "[::1]:"*) ;;
      *) fail "$comm (pid $pid) listens on $local, not on loopback" ;;
    esac
    if [ "$comm" = x11vnc ] && [ "${local##*:}" = "$VNC_PORT" ]; then vnc_listens=1; fi
  done <"$WORK/ss.txt"
done <"$WORK/session.ps"
[ "$vnc_listens" -eq 1 ] || fail "x11vnc does not listen on loopback port $VNC_PORT"
echo "all on loopback; x11vnc listens on port $VNC_PORT"

step "Ctrl+C ends the program, x11vnc and Xvfb"
kill -INT -- "-$RUN_PID"
end=$((${EPOCHREALTIME/./} + WAIT * 1000000))
while xs_running "$RUN_PID" && ((${EPOCHREALTIME/./} < end)); do xs_nap 0.05; done
xs_running "$RUN_PID" && fail "tools/run.sh did not end within $WAIT s after Ctrl+C"
rc=0
wait "$RUN_PID" || rc=$?
[ "$rc" -eq 130 ] || fail "tools/run.sh ended with code $rc after Ctrl+C, not 130"
# What got SIGINT as well may take a moment to end.
end=$((${EPOCHREALTIME/./} + 2000000))
while [ -n "$(session_processes)" ] && ((${EPOCHREALTIME/./} < end)); do xs_nap 0.05; done
left=$(session_processes)
[ -z "$left" ] || fail "still running after Ctrl+C: $left"
RUN_PID=""
[ -z "$(ls -A "$WORK/tmp")" ] || fail "tools/run.sh left files behind: $(ls -A "$WORK/tmp")"

echo "PASSED: no display: refused alone; through tools/run.sh only on loopback, ended by Ctrl+C"
