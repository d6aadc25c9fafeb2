#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the cost of case-only changes grows with one folder on exFAT: morvane2-cli --mode 大文字 over N/2 and N
# fresh files of one folder of an exFAT image mounted with exfat-fuse on a loop device, as a USB stick is. Every
# rename there is a case-only change, which the folder decides once: the program's own work should cost at most
# twice for twice the files. The exfat-fuse daemon finds each path by reading the folder, so its share grows with
# the folder for every file; it is shown apart. Best of several runs each: elapsed time, the program's processor
# time and the daemon's.
# Usage (as root: a loop device): bench/exfat_case_cost.sh CLI [N] [REPEATS]
set -euo pipefail
cli=$(realpath "$1")
count=${2:-1000}
repeats=${3:-3}

[ "$(id -u)" = 0 ] || { echo "exfat_case_cost: skipped, a loop device needs root"; exit 0; }
for tool in mkfs.exfat mount.exfat-fuse losetup; do
  command -v "$tool" >/dev/null || { echo "exfat_case_cost: skipped, $tool is not installed (exfatprogs, exfat-fuse)"; exit 0; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/m2exfat.XXXXXX")
loop=""
cleanup() {
  mountpoint -q "$work/mnt" && umount "$work/mnt"
  [ -n "$loop" ] && losetup -d "$loop"
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/mnt" "$work/config"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
truncate -s 64M "$work/exfat.img"
mkfs.exfat "$work/exfat.img" >/dev/null
loop=$(losetup -f --show "$work/exfat.img")
mount.exfat-fuse "$loop" "$work/mnt" 2>/dev/null
daemon=$(pgrep -f -x "mount.exfat-fuse $loop $work/mnt" | head -1)

# The daemon's processor time so far, in milliseconds.
daemonCpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) * 1000 / hz }' "/proc/$daemon/stat"; }

fresh() {
  rm -rf "$work/mnt/files"
  mkdir "$work/mnt/files"
  (cd "$work/mnt/files" && seq -f 'file%04g.txt' 1 "$1" | xargs touch)
  sync
}

# Best of the repeats for n files: elapsed ms, the program's processor ms, the daemon's processor ms.
timed() {
  local best="" bestCpu="" bestDaemon=""
  for _ in $(seq "$repeats"); do
    fresh "$1"
    local start end ms cpu before daemonMs
    before=$(daemonCpu)
    start=$(date +%s%N)
    cpu=$(cd "$work/mnt/files" && { /usr/bin/time -f '%U %S' "$cli" --mode 大文字 file*.txt > /dev/null; } 2>&1 |
      awk '{ printf "%d", ($1 + $2) * 1000 }')
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    daemonMs=$(($(daemonCpu) - before))
    [ -z "$(ls "$work/mnt/files" | grep -v '^FILE[0-9]*\.TXT$' || true)" ] || { echo "not every file renamed" >&2; exit 1; }
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
    if [ -z "$bestCpu" ] || [ "$cpu" -lt "$bestCpu" ]; then bestCpu=$cpu; fi
    if [ -z "$bestDaemon" ] || [ "$daemonMs" -lt "$bestDaemon" ]; then bestDaemon=$daemonMs; fi
  done
  echo "$best $bestCpu $bestDaemon"
}

half=$((count / 2))
read -r h hc hd <<< "$(timed "$half")"
read -r f fc fd <<< "$(timed "$count")"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
printf 'exfat_case_cost: %d files / %d files: elapsed %d / %d ms (x%s); the program %d / %d ms (x%s); exfat-fuse %d / %d ms (x%s); load %s\n' \
  "$half" "$count" "$h" "$f" "$(ratio "$f" "$h")" "$hc" "$fc" "$(ratio "$fc" "$hc")" "$hd" "$fd" "$(ratio "$fd" "$hd")" \
  "$(cut -d' ' -f1 /proc/loadavg)"
