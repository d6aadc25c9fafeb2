#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The kill trials of journal_kill_test.sh on an image mounted through FUSE on a loop device, as a disk is:
#   exfat  exFAT through exfat-fuse, as a USB stick: the folder ignores letter case, so every case-only change
#          takes the temporary-name hop of the shipped program.
#   ntfs   NTFS through ntfs-3g, which has no RENAME_NOREPLACE: every rename links the new name and unlinks the
#          old one, and a kill in between leaves a file under both names until the next start removes one (the
#          trials check that no file keeps two).
# Usage: journal_kill_mounted.sh exfat|ntfs CLI [TRIALS] [FILES] [WINDOW_PROGRAM]   (exit 77, with one line why,
# where it cannot mount). KILL_JOBS and KILL_SILENT go through to journal_kill_test.sh: the parallel CLI, or the
# window program's silent run.
set -euo pipefail
kind=$1
cli=$2
trials=${3:-4}
count=${4:-300}
window=${5:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "a loop device needs root"
case $kind in
  exfat)
    command -v mkfs.exfat > /dev/null || skip "no mkfs.exfat (exfatprogs)"
    command -v mount.exfat-fuse > /dev/null || skip "no mount.exfat-fuse (exfat-fuse)"
    size=256M
    ;;
  ntfs)
    command -v mkntfs > /dev/null || skip "no mkntfs (ntfs-3g)"
    command -v ntfs-3g > /dev/null || skip "no ntfs-3g"
    size=128M
    ;;
  *)
    echo "journal_kill_mounted: no such kind of image: $kind" >&2
    exit 2
    ;;
esac
[ -c /dev/fuse ] || skip "no /dev/fuse"
work=$(mktemp -d "${TMPDIR:-/tmp}/m2$kind.XXXXXX")
mnt=$work/disk
device=
cleanup() {
  if mountpoint -q "$mnt" 2> /dev/null; then fusermount -u "$mnt" 2> /dev/null || umount "$mnt" || true; fi
  [ -z "$device" ] || losetup -d "$device" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir "$mnt"
truncate -s "$size" "$work/image"
[ "$kind" != exfat ] || mkfs.exfat "$work/image" > /dev/null
device=$(losetup -f --show "$work/image" 2> /dev/null) || skip "no free loop device"
if [ "$kind" = exfat ]; then
  mount.exfat-fuse -o umask=022 "$device" "$mnt" > /dev/null 2>&1 || skip "exFAT through FUSE cannot be mounted here"
else
  mkntfs -q -F -f "$device" > /dev/null 2>&1 || skip "mkntfs failed"
  # POSIX permissions, so that the journal folder is the user's own and closed to others.
  ntfs-3g -o permissions "$device" "$mnt" > /dev/null 2>&1 || skip "NTFS through ntfs-3g cannot be mounted here"
fi
# The files and the journals on the image; a folder no one else may write, as the journal folder must be.
TMPDIR=$mnt "$here/journal_kill_test.sh" "$cli" "$trials" "$count" ${window:+"$window"}
