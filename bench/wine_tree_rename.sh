#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tree of bench/tree_rename.sh (default 100 folders x 500 files) renamed by morvane2-cli.exe under Wine from a
# list, one worker against the workers it chooses, interleaved, medians of fresh trees in wall ms. Wine's file
# calls are not Windows' (each goes through its server and the Unix file system), so the figures tell whether the
# workers run at once there, little of Windows itself.
# Usage: bench/wine_tree_rename.sh [MINGW_BUILD_DIR]   (default build/mingw; scripts/test-windows.sh builds it and
#   makes its Wine prefix)   MORVANE2_BENCH_TREE="100 500"   MORVANE2_BENCH_REPEATS=5   MORVANE2_BENCH_FOLDER=/var/tmp
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build/mingw}")
read -r folders files <<<"${MORVANE2_BENCH_TREE:-100 500}"
repeats=${MORVANE2_BENCH_REPEATS:-5}
cli=$build/app/morvane2-cli.exe
wine64=/usr/lib/wine/wine64
[ -x "$wine64" ] || wine64=$(command -v wine64) || { echo "wine64 not found" >&2; exit 1; }
[ -f "$cli" ] || { echo "no $cli: build it first (scripts/test-windows.sh $build)" >&2; exit 1; }
[ -d "$build/wineprefix/drive_c" ] || { echo "no Wine prefix in $build: scripts/test-windows.sh makes it" >&2; exit 1; }
export WINEPREFIX=$build/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d "${MORVANE2_BENCH_FOLDER:-${TMPDIR:-/var/tmp}}/m2wine.XXXXXX")
trap '"${wine64%/*}/wineserver" -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
# One server for every run, so that none pays for its start.
setsid "${wine64%/*}/wineserver" -p </dev/null >/dev/null 2>&1 || true
"$wine64" "$cli" --version </dev/null >/dev/null 2>&1 || true

fresh() {
  rm -rf "$work/t"
  mkdir "$work/t"
  (cd "$work/t" && seq -f 'D%03g' 1 "$folders" | xargs mkdir && for d in D*; do
    (cd "$d" && seq -f 'FILE%06g.TXT' 1 "$files" | xargs touch)
  done)
  local w="Z:${work//\//\\}\\t"
  (cd "$work/t" && for d in D*; do seq -f "$w\\$d\\FILE%06g.TXT" 1 "$files"; done) >"$work/list"
}

run() {
  fresh
  local start end
  start=$(date +%s%N)
  "$wine64" "$cli" -m lower -q "$@" --files-from "Z:${work//\//\\}\\list" </dev/null >/dev/null 2>"$work/err" || {
    echo "the run failed: $(cat "$work/err")" >&2
    exit 1
  }
  end=$(date +%s%N)
  [ -e "$work/t/D001/file000001.txt" ] || { echo "the run renamed nothing" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
one=() chosen=()
for _ in $(seq 1 "$repeats"); do
  one+=("$(run --jobs 1)")
  chosen+=("$(run)")
done
m1=$(printf '%s\n' "${one[@]}" | median)
mc=$(printf '%s\n' "${chosen[@]}" | median)
echo "tree $folders x $files under Wine, medians of $repeats in ms: --jobs 1 $m1, the default $mc ($(awk -v a="$mc" -v b="$m1" 'BEGIN { printf "%.2fx", a / b }'))"
echo "  --jobs 1: ${one[*]}"
echo "  default:  ${chosen[*]}"
