#!/usr/bin/env bash
# Times morvane2-cli --mode lower on fresh files against Debian's perl rename and a minimal two-renames program.
# Usage: bench/cli_vs_rename.sh [BUILD_DIR]   (builds morvane2-cli and minimal_rename there when missing)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
counts=(1000 10000)
repeats=3

if [ ! -x "$build/app/morvane2-cli" ] || [ ! -x "$build/bench/minimal_rename" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE2_BENCH=ON >/dev/null
  cmake --build "$build" --target morvane2-cli minimal_rename >/dev/null
fi
cli=$build/app/morvane2-cli
minimal=$build/bench/minimal_rename

# Debian's perl rename (package "rename", /usr/bin/file-rename); only this benchmark needs it.
perlrename=$(command -v file-rename || true)
if [ -z "$perlrename" ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends rename >/dev/null
  perlrename=$(command -v file-rename)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/m2bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/config"  # an empty settings folder: the user's settings are neither read nor touched
export XDG_CONFIG_HOME=$work/config

# Fresh upper-case files in an empty folder whose own path has no capital letter (perl's y/// sees the path).
fresh() {
  rm -rf "$work/files"
  mkdir "$work/files"
  (cd "$work/files" && seq -f 'FILE%06g.TXT' 1 "$1" | xargs touch)
  sync
}

# Best of the repeats, in milliseconds, of the command run inside the folder on every file.
timed() {
  local count=$1
  shift
  local best=""
  for _ in $(seq "$repeats"); do
    fresh "$count"
    local start end ms
    start=$(date +%s%N)
    (cd "$work/files" && "$@" FILE*.TXT >/dev/null)
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    [ -n "$(cd "$work/files" && ls | grep -v '^file[0-9]*\.txt$' || true)" ] && { echo "not every file renamed by $1" >&2; exit 1; }
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

printf '%-8s %14s %14s %14s %12s %12s\n' files morvane2-cli minimal perl-rename cli/minimal cli/perl
for count in "${counts[@]}"; do
  c=$(timed "$count" "$cli" --mode lower)
  m=$(timed "$count" "$minimal")
  p=$(timed "$count" "$perlrename" 'y/A-Z/a-z/')
  printf '%-8s %12sms %12sms %12sms %12s %12s\n' "$count" "$c" "$m" "$p" \
    "$(awk -v a="$c" -v b="$m" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')" \
    "$(awk -v a="$c" -v b="$p" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
done
