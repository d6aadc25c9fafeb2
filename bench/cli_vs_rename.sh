#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2-cli against the floor (bench/minimal_rename: one never-replacing rename per file and nothing else),
# Debian's perl rename and mmv, on fresh folders, each tool's runs interleaved with the others' (the order turns
# each round); the medians in wall milliseconds, and the CLI's ratio to the floor.
# Usage: bench/cli_vs_rename.sh [BUILD_DIR]
#   MORVANE2_BENCH_SIZES="10000 100000"  (default 10000: quick)   MORVANE2_BENCH_REPEATS=5
#   MORVANE2_BENCH_FOLDERS="/var/tmp /dev/shm"  (where the files go: one folder per file system to compare)
#   MORVANE2_BENCH_MODES="lower zenkaku"   MORVANE2_BENCH_SYSCALLS=1 also counts system calls per file (strace)
#   MORVANE2_BENCH_BEFORE=PATH  another morvane2-cli (an earlier build) in the same rounds, column "before"
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
read -r -a sizes <<<"${MORVANE2_BENCH_SIZES:-10000}"
read -r -a folders <<<"${MORVANE2_BENCH_FOLDERS:-/var/tmp /dev/shm}"
read -r -a modes <<<"${MORVANE2_BENCH_MODES:-lower zenkaku}"
repeats=${MORVANE2_BENCH_REPEATS:-5}
export LC_ALL=C.UTF-8

if [ ! -x "$build/app/morvane2-cli" ] || [ ! -x "$build/bench/minimal_rename" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE2_BENCH=ON >/dev/null
  cmake --build "$build" --target morvane2-cli minimal_rename >/dev/null
fi
cli=$build/app/morvane2-cli
minimal=$build/bench/minimal_rename

# Debian's perl rename (package "rename", /usr/bin/file-rename), mmv and strace; only this benchmark needs them.
install() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
command -v file-rename >/dev/null || install rename
command -v mmv >/dev/null || install mmv
[ "${MORVANE2_BENCH_SYSCALLS:-0}" != 1 ] || command -v strace >/dev/null || install strace
perlrename=$(command -v file-rename)

# The journal and the settings stay on the disk of the user's home, wherever the files are.
home=$(mktemp -d "${TMPDIR:-/var/tmp}/m2home.XXXXXX")
work=""
cleanup() { rm -rf "$home" ${work:+"$work"}; }
trap cleanup EXIT
mkdir "$home/config" "$home/state"
export XDG_CONFIG_HOME=$home/config XDG_STATE_HOME=$home/state
# 100,000 names on one command line need more room for arguments than the default stack allows.
ulimit -s 262144

# The perl expressions doing what each mode does to these names.
perl_lower='y/A-Z/a-z/'
perl_zenkaku='my ($b, $e) = /^(.*?)(\.[^.]*)?$/s; utf8::decode($b);
  $b =~ tr/!-~ /\x{FF01}-\x{FF5E}\x{3000}/; utf8::encode($b); $_ = $b . ($e // "")'

# Fresh upper-case files in an empty folder whose own path has no capital letter (perl's y/// sees the path).
fresh() {
  rm -rf "$work/files"
  mkdir "$work/files"
  (cd "$work/files" && seq -f 'FILE%06g.TXT' 1 "$1" | xargs touch)
  sync
}

# Milliseconds of one run of the tool inside the folder on every file; every file must be renamed and kept.
timed() {
  local tool=$1 mode=$2 count=$3 perlexpr=perl_$2
  fresh "$count"
  local start end
  start=$(date +%s%N)
  case $tool in
    cli) (cd "$work/files" && "$cli" --mode "$mode" FILE*.TXT >/dev/null) ;;
    before) (cd "$work/files" && "$MORVANE2_BENCH_BEFORE" --mode "$mode" FILE*.TXT >/dev/null) ;;
    floor) (cd "$work/files" && "$minimal" "$mode" FILE*.TXT) ;;
    perl) (cd "$work/files" && "$perlrename" "${!perlexpr}" FILE*.TXT) ;;
    mmv) (cd "$work/files" && mmv -r 'FILE*.TXT' 'file#l1.txt') ;;
  esac
  end=$(date +%s%N)
  local left total
  left=$(find "$work/files" -name 'FILE*.TXT' | wc -l)
  total=$(find "$work/files" -type f | wc -l)
  [ "$left" -eq 0 ] && [ "$total" -eq "$count" ] || { echo "not every file renamed by $tool ($left left)" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

# System calls per file of one run (strace -c -f counts every call of every process).
syscalls() {
  local tool=$1 mode=$2 count=10000 perlexpr=perl_$2
  fresh "$count"
  (
    cd "$work/files"
    files=(FILE*.TXT)
    trace=(strace -c -f -o "$work/strace")
    case $tool in
      cli) "${trace[@]}" "$cli" --mode "$mode" "${files[@]}" ;;
      before) "${trace[@]}" "$MORVANE2_BENCH_BEFORE" --mode "$mode" "${files[@]}" ;;
      floor) "${trace[@]}" "$minimal" "$mode" "${files[@]}" ;;
      perl) "${trace[@]}" "$perlrename" "${!perlexpr}" "${files[@]}" ;;
      mmv) "${trace[@]}" mmv -r 'FILE*.TXT' 'file#l1.txt' ;;
    esac
  ) >/dev/null
  awk -v n="$count" '$NF == "total" { printf "%.1f", $(NF - 2) / n }' "$work/strace"
}

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg); $repeats runs each, interleaved"
printf '%-6s %-8s %7s %8s %13s %8s %8s %9s %8s  %s\n' fs mode files floor morvane2-cli perl mmv cli/floor before runs-cli
for folder in "${folders[@]}"; do
  fs=$(df --output=fstype "$folder" | tail -n 1)
  work=$(mktemp -d "$folder/m2bench.XXXXXX")
  for mode in "${modes[@]}"; do
    tools=(floor cli perl)
    [ "$mode" = lower ] && tools+=(mmv)
    [ -z "${MORVANE2_BENCH_BEFORE:-}" ] || tools+=(before)
    for count in "${sizes[@]}"; do
      declare -A runs=()
      for round in $(seq 0 $((repeats - 1))); do
        for k in $(seq 0 $((${#tools[@]} - 1))); do
          tool=${tools[$(((k + round) % ${#tools[@]}))]}
          runs[$tool]+="$(timed "$tool" "$mode" "$count") "
        done
      done
      declare -A med=()
      for tool in "${tools[@]}"; do
        # shellcheck disable=SC2086
        med[$tool]=$(median ${runs[$tool]})
      done
      # shellcheck disable=SC2086
      printf '%-6s %-8s %7s %6sms %11sms %6sms %8s %9s %8s  %s\n' "$fs" "$mode" "$count" "${med[floor]}" \
        "${med[cli]}" "${med[perl]}" "${med[mmv]:+${med[mmv]}ms}" "$(ratio "${med[cli]}" "${med[floor]}")" \
        "${med[before]:+${med[before]}ms}" "$(echo ${runs[cli]} | tr ' ' ,)"
      unset runs med
    done
    if [ "${MORVANE2_BENCH_SYSCALLS:-0}" = 1 ]; then
      line="system calls per file ($fs, $mode, 10000 files):"
      for tool in "${tools[@]}"; do line+=" $tool $(syscalls "$tool" "$mode")"; done
      echo "$line"
    fi
  done
  rm -rf "$work"
  work=""
done
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
