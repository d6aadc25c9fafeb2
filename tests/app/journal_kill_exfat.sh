#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The kill trials of journal_kill_test.sh on exFAT through FUSE on a loop device, as a USB stick is mounted: the
# folder ignores letter case, so every case-only change takes the temporary-name hop of the shipped program.
# Usage: journal_kill_exfat.sh CLI [TRIALS] [FILES]   (exit 77, with one line why, where it cannot mount)
set -euo pipefail
cli=$1
trials=${2:-4}
count=${3:-300}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "a loop device needs root"
command -v mkfs.exfat > /dev/null || skip "no mkfs.exfat (exfatprogs)"
command -v mount.exfat-fuse > /dev/null || skip "no mount.exfat-fuse (exfat-fuse)"
[ -c /dev/fuse ] || skip "no /dev/fuse"
work=$(mktemp -d "${TMPDIR:-/tmp}/m2exfat.XXXXXX")
mnt=$work/stick
device=
cleanup() {
  if mountpoint -q "$mnt" 2> /dev/null; then fusermount -u "$mnt" 2> /dev/null || umount "$mnt" || true; fi
  [ -z "$device" ] || losetup -d "$device" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$mnt"
truncate -s 256M "$work/image"
mkfs.exfat "$work/image" > /dev/null
device=$(losetup -f --show "$work/image" 2> /dev/null) || skip "no free loop device"
mount.exfat-fuse -o umask=022 "$device" "$mnt" > /dev/null 2>&1 || skip "exFAT through FUSE cannot be mounted here"
# The files and the journals on the stick; a folder no one else may write, as the journal folder must be.
TMPDIR=$mnt "$here/journal_kill_test.sh" "$cli" "$trials" "$count"
