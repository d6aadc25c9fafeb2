#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the folder of a minimal Debian 12 (debootstrap --variant=minbase) for installing the packages into,
# with the Debian packages named as arguments (and what they need) installed too, making it the first time into
# the user's cache; prints nothing where it cannot be made (not root, no debootstrap, no mirror). The folder is
# never changed afterwards: users copy it.
# Usage: scripts/debian-chroot.sh [PACKAGE...]
set -u
cache=${MORVANE2_CHROOT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/morvane2-chroot}
target=$cache/bookworm-minbase
include=()
if [ $# -gt 0 ]; then
  mapfile -t include < <(printf '%s\n' "$@" | sort -u)
  # One folder per set of packages.
  target=$target-$(printf '%s\n' "${include[@]}" | sha256sum | cut -c1-12)
fi
mirror=${MORVANE2_DEBIAN_MIRROR:-http://deb.debian.org/debian}

if [ -x "$target/usr/bin/dpkg" ]; then
  echo "$target"
  exit 0
fi
[ "$(id -u)" -eq 0 ] && command -v debootstrap > /dev/null 2>&1 || exit 0
mkdir -p "$cache" || exit 0
# One maker at a time; the others wait and take its result.
exec 9> "$cache/.lock"
flock 9
if [ ! -x "$target/usr/bin/dpkg" ]; then
  rm -rf "$target.part"
  options=(--variant=minbase)
  [ ${#include[@]} -eq 0 ] || options+=("--include=$(IFS=,; echo "${include[*]}")")
  if debootstrap "${options[@]}" bookworm "$target.part" "$mirror" > "$cache/debootstrap.log" 2>&1; then
    mv "$target.part" "$target"
  else
    rm -rf "$target.part"
    exit 0
  fi
fi
echo "$target"
