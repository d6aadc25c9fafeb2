#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on an include that points up the stack: app, ui, dialogs, kit, core, then platform and names.
# Usage: scripts/check-includes.sh [SOURCE_ROOT]   (prints each forbidden include; exit 1 when there is one)
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# What each folder may include of the project besides itself. names is pure text code, platform may use names,
# core is standard C++ on both, and each Qt layer sees only the layers below it.
declare -A allowed=(
  [names]=""
  [platform]="names"
  [core]="platform names"
  [kit]="core platform names"
  [dialogs]="kit core platform names"
  [ui]="dialogs kit core platform names"
  [app]="ui dialogs kit core platform names"
)
# Folders that are standard C++ only: no toolkit header may appear there.
no_toolkit="names platform core"
# The project's top folders that an include can name.
project_folders="names platform core kit dialogs ui app tests bench fuzz"

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]+)[">]'
status=0
fail() {
  echo "check-includes: $1" >&2
  status=1
}

for folder in "${!allowed[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r -d '' file; do
    line_no=0
    while IFS= read -r line; do
      line_no=$((line_no + 1))
      case "$line" in
        *'#'*include*) ;;
        *) continue ;;
      esac
      [[ $line =~ $include_re ]] || continue
      kind=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
      if [ "$kind" = "<" ]; then
        case " $no_toolkit " in
          *" $folder "*)
            case "$target" in
              Q* | qt*/*) fail "$file:$line_no: $folder is standard C++ only, but includes <$target>" ;;
            esac
            ;;
        esac
        continue
      fi
      # A path that climbs out of the file's folder is taken against the source root.
      if [[ $target == ../* || $target == */../* ]]; then
        fail "$file:$line_no: includes \"$target\" by a relative path out of its folder"
        continue
      fi
      # A bare name is a file of the same folder.
      [[ $target == */* ]] || continue
      top=${target%%/*}
      case " $project_folders " in
        *" $top "*) ;;
        *) continue ;;
      esac
      if [ "$top" = "$folder" ]; then
        # The panes reach the frame and each other only through PaneHost.
        case "$file" in
          ui/mdi* | ui/PaneWindow*)
            case "$target" in
              ui/frmMorvane* | ui/mdi*)
                [ "${target%.h}" = "${file%.*}" ] ||
                  fail "$file:$line_no: a pane includes \"$target\" (the panes use ui/PaneHost.h)"
                ;;
            esac
            ;;
        esac
        continue
      fi
      case " ${allowed[$folder]} " in
        *" $top "*) ;;
        *) fail "$file:$line_no: $folder may not include \"$target\" (allowed: ${allowed[$folder]:-only itself})" ;;
      esac
    done <"$file"
  done < <(find "$folder" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0)
done

[ "$status" -eq 0 ] && echo "check-includes: every include points down the stack"
exit "$status"
