#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check-spdx.sh on a small repository of its own: each kind of file with and without the identifier.
# Usage: spdx_check_test.sh SOURCE_DIR   (exit 77 where git is missing)
set -u
check=$1/scripts/check-spdx.sh
command -v git > /dev/null 2>&1 || { echo "SKIP: git is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Case: file name, content (printf format), whether the check must pass.
run_case() {
  local name=$1 content=$2 expected=$3 repo=$work/repo-$RANDOM
  mkdir -p "$repo/$(dirname "$name")"
  git -C "$repo" init -q
  printf "$content" > "$repo/$name"
  git -C "$repo" add -A
  "$check" "$repo" > "$work/out" 2>&1
  local status=$?
  if [ "$expected" = pass ] && [ $status -ne 0 ] || [ "$expected" = fail ] && [ $status -ne 1 ]; then
    echo "FAIL: $name ($expected expected, exit $status): $(cat "$work/out")"
    failures=$((failures + 1))
  fi
}
run_case core/a.cpp '// SPDX-License-Identifier: GPL-3.0-or-later\n// A file.\n' pass
run_case core/a.cpp '// A file.\n// SPDX-License-Identifier: GPL-3.0-or-later\n' fail
run_case core/b.h '// A header.\n' fail
run_case CMakeLists.txt '# SPDX-License-Identifier: GPL-3.0-or-later\nproject(x)\n' pass
run_case cmake/x.cmake 'set(x 1)\n' fail
run_case scripts/x.sh '#!/bin/sh\n# SPDX-License-Identifier: GPL-3.0-or-later\n' pass
run_case scripts/x.sh '#!/bin/sh\necho\n# SPDX-License-Identifier: GPL-3.0-or-later\n' fail
run_case scripts/run '#!/bin/sh\necho\n' fail
run_case man/x.1 '.\\" SPDX-License-Identifier: GPL-3.0-or-later\n.TH X 1\n' pass
run_case docs/a.png 'not a source file\n' pass
run_case core/c.cpp '// SPDX-License-Identifier: MIT\n' fail
[ $failures -eq 0 ] || exit 1
echo "check-spdx.sh tells every case"
