#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence identifier on the first line (after a shebang) of every tracked source file that
# scripts/check-spdx.sh finds without it, in the comment syntax of the file's kind.
# Usage: scripts/add-spdx.sh [SOURCE_DIR]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
tag='SPDX-License-Identifier: GPL-3.0-or-later'
# The check fails while files lack the identifier: that is what this script is for.
{ "$root/scripts/check-spdx.sh" "$root" || true; } | sed -n 's/^no SPDX-License-Identifier on line [12]: //p' |
  while IFS= read -r file; do
    case "$file" in
      *.cpp | *.h | *.inc | *.h.in | *.rc.in) comment="// $tag" ;;
      *.1) comment=".\\\" $tag" ;;
      *) comment="# $tag" ;;
    esac
    path=$root/$file
    if [ "$(head -c 2 "$path" | tr -d '\0')" = '#!' ]; then
      { head -n 1 "$path"; printf '%s\n' "$comment"; tail -n +2 "$path"; } > "$path.spdx"
    else
      { printf '%s\n' "$comment"; cat "$path"; } > "$path.spdx"
    fi
    chmod --reference="$path" "$path.spdx"
    mv "$path.spdx" "$path"
    echo "added: $file"
  done
