#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A tree of folders (default 100 folders x 500 files) renamed by morvane2-cli from a list (--files-from), against
# the sequential floor (bench/minimal_rename on the same paths), interleaved, medians of fresh trees in wall ms.
# With --fuse DELAY_US the tree lies on bench/fuse_latency over the folder: a network share with that wait in
# every request (1000: 1 ms), on one machine.
# Usage: bench/tree_rename.sh [BUILD_DIR] [--fuse DELAY_US]
#   MORVANE2_BENCH_TREE="100 500" (folders, files each)   MORVANE2_BENCH_REPEATS=5   MORVANE2_BENCH_FOLDER=/var/tmp
#   MORVANE2_BENCH_CLI_ARGS="--jobs 8"  more arguments for the CLI   MORVANE2_BENCH_BEFORE=PATH  an earlier CLI too
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "$1" != --fuse ]; then build=$(realpath -m "$1"); shift; fi
delay=""
if [ "${1:-}" = --fuse ]; then delay=${2:?--fuse needs the delay in microseconds}; fi
read -r folders files <<<"${MORVANE2_BENCH_TREE:-100 500}"
repeats=${MORVANE2_BENCH_REPEATS:-5}
read -r -a cliArgs <<<"${MORVANE2_BENCH_CLI_ARGS:-}"
export LC_ALL=C.UTF-8

cli=$build/app/morvane2-cli
minimal=$build/bench/minimal_rename
fuse=$build/bench/fuse_latency
for binary in "$cli" "$minimal" ${delay:+"$fuse"}; do
  [ -x "$binary" ] || { echo "no $binary: build it first (cmake --build $build --target ${binary##*/})" >&2; exit 1; }
done

work=$(mktemp -d "${MORVANE2_BENCH_FOLDER:-${TMPDIR:-/var/tmp}}/m2tree.XXXXXX")
mounted=""
cleanup() {
  if [ -n "$mounted" ]; then fusermount3 -u "$work/share" 2>/dev/null || umount -l "$work/share" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/config" "$work/state" "$work/backing" "$work/share"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
ulimit -s 262144

tree=$work/backing
if [ -n "$delay" ]; then
  "$fuse" "$work/backing" "$work/share" "$delay" >"$work/fuse.log" 2>&1 &
  mounted=1
  for _ in $(seq 1 100); do
    mountpoint -q "$work/share" && break
    sleep 0.05
  done
  mountpoint -q "$work/share" || { echo "the share did not mount" >&2; cat "$work/fuse.log" >&2; exit 1; }
  tree=$work/share
fi

# A fresh tree made on the backing folder itself (quick even with a delay); its paths as the share shows them.
# Its names are new to the share, so that no lookup of theirs is answered from the kernel's cache.
fresh() {
  rm -rf "$work/backing/t"
  mkdir "$work/backing/t"
  (cd "$work/backing/t" && seq -f 'D%03g' 1 "$folders" | xargs mkdir && for d in D*; do
    (cd "$d" && seq -f 'FILE%06g.TXT' 1 "$files" | xargs touch)
  done)
  (cd "$work/backing/t" && for d in D*; do seq -f "$tree/t/$d/FILE%06g.TXT" 1 "$files"; done) >"$work/list"
  sync
}

timed() {
  local tool=$1
  fresh
  local start end
  start=$(date +%s%N)
  case $tool in
    cli) "$cli" --mode lower "${cliArgs[@]}" --files-from "$work/list" >/dev/null ;;
    before) "$MORVANE2_BENCH_BEFORE" --mode lower --files-from "$work/list" >/dev/null ;;
    floor) xargs -a "$work/list" -d '\n' -n 100000 "$minimal" lower ;;
  esac
  end=$(date +%s%N)
  local left total
  left=$(find "$work/backing/t" -name 'FILE*.TXT' | wc -l)
  total=$(find "$work/backing/t" -type f | wc -l)
  [ "$left" -eq 0 ] && [ "$total" -eq $((folders * files)) ] || { echo "not every file renamed by $tool ($left left)" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }

tools=(floor cli)
[ -z "${MORVANE2_BENCH_BEFORE:-}" ] || tools+=(before)
declare -A runs=()
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 0 $((repeats - 1))); do
  for k in $(seq 0 $((${#tools[@]} - 1))); do
    tool=${tools[$(((k + round) % ${#tools[@]}))]}
    runs[$tool]+="$(timed "$tool") "
  done
done
fsname=$(df --output=fstype "$work/backing" | tail -n 1)${delay:+ through FUSE, ${delay} us a request}
# shellcheck disable=SC2086
for tool in "${tools[@]}"; do
  printf '%-7s %s, %s x %s files: median %6s ms  (runs %s)\n' "$tool" "$fsname" "$folders" "$files" \
    "$(median ${runs[$tool]})" "$(echo ${runs[$tool]} | tr ' ' ,)"
done
# shellcheck disable=SC2086
awk -v c="$(median ${runs[cli]})" -v f="$(median ${runs[floor]})" 'BEGIN { printf "cli / sequential floor: %.2f\n", c / f }'
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
