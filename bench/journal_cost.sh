#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the journal costs a morvane2-cli run: several builds of the CLI (one made without its journal, the one
# before a change, the one after it) on the same fresh files, their runs interleaved (the order turns each round);
# the median wall milliseconds of each, the journal's cost as the difference to the build named "none", and the
# load of the machine at the start and the end. The journal stays on the disk of the user's home (/var/tmp here),
# wherever the files are.
# Usage: bench/journal_cost.sh NAME=CLI...      e.g. none=/tmp/nj/morvane2-cli before=... after=build/app/morvane2-cli
#   MORVANE2_BENCH_SIZES="10000 100000"  (default 10000)   MORVANE2_BENCH_REPEATS=5
#   MORVANE2_BENCH_FOLDERS="/var/tmp /dev/shm"  (where the files go: one folder per file system to compare)
set -euo pipefail
[ $# -ge 1 ] || { sed -n '3,10p' "$0" >&2; exit 2; }
read -r -a sizes <<<"${MORVANE2_BENCH_SIZES:-10000}"
read -r -a folders <<<"${MORVANE2_BENCH_FOLDERS:-/var/tmp /dev/shm}"
repeats=${MORVANE2_BENCH_REPEATS:-5}
export LC_ALL=C.UTF-8
names=()
declare -A clis=()
for given in "$@"; do
  names+=("${given%%=*}")
  clis[${given%%=*}]=$(realpath "${given#*=}")
done

home=$(mktemp -d "${TMPDIR:-/var/tmp}/m2home.XXXXXX")
work=""
cleanup() { rm -rf "$home" ${work:+"$work"}; }
trap cleanup EXIT
mkdir "$home/config" "$home/state"
export XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
# 100,000 names on one command line need more room for arguments than the default stack allows.
ulimit -s 262144

fresh() {
  rm -rf "$work/files"
  mkdir "$work/files"
  (cd "$work/files" && seq -f 'FILE%06g.TXT' 1 "$1" | xargs touch)
  sync
}

# Milliseconds of one run on every file; every file must be renamed and kept.
timed() {
  local cli=$1 count=$2 start end
  fresh "$count"
  start=$(date +%s%N)
  (cd "$work/files" && "$cli" --mode lower FILE*.TXT >/dev/null)
  end=$(date +%s%N)
  local left total
  left=$(find "$work/files" -name 'FILE*.TXT' | wc -l)
  total=$(find "$work/files" -type f | wc -l)
  [ "$left" -eq 0 ] && [ "$total" -eq "$count" ] || { echo "not every file renamed by $cli ($left left)" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $repeats runs each, interleaved"
for folder in "${folders[@]}"; do
  fs=$(df --output=fstype "$folder" | tail -n 1)
  work=$(mktemp -d "$folder/m2cost.XXXXXX")
  for count in "${sizes[@]}"; do
    declare -A runs=()
    for round in $(seq 0 $((repeats - 1))); do
      for k in $(seq 0 $((${#names[@]} - 1))); do
        name=${names[$(((k + round) % ${#names[@]}))]}
        runs[$name]+="$(timed "${clis[$name]}" "$count") "
      done
    done
    line="$fs $count files:"
    for name in "${names[@]}"; do
      # shellcheck disable=SC2086
      med=$(median ${runs[$name]})
      line+=" $name $med ms"
      if [ -n "${runs[none]:-}" ] && [ "$name" != none ]; then
        # shellcheck disable=SC2086
        line+=" (journal +$((med - $(median ${runs[none]}))) ms)"
      fi
      line+=";"
    done
    echo "$line runs: $(for name in "${names[@]}"; do printf '%s=[%s] ' "$name" "${runs[$name]% }"; done)"
    unset runs
  done
  rm -rf "$work"
  work=""
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
