#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The include check passes on the tree and fails on a planted include that points up the stack.
# Usage: include_layers_test.sh SOURCE_ROOT
set -euo pipefail
root=$1
check=$root/scripts/check-includes.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$check" "$root" >/dev/null

plant() {  # plant FOLDER FILE LINE: a one-file tree whose file holds LINE must fail the check
  rm -rf "$work/tree" && mkdir -p "$(dirname "$work/tree/$1/$2")"
  printf '// A planted file.\n%s\n' "$3" >"$work/tree/$1/$2"
  if "$check" "$work/tree" >"$work/out" 2>&1; then
    echo "include_layers_test: the check passed a tree where $1/$2 holds: $3" >&2
    exit 1
  fi
  grep -q "$1/$2:2:" "$work/out" || { echo "include_layers_test: no report of $1/$2 line 2" >&2; cat "$work/out" >&2; exit 1; }
}
plant names basAll.cpp '#include "core/Session.h"'
plant names Zenkaku.h '#include "platform/Text.h"'
plant platform posix/Text_posix.cpp '#include "core/Options.h"'
plant core Session.cpp '#include "ui/frmMorvane.h"'
plant core Options.cpp '#include <QString>'
plant kit DriveList.cpp '#include "ui/mdiInDir.h"'
plant dialogs frmOption.cpp '#include "ui/frmMorvane.h"'
plant ui mdiInFile.cpp '#include "ui/mdiFile.h"'
plant ui PaneWindow.cpp '#include "ui/frmMorvane.h"'
plant core FileNames.cpp '#include "../ui/frmMorvane.h"'

# Includes that point down pass.
rm -rf "$work/tree" && mkdir -p "$work/tree/ui" "$work/tree/core"
printf '#include "dialogs/frmOption.h"\n#include "kit/DriveList.h"\n#include <QWidget>\n' >"$work/tree/ui/frmMorvane.cpp"
printf '#include "ui/mdiFile.h"\n#include "ui/PaneHost.h"\n' >"$work/tree/ui/mdiFile.cpp"
printf '#include "platform/Text.h"\n#include "Options.h"\n#include <string>\n' >"$work/tree/core/Session.cpp"
"$check" "$work/tree" >/dev/null
echo "include_layers_test: passed"
