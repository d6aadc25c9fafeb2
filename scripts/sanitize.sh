#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole native tree in Debug with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer and
# runs every test; the first sanitizer report fails the test that raised it.
# Usage: scripts/sanitize.sh [BUILD_DIR] [CTEST_ARG...]   (BUILD_DIR defaults to build/asan)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/asan}
shift || true

"$root/scripts/setup.sh" "$build" -DMORVANE2_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@"
