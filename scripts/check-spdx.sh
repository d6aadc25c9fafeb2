#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on a tracked source file whose first line (the second after a shebang) names no SPDX licence identifier.
# Usage: scripts/check-spdx.sh [SOURCE_DIR]   (exit 77: no git checkout there, so the tracked files are unknown)
set -u
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
command -v git > /dev/null 2>&1 && git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1 || {
  echo "SKIP: $root is no git checkout, so the tracked files are unknown"
  exit 77
}

# Code, build files, scripts and manual pages; any other file that starts with a shebang is a script too.
is_source() {
  case "$1" in
    *.cpp | *.h | *.inc | *.h.in | *.rc.in | *.cmake | */CMakeLists.txt | CMakeLists.txt | *.sh | *.py | *.bash | *.1)
      return 0 ;;
  esac
  [ "$(head -c 2 "$root/$1" 2> /dev/null | tr -d '\0')" = '#!' ]
}

missing=0
while IFS= read -r -d '' file; do
  [ -f "$root/$file" ] || continue
  is_source "$file" || continue
  line=1
  [ "$(head -c 2 "$root/$file" | tr -d '\0')" = '#!' ] && line=2
  if ! sed -n "${line}p" "$root/$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later'; then
    echo "no SPDX-License-Identifier on line $line: $file"
    missing=$((missing + 1))
  fi
done < <(git -C "$root" ls-files -z)
[ $missing -eq 0 ] || { echo "$missing file(s) without the licence identifier"; exit 1; }
echo "every tracked source file names its licence"
