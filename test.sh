#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

# ./test.sh --sanitize [BUILD_DIR]: the whole native suite under AddressSanitizer and UndefinedBehaviorSanitizer.
if [ "${1:-}" = --sanitize ]; then
  exec scripts/sanitize.sh "${2:-$root/build/asan}"
fi
# ./test.sh --windows-gui: first build Qt for Windows into the cache (once; about 37 minutes on two cores), so
# that the Windows part below also tests morvane2.exe. Without it the Windows window tests run only when that Qt
# is already built.
windows_gui=0
if [ "${1:-}" = --windows-gui ]; then
  windows_gui=1
elif [ -n "${1:-}" ]; then
  echo "usage: ./test.sh [--windows-gui | --sanitize [BUILD_DIR]]" >&2
  exit 2
fi

scripts/setup.sh "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
# Each fuzz target for a few seconds from its committed corpus: crashes, hangs, leaks and broken invariants.
scripts/fuzz.sh --brief
# The same core, platform layer and CLI cross-built for Windows and tested under Wine, with the windowed program
# when Qt for Windows is built.
if [ "$windows_gui" = 1 ]; then
  scripts/qt-windows.sh
fi
scripts/test-windows.sh "$root/build/mingw"
