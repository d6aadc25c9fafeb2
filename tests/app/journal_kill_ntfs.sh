#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The kill trials of journal_kill_test.sh on NTFS through ntfs-3g on a loop device: ntfs-3g has no
# RENAME_NOREPLACE, so every rename links the new name and unlinks the old one, and a kill in between leaves a
# file under both names until the next start removes one (the trials check that no file keeps two).
# Usage: journal_kill_ntfs.sh CLI [TRIALS] [FILES]   (exit 77, with one line why, where it cannot mount)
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
command -v mkntfs > /dev/null || skip "no mkntfs (ntfs-3g)"
command -v ntfs-3g > /dev/null || skip "no ntfs-3g"
[ -c /dev/fuse ] || skip "no /dev/fuse"
work=$(mktemp -d "${TMPDIR:-/tmp}/m2ntfs.XXXXXX")
mnt=$work/disk
device=
cleanup() {
  if mountpoint -q "$mnt" 2> /dev/null; then fusermount -u "$mnt" 2> /dev/null || umount "$mnt" || true; fi
  [ -z "$device" ] || losetup -d "$device" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$mnt"
truncate -s 128M "$work/image"
device=$(losetup -f --show "$work/image" 2> /dev/null) || skip "no free loop device"
mkntfs -q -F -f "$device" > /dev/null 2>&1 || skip "mkntfs failed"
# POSIX permissions, so that the journal folder is the user's own and closed to others.
ntfs-3g -o permissions "$device" "$mnt" > /dev/null 2>&1 || skip "NTFS through ntfs-3g cannot be mounted here"
TMPDIR=$mnt "$here/journal_kill_test.sh" "$cli" "$trials" "$count"
