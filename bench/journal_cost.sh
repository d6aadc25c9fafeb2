#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the journal costs a run: morvane2-cli --mode lower over fresh files, built without the journal (BASELINE,
# e.g. the commit before it) against the one that journals every rename; best of several runs each.
# Usage: bench/journal_cost.sh BASELINE_CLI JOURNAL_CLI [FILES] [REPEATS]
set -euo pipefail
baseline=$1
journaled=$2
count=${3:-10000}
repeats=${4:-5}

work=$(mktemp -d "${TMPDIR:-/tmp}/m2cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/config"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

fresh() {
  rm -rf "$work/files"
  mkdir "$work/files"
  (cd "$work/files" && seq -f 'FILE%06g.TXT' 1 "$count" | xargs touch)
  sync
}

# Best of the repeats: elapsed milliseconds, and the processor time (user + system) in milliseconds, which a
# machine busy with other work disturbs less.
timed() {
  local best="" bestCpu=""
  for _ in $(seq "$repeats"); do
    fresh
    local start end ms cpu
    start=$(date +%s%N)
    cpu=$(cd "$work/files" && { /usr/bin/time -f '%U %S' "$1" --mode lower FILE*.TXT > /dev/null; } 2>&1 |
      awk '{ printf "%d", ($1 + $2) * 1000 }')
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    [ -z "$(cd "$work/files" && ls | grep -v '^file[0-9]*\.txt$' || true)" ] || { echo "not every file renamed" >&2; exit 1; }
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ -z "$bestCpu" ] || [ "$cpu" -lt "$bestCpu" ]; then bestCpu=$cpu; fi
  done
  echo "$best $bestCpu"
}

# Alternate the two so that a slower moment of the machine does not fall on one side only.
read -r b1 bc1 <<< "$(timed "$baseline")"
read -r j1 jc1 <<< "$(timed "$journaled")"
read -r b2 bc2 <<< "$(timed "$baseline")"
read -r j2 jc2 <<< "$(timed "$journaled")"
b=$((b1 < b2 ? b1 : b2)) bc=$((bc1 < bc2 ? bc1 : bc2))
j=$((j1 < j2 ? j1 : j2)) jc=$((jc1 < jc2 ? jc1 : jc2))
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%+.1f%%", (b > 0 ? (a - b) * 100 / b : 0) }'; }
printf '%s files: elapsed %d ms without the journal, %d ms with it (%s); processor time %d ms, %d ms (%s)\n' \
  "$count" "$b" "$j" "$(percent "$j" "$b")" "$bc" "$jc" "$(percent "$jc" "$bc")"
