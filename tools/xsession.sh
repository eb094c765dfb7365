# Helpers for scripts that run Lexitorium (or the benchmark's floor window)
# on a private X server: Xvfb, windows found by their exact title, bounded
# waits. Source it from a bash script that uses `set -euo pipefail`.
#
#   xs_start_xvfb DIR      start Xvfb on a free display, export DISPLAY
#   xs_stop_xvfb           end that Xvfb
#   xs_start_bus DIR       start a private session bus (dbus-daemon) with its
#                          socket in DIR, export DBUS_SESSION_BUS_ADDRESS
#   xs_stop_bus            end that bus
#   xs_kill PID            kill a process started here and wait for it
#   xs_end PID             end it: SIGTERM, after 5 s SIGKILL
#   xs_running PID         whether the process runs (not ended, no zombie)
#   xs_find_window TITLE   id of the visible window titled exactly TITLE
#   xs_wait_window TITLE SECONDS [PID]
#                          wait for it; prints its id; fails on timeout or
#                          when process PID ended first
#   xs_wait_gone ID SECONDS
#                          wait until the window is no longer visible
#   xs_focus ID            give the window the keyboard focus
#   xs_nap SECONDS         sleep without starting a process
#
# XS_POLL is the pause between two looks for a window (default 0.05 s).

XS_XVFB_PID=""
XS_BUS_PID=""

# Qt must use its xcb platform on our server, whatever the caller's settings.
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

exec {XS_NAP_FD}<> <(:)
xs_nap() { read -r -t "$1" -u "$XS_NAP_FD" _ || true; }

xs_start_xvfb() {
  local dir=$1 i
  : >"$dir/xvfb.display"
  # -displayfd picks a display number that is free and writes it once the
  # server accepts connections. -noreset: no reset (and refused connections)
  # whenever the last client leaves.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/xvfb.display" 2>"$dir/xvfb.log" &
  XS_XVFB_PID=$!
  for ((i = 0; i < 200; i++)); do
    if [[ $(<"$dir/xvfb.display") =~ ^[0-9]+$ ]]; then
      export DISPLAY=":$(<"$dir/xvfb.display")"
      if timeout 5 xdotool getdisplaygeometry >/dev/null 2>&1; then
        # Qt wants a private runtime folder; give it one beside our files.
        export XDG_RUNTIME_DIR="$dir/runtime"
        mkdir -p -m 700 "$XDG_RUNTIME_DIR"
        return 0
      fi
    fi
    if ! kill -0 "$XS_XVFB_PID" 2>/dev/null; then
      echo "Xvfb did not start:" >&2
      cat "$dir/xvfb.log" >&2
      return 1
    fi
    xs_nap 0.1
  done
  echo "Xvfb did not answer within 20 s" >&2
  return 1
}

# The program gets a session bus of its own, which ends when we end it.
# Without one, Qt's connection to the session bus would start one through
# dbus-launch where dbus-x11 is installed, and that bus would outlive the
# program and this script.
xs_start_bus() {
  local dir=$1 i
  : >"$dir/bus.address"
  dbus-daemon --session --nofork --nopidfile --address="unix:dir=$dir" --print-address=3 \
    3>"$dir/bus.address" 2>"$dir/bus.log" &
  XS_BUS_PID=$!
  for ((i = 0; i < 200; i++)); do
    # The address ends with the bus's id once the daemon listens.
    if [[ $(<"$dir/bus.address") =~ ^(unix:.*,guid=[0-9a-f]{32}) ]]; then
      export DBUS_SESSION_BUS_ADDRESS=${BASH_REMATCH[1]}
      return 0
    fi
    if ! kill -0 "$XS_BUS_PID" 2>/dev/null; then
      echo "dbus-daemon did not start:" >&2
      cat "$dir/bus.log" >&2
      return 1
    fi
    xs_nap 0.1
  done
  echo "dbus-daemon gave no address within 20 s" >&2
  return 1
}

xs_stop_bus() {
  xs_end "$XS_BUS_PID"
  XS_BUS_PID=""
}

# Kills a process started here, if any, and waits for it.
xs_kill() {
  if [ -n "$1" ]; then
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
}

# Whether a process runs: it exists and has not ended (a process that has
# ended stays a zombie until its parent waits for it).
xs_running() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\(.\).*/\1/p' "/proc/$1/status" 2>/dev/null) || true
  [ -n "$state" ] && [ "$state" != Z ]
}

# Ends a process started here, if any: SIGTERM, and after 5 s SIGKILL.
xs_end() {
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    xs_running "$pid" || break
    xs_nap 0.1
  done
  xs_kill "$pid"
}

xs_stop_xvfb() {
  if [ -n "$XS_XVFB_PID" ]; then
    kill "$XS_XVFB_PID" 2>/dev/null || true
    wait "$XS_XVFB_PID" 2>/dev/null || true
    XS_XVFB_PID=""
XS_BUS_PID=""
  fi
}

# The title as an anchored POSIX extended regular expression (xdotool's
# --name takes one; it also ignores case).
xs_title_regex() {
  printf '^%s$' "$(printf '%s' "$1" | sed 's/[][\.*^$(){}?+|]/\\&/g')"
}

xs_find_window() {
  local ids
  ids=$(xdotool search --onlyvisible --name "$(xs_title_regex "$1")" 2>/dev/null) || true
  echo "${ids%%$'\n'*}"
}

xs_wait_window() {
  local title=$1 seconds=$2 pid=${3:-} id end
  end=$((${EPOCHREALTIME/./} + seconds * 1000000))
  while ((${EPOCHREALTIME/./} < end)); do
    id=$(xs_find_window "$title")
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    if [ -n "$pid" ] && ! kill -0 "$pid" 2>/dev/null; then
      echo "the program ended before the window \"$title\" appeared" >&2
      return 1
    fi
    xs_nap "${XS_POLL:-0.05}"
  done
  echo "no window \"$title\" within $seconds s" >&2
  return 1
}

xs_wait_gone() {
  local id=$1 seconds=$2 end
  end=$((${EPOCHREALTIME/./} + seconds * 1000000))
  while ((${EPOCHREALTIME/./} < end)); do
    local ids
    ids=$(xdotool search --onlyvisible --name '.*' 2>/dev/null) || true
    grep -qx "$id" <<<"$ids" || return 0
    xs_nap 0.05
  done
  echo "window $id still shown after $seconds s" >&2
  return 1
}

# There is no window manager on Xvfb: set the focus ourselves, and put the
# pointer on the window, so keys go there.
xs_focus() {
  local id=$1
  timeout 10 xdotool windowfocus --sync "$id"
  timeout 10 xdotool mousemove --window "$id" 10 10
}
