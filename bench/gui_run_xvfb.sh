#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The windowed program as a user meets it: morvane2 on a real X server (Xvfb) with a window manager (openbox),
# N files on its command line, a mouse click on "大文字"; timed from the click until every file bears its new
# name, against morvane2-cli --mode upper on a fresh copy of the same files from its start to its last rename.
# The last rename is told by the folder's own events (inotify, bench/rename_watch): listing the folder to see
# it would take the folder's lock that the renames being timed need too.
# Usage: bench/gui_run_xvfb.sh [BUILD_DIR] [COUNT...]   (default counts: 100 1000; MORVANE2_BENCH_REPEATS=5)
# With MORVANE2_BENCH_WRAP="valgrind --tool=callgrind --" the windowed program runs under that command;
# MORVANE2_BENCH_LOG=FILE keeps what it printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
shift || true
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000)
repeats=${MORVANE2_BENCH_REPEATS:-5}

program=$build/app/morvane2
cli=$build/app/morvane2-cli
watch=$build/bench/rename_watch
for binary in "$program" "$cli" "$watch"; do
  [ -x "$binary" ] || { echo "no $binary: build the project first (cmake --build $build)" >&2; exit 1; }
done

if [ "${MORVANE2_BENCH_INSIDE:-}" != 1 ]; then
  for tool in xvfb-run xdotool xwininfo xprop openbox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (scripts/packages.txt lists its package)" >&2; exit 1; }
  done
  MORVANE2_BENCH_INSIDE=1 exec xvfb-run -a -n $((300 + $$ % 500)) -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$0" "$build" "${counts[@]}"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/m2xbench.XXXXXX")
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config NO_AT_BRIDGE=1

openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do
  xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# count fresh lower-case files in $work/files; their paths in $work/paths.
fresh() {
  rm -rf "$work/files" "$work/config"
  mkdir -p "$work/files" "$work/config"
  (cd "$work/files" && seq -f 'file%06g.txt' 1 "$1" | xargs touch)
  (cd "$work/files" && seq -f "$work/files/file%06g.txt" 1 "$1") >"$work/paths"
  sync
}

upper_done() { [ "$(find "$work/files" -name 'FILE*.TXT' | wc -l)" -eq "$1" ]; }

# Watches the fresh folder for COUNT names moved to their upper-case form; returns once the watch is set.
watch_start() {
  rm -f "$work/watch.out" "$work/watch.err"
  "$watch" "$work/files" "$1" .TXT 600 >"$work/watch.out" 2>"$work/watch.err" &
  WATCHER=$!
  until grep -q ready "$work/watch.err" 2>/dev/null; do
    kill -0 "$WATCHER" 2>/dev/null || { cat "$work/watch.err" >&2; exit 1; }
    sleep 0.01
  done
}

# Waits for the last of those renames; LAST_MS is when it came (in this shell: the watcher is its child).
watch_wait() {
  wait "$WATCHER" || { echo "the renames were not all seen" >&2; cat "$work/watch.err" >&2; exit 1; }
  local last first
  read -r last first <"$work/watch.out"
  LAST_MS=$((last / 1000000))
}

main_window() { xdotool search --onlyvisible --name '^Morvane2 for Win32$' 2>/dev/null | head -n 1 || true; }

# Starts the program on the files and waits for its window; sets PID and WINDOW.
start_program() {
  local -a wrap=()
  [ -n "${MORVANE2_BENCH_WRAP:-}" ] && read -r -a wrap <<<"$MORVANE2_BENCH_WRAP"
  mapfile -t files <"$work/paths"
  "${wrap[@]}" "$@" "${files[@]}" >>"$work/program.log" 2>&1 &
  PID=$!
  pids+=("$PID")
  WINDOW=""
  for _ in $(seq 1 300); do
    WINDOW=$(main_window)
    [ -n "$WINDOW" ] && break
    sleep 0.1
  done
  [ -n "$WINDOW" ] || { echo "no window captioned \"Morvane2 for Win32\"" >&2; cat "$work/program.log" >&2; exit 1; }
  sleep 1  # the panes are shown at the first activation
}

stop_program() {
  xdotool windowfocus --sync "$WINDOW" key --clearmodifiers alt+x 2>/dev/null || true
  for _ in $(seq 1 100); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
  done
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  [ -z "${MORVANE2_BENCH_LOG:-}" ] || cat "$work/program.log" >>"$MORVANE2_BENCH_LOG"
  rm -f "$work/program.log"
}

# Where "大文字" stands inside the main window: asked once of a run whose widgets are native windows (each then
# carries its caption as its name); the timed runs draw as a user's program does, without native child windows.
fresh 3
QT_USE_NATIVE_WINDOWS=1 start_program "$program"
button=$(xdotool search --onlyvisible --name '^大文字$' | head -n 1 || true)
[ -n "$button" ] || { echo "no button captioned \"大文字\"" >&2; exit 1; }
read -r bx by < <(xwininfo -id "$button" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
read -r wx wy < <(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
offset_x=$((bx - wx + 20))
offset_y=$((by - wy + 12))
stop_program

# One click on "大文字" with COUNT files in the list; prints the milliseconds until all bear their new names.
window_run() {
  fresh "$1"
  start_program "$program"
  xdotool mousemove --window "$WINDOW" "$offset_x" "$offset_y"
  sleep 0.3
  watch_start "$1"
  local start end
  start=$(now_ms)
  # In the background: xdotool sends the click at once but lingers for a while before it ends.
  xdotool click 1 &
  local clicker=$!
  watch_wait
  end=$LAST_MS
  wait "$clicker" || true
  upper_done "$1" || { echo "not every file renamed by the window" >&2; exit 1; }
  stop_program
  echo $((end - start))
}

cli_run() {
  fresh "$1"
  mapfile -t files <"$work/paths"
  watch_start "$1"
  local start end
  start=$(now_ms)
  "$cli" --mode upper "${files[@]}" >/dev/null
  watch_wait
  end=$LAST_MS
  upper_done "$1" || { echo "not every file renamed by morvane2-cli" >&2; exit 1; }
  echo $((end - start))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-7s %-24s %10s %10s %8s %12s\n' files "window runs (ms)" window cli ratio "ms per file"
for count in "${counts[@]}"; do
  w=()
  c=()
  for _ in $(seq "$repeats"); do
    w+=("$(window_run "$count")")
    c+=("$(cli_run "$count")")
  done
  wm=$(median "${w[@]}")
  cm=$(median "${c[@]}")
  [ "$cm" -gt 0 ] || cm=1
  printf '%-7s %-24s %8sms %8sms %7.1fx %12.2f\n' "$count" "$(IFS=,; echo "${w[*]}")" "$wm" "$cm" \
    "$(awk -v a="$wm" -v b="$cm" 'BEGIN {print a / b}')" "$(awk -v a="$wm" -v n="$count" 'BEGIN {print a / n}')"
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
