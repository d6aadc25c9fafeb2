#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; exits non-zero on any failure.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"

scripts/setup.sh "$root/build"
ctest --test-dir "$root/build" --output-on-failure --parallel "$(nproc)"
# The same core, platform layer and CLI cross-built for Windows and tested under Wine.
scripts/test-windows.sh "$root/build/mingw"
