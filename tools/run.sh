#!/usr/bin/env bash
# Starts Lexitorium where the user can see it; build.sh's run command uses it.
#
#   tools/run.sh PROGRAM [ARGS...]
#
# With a display (DISPLAY or WAYLAND_DISPLAY set), or with QT_QPA_PLATFORM
# chosen by the caller, it just runs PROGRAM ARGS.
#
# Without one it starts a private Xvfb (no TCP) and x11vnc showing it on the
# loopback interface only, tells where to connect, runs PROGRAM ARGS there
# with a session bus of its own (dbus-daemon) and ends the bus, Xvfb and
# x11vnc when the program ends, or when this script is ended (Ctrl+C,
# SIGTERM, SIGHUP). Ends with the program's exit code.
#
# LEXITO_VNC_PORT is the first port x11vnc tries (default 5900); when it is
# taken, x11vnc takes the next free one and the message says which.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGS...]" >&2
  exit 2
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; then
  exec "$@"
fi

for tool in Xvfb x11vnc xdotool dbus-daemon; do
  if ! command -v "$tool" >/dev/null; then
    echo "Ohne Bildschirm braucht Lexitorium Xvfb, x11vnc, xdotool und dbus-daemon; $tool fehlt." \
      "\"bash build.sh run\" installiert sie (Debian-Pakete xvfb, x11vnc, xdotool, dbus-daemon)." >&2
    exit 1
  fi
done

HERE=$(dirname "$(realpath "$0")")
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"

FIRST_PORT=${LEXITO_VNC_PORT:-5900}
if ! [[ $FIRST_PORT =~ ^[0-9]+$ ]] || ((FIRST_PORT < 1 || FIRST_PORT > 65535)); then
  echo "LEXITO_VNC_PORT ist keine Portnummer: $FIRST_PORT" >&2
  exit 2
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/lexito-run.XXXXXX")
VNC_PID=""
PID=""

cleanup() {
  xs_end "$PID"
  xs_end "$VNC_PID"
  xs_stop_bus
  xs_stop_xvfb
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

xs_start_xvfb "$WORK" || exit 1
xs_start_bus "$WORK" || exit 1

# x11vnc writes PORT=n to its standard output once it listens. -autoport
# picks the first free port from FIRST_PORT on; should another server take it
# between x11vnc's look and its listening, x11vnc ends and we try again.
start_x11vnc() {
  local attempt i port
  for ((attempt = 0; attempt < 5; attempt++)); do
    : >"$WORK/x11vnc.out"
    x11vnc -display "$DISPLAY" -localhost -autoport "$FIRST_PORT" -forever -shared -nopw \
      >"$WORK/x11vnc.out" 2>"$WORK/x11vnc.log" &
    VNC_PID=$!
    for ((i = 0; i < 200; i++)); do
      port=$(sed -n 's/^PORT=\([0-9][0-9]*\)$/\1/p' "$WORK/x11vnc.out")
      if [ -n "$port" ]; then
        VNC_PORT=$port
        return 0
      fi
      kill -0 "$VNC_PID" 2>/dev/null || break
      xs_nap 0.1
    done
    xs_kill "$VNC_PID"
    VNC_PID=""
  done
  echo "x11vnc ist nicht gestartet:" >&2
  tail -n 20 "$WORK/x11vnc.log" >&2
  return 1
}
start_x11vnc || exit 1

cat >&2 <<EOF
Kein Bildschirm gefunden: Lexitorium läuft auf einem eigenen Xvfb-Bildschirm ($DISPLAY).
Zu sehen ist es mit einem VNC-Betrachter auf localhost:$VNC_PORT, und zwar nur von diesem Rechner aus.
Von einem anderen Rechner aus öffnen Sie dort zuerst einen SSH-Tunnel,
  ssh -L $VNC_PORT:localhost:$VNC_PORT ${USER:-$(id -un)}@${HOSTNAME:-dieser-rechner}
und verbinden den VNC-Betrachter dann dort mit localhost:$VNC_PORT.
Wenn Lexitorium endet (oder mit Strg+C hier), enden auch Xvfb und x11vnc.
EOF

"$@" &
PID=$!
rc=0
wait "$PID" || rc=$?
PID=""
exit "$rc"
