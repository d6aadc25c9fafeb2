#!/usr/bin/env bash
# One run each of morvane2-cli --mode lower and --mode zenkaku on fresh files, against a minimal program doing one
# never-replacing rename per file and against Debian's perl rename; ratios, and system calls per file.
# Usage: bench/cli_vs_rename.sh [BUILD_DIR]   (builds morvane2-cli and minimal_rename there when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
counts=(1000 10000 100000)
export LC_ALL=C.UTF-8

if [ ! -x "$build/app/morvane2-cli" ] || [ ! -x "$build/bench/minimal_rename" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE2_BENCH=ON >/dev/null
  cmake --build "$build" --target morvane2-cli minimal_rename >/dev/null
fi
cli=$build/app/morvane2-cli
minimal=$build/bench/minimal_rename

# Debian's perl rename (package "rename", /usr/bin/file-rename) and strace; only this benchmark needs them.
install() {
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
command -v file-rename >/dev/null || install rename
command -v strace >/dev/null || install strace
perlrename=$(command -v file-rename)

work=$(mktemp -d "${TMPDIR:-/tmp}/m2bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/config"  # an empty settings folder: the user's settings are neither read nor touched
export XDG_CONFIG_HOME=$work/config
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

# Milliseconds of one run of the command inside the folder on every file; every file must be renamed.
timed() {
  local count=$1
  shift
  fresh "$count"
  local start end
  start=$(date +%s%N)
  (cd "$work/files" && "$@" FILE*.TXT >/dev/null)
  end=$(date +%s%N)
  local left total
  left=$(cd "$work/files" && find . -name 'FILE*.TXT' | wc -l)
  total=$(cd "$work/files" && find . -type f | wc -l)
  [ "$left" -eq 0 ] && [ "$total" -eq "$count" ] || { echo "not every file renamed by $1 ($left left)" >&2; exit 1; }
  echo $(((end - start) / 1000000))
}

# System calls per file of one run over 10,000 files (strace -c -f counts every call of every process).
syscalls() {
  local count=10000
  shift
  fresh "$count"
  (cd "$work/files" && strace -c -f -o "$work/strace" "$@" FILE*.TXT >/dev/null)
  awk -v n="$count" '$NF == "total" { printf "%.1f", $(NF - 2) / n }' "$work/strace"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

for mode in lower zenkaku; do
  perlexpr=perl_$mode
  echo "mode $mode"
  printf '%-8s %14s %14s %14s %12s %12s\n' files morvane2-cli minimal perl-rename cli/minimal cli/perl
  for count in "${counts[@]}"; do
    c=$(timed "$count" "$cli" --mode "$mode")
    m=$(timed "$count" "$minimal" "$mode")
    p=$(timed "$count" "$perlrename" "${!perlexpr}")
    printf '%-8s %12sms %12sms %12sms %12s %12s\n' "$count" "$c" "$m" "$p" "$(ratio "$c" "$m")" "$(ratio "$c" "$p")"
  done
  printf 'system calls per file (10000 files): morvane2-cli %s, minimal %s, perl-rename %s\n\n' \
    "$(syscalls 10000 "$cli" --mode "$mode")" "$(syscalls 10000 "$minimal" "$mode")" \
    "$(syscalls 10000 "$perlrename" "${!perlexpr}")"
done
