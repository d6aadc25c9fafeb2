#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

# ./test.sh --sanitize [BUILD_DIR]: the whole native suite under AddressSanitizer and UndefinedBehaviorSanitizer.
if [ "${1:-}" = --sanitize ]; then
  exec scripts/sanitize.sh "${2:-$root/build/asan}"
fi

scripts/setup.sh "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
# Each fuzz target for a few seconds from its committed corpus: crashes, hangs, leaks and broken invariants.
scripts/fuzz.sh --brief
# The same core, platform layer and CLI cross-built for Windows and tested under Wine.
scripts/test-windows.sh "$root/build/mingw"
