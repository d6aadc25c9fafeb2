#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Peak memory of morvane2-cli at two sizes, the paths read from a list (--files-from) and given as arguments; the
# growth per file between the two sizes is what the run keeps per file.
# Usage: bench/peak_memory.sh [BUILD_DIR]   (MORVANE2_BENCH_SIZES="10000 1000000"; MORVANE2_BENCH_HOW=list)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
read -r -a sizes <<<"${MORVANE2_BENCH_SIZES:-10000 100000}"
read -r -a hows <<<"${MORVANE2_BENCH_HOW:-list arguments}"

if [ ! -x "$build/app/morvane2-cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target morvane2-cli >/dev/null
fi
cli=$build/app/morvane2-cli

# GNU time (package "time") reports the peak resident set size; only this benchmark needs it.
if [ ! -x /usr/bin/time ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends time >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/m2mem.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/config"
export XDG_CONFIG_HOME=$work/config
# 100,000 full paths on one command line need more room for arguments than the default stack allows.
ulimit -s 262144

printf '%-10s %-8s %16s %14s %12s\n' paths files peak-RSS-KiB per-file-B seconds
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for how in "${hows[@]}"; do
  first_rss=""
  first_count=""
  for count in "${sizes[@]}"; do
    rm -rf "$work/files"
    mkdir "$work/files"
    (cd "$work/files" && seq -f 'FILE%07.0f.TXT' 1 "$count" | xargs touch)
    (cd "$work/files" && seq -f "$work/files/FILE%07.0f.TXT" 1 "$count") >"$work/list"
    if [ "$how" = list ]; then
      /usr/bin/time -v -o "$work/time" "$cli" --mode lower --files-from "$work/list" >/dev/null
    else
      mapfile -t paths <"$work/list"
      # Linux takes at most about 6 MB of arguments whatever the stack allows: a million paths do not fit.
      if ! /bin/true "${paths[@]}" 2>/dev/null; then
        printf '%-10s %-8s %s\n' "$how" "$count" "skipped: that many paths do not fit on one command line here"
        continue
      fi
      /usr/bin/time -v -o "$work/time" "$cli" --mode lower "${paths[@]}" >/dev/null
    fi
    rss=$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time")
    secs=$(awk -F': ' '/Elapsed \(wall clock\)/ { print $2 }' "$work/time")
    left=$(cd "$work/files" && ls | grep -vc '^file[0-9]*\.txt$' || true)
    [ "$left" -eq 0 ] || { echo "$left files not renamed" >&2; exit 1; }
    growth="-"
    if [ -n "$first_rss" ]; then
      growth=$(awk -v a="$rss" -v b="$first_rss" -v n="$count" -v m="$first_count" \
        'BEGIN { printf "%.1f", (a - b) * 1024 / (n - m) }')
    fi
    printf '%-10s %-8s %16s %14s %12s\n' "$how" "$count" "$rss" "$growth" "$secs"
    [ -n "$first_rss" ] || { first_rss=$rss; first_count=$count; }
  done
done
