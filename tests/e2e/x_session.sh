# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the desktop tests: runs the calling script again inside Xvfb and a D-Bus session with a window
# manager, keeps the id of every process it starts so that all of them end with the script, and offers bounded
# waits, window look-ups by name and screenshots. Nothing here waits without a time limit.
#
# The caller sets E2E_SHOTS (folder for screenshots) and E2E_TOOLS (further commands it needs), then calls:
#   e2e_enter_session "$0" "$@"   re-runs the script under xvfb-run and dbus-run-session (exit 77 without xvfb-run
#                                 or xdotool; a clear failure when another tool is missing)
#   e2e_begin SECONDS             work folder, watchdog, clean-up trap
#   e2e_start_window_manager

# shellcheck shell=bash
e2e_enter_session() {
  [ "${MORVANE2_E2E_INSIDE:-}" = 1 ] && return 0
  local tool
  for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (scripts/packages.txt lists it); the desktop test needs it."
      exit 77
    fi
  done
  for tool in xwininfo xprop import openbox dbus-run-session timeout $E2E_TOOLS; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "FAIL: $tool is missing (scripts/packages.txt lists its package)"
      exit 1
    fi
  done
  # A display number of its own, so that tests running side by side do not race for :99.
  MORVANE2_E2E_INSIDE=1 exec xvfb-run -a -n $((200 + $$ % 500)) -s "-screen 0 1280x1024x24 -nolisten tcp" \
    dbus-run-session -- "$@"
}

E2E_PIDS=()
E2E_WATCHDOG=""
work=""

e2e_stop() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 1 30); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  local i
  for ((i = ${#E2E_PIDS[@]} - 1; i >= 0; i--)); do e2e_stop "${E2E_PIDS[i]}"; done
  if [ -n "$E2E_WATCHDOG" ]; then
    kill -TERM "$E2E_WATCHDOG" 2>/dev/null || true
    wait "$E2E_WATCHDOG" 2>/dev/null || true
  fi
  if [ -n "$work" ]; then
    # The programs' output and results stay beside the screenshots, for a look after a run in CI.
    local logs=$E2E_SHOTS/logs-$(basename "$0" .sh)
    rm -rf "$logs"
    mkdir -p "$logs" && cp "$work"/*.log "$work"/*.txt "$logs"/ 2>/dev/null || true
    rm -rf "$work"
  fi
}

# Fails the test with the message and the logs of the programs started.
fail() {
  echo "FAIL: $*"
  local log
  for log in "$work"/*.log; do
    [ -s "$log" ] || continue
    echo "  --- $(basename "$log")"
    grep -v 'XDG_RUNTIME_DIR\|dndEnable\|setting XdndAware' "$log" | tail -n 20 | sed 's/^/  /'
  done
  e2e_shot failure >/dev/null 2>&1 || true
  exit 1
}

e2e_begin() {
  local limit=$1
  work=$(mktemp -d)
  trap e2e_cleanup EXIT
  trap 'echo "FAIL: interrupted (time limit or signal)"; exit 1' TERM INT
  mkdir -p "$E2E_SHOTS"
  # The watchdog is one shell waiting on a FIFO that never delivers: no child of its own outlives the test.
  mkfifo "$work/watchdog.fifo"
  (
    exec 3<>"$work/watchdog.fifo" </dev/null >/dev/null 2>&1
    read -r -t "$limit" -u 3 _ || kill -TERM $$
  ) &
  E2E_WATCHDOG=$!
  export NO_AT_BRIDGE=1 GTK_A11Y=none  # no accessibility bus for the GTK helpers to start and leave behind
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime
}

# e2e_start NAME COMMAND...: runs the command in the background in the folder E2E_CWD (default: the work
# folder), output in $work/NAME.log; E2E_PID is its id.
e2e_start() {
  local name=$1
  shift
  (cd "${E2E_CWD:-$work}" && exec "$@") </dev/null >"$work/$name.log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# wait_for SECONDS COMMAND...: polls every tenth of a second until the command succeeds.
wait_for() {
  local tenths=$(($1 * 10))
  shift
  for _ in $(seq 1 "$tenths"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

# wait_exit SECONDS PID: true when the process has ended within the time; its status is then in E2E_STATUS.
wait_exit() {
  local tenths=$(($1 * 10)) pid=$2
  for _ in $(seq 1 "$tenths"); do
    if ! kill -0 "$pid" 2>/dev/null; then
      E2E_STATUS=0
      wait "$pid" 2>/dev/null || E2E_STATUS=$?
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# The first visible window whose name matches the extended regular expression (anchored by the caller).
window_named() { timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
has_window_named() { [ -n "$(window_named "$1")" ]; }

# geometry ID: sets GX, GY (absolute, on the screen), GW, GH of the window.
geometry() {
  local info
  info=$(timeout 5 xwininfo -id "$1") || return 1
  GX=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
  GY=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
  GW=$(awk '/^ *Width:/ {print $2}' <<<"$info")
  GH=$(awk '/^ *Height:/ {print $2}' <<<"$info")
  [ -n "$GX" ] && [ -n "$GY" ] && [ -n "$GW" ] && [ -n "$GH" ]
}

# innermost ID: going down from the window, always into the largest child: a list's viewport inside its pane
# (the pane's buttons are smaller).
innermost() {
  local id=$1 child
  for _ in 1 2 3 4 5 6; do
    child=$(timeout 5 xwininfo -children -id "$id" |
      awk '/^ +0x[0-9a-f]+ / { if (match($0, / [0-9]+x[0-9]+[+-]/)) { split(substr($0, RSTART + 1), d, /[x+-]/);
             if (d[1] * d[2] > best) { best = d[1] * d[2]; id = $1 } } } END { print id }')
    [ -n "$child" ] || break
    id=$child
  done
  echo "$id"
}

e2e_shot() {
  timeout 10 import -window root "$E2E_SHOTS/$1.png" || return 1
  echo "screenshot: $E2E_SHOTS/$1.png"
}

has_window_manager() { timeout 5 xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

e2e_start_window_manager() {
  e2e_start openbox openbox --sm-disable
  wait_for 10 has_window_manager ||
    fail "openbox did not take over the screen (no _NET_SUPPORTING_WM_CHECK on the root window)"
}

# A mouse drag as a hand makes it: press at the start, move there in steps, release.
drag_mouse() {
  local x0=$1 y0=$2 x1=$3 y1=$4 steps=${5:-12} i
  timeout 5 xdotool mousemove "$x0" "$y0"
  sleep 0.3
  timeout 5 xdotool mousedown 1
  sleep 0.3
  for i in $(seq 1 "$steps"); do
    timeout 5 xdotool mousemove $((x0 + (x1 - x0) * i / steps)) $((y0 + (y1 - y0) * i / steps))
    sleep 0.08
  done
  # A last small move lets the target answer the position before the release.
  timeout 5 xdotool mousemove $((x1 + 1)) "$y1"
  sleep 0.4
  [ -n "${DRAG_SHOT:-}" ] && e2e_shot "$DRAG_SHOT"
  timeout 5 xdotool mouseup 1
}
