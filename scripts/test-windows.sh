#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds names, platform, core, the CLI and their tests for Windows with mingw-w64 and runs them under Wine;
# also the windowed program, its window tests and the ZIP package when Qt for Windows is built
# (scripts/qt-windows.sh, which this script does not start: about 37 minutes on two cores).
# Usage: scripts/test-windows.sh [BUILD_DIR] [CTEST_ARG...]   (BUILD_DIR defaults to build/mingw)
# The Wine prefixes and the Japanese locale live in BUILD_DIR, so a second run reuses them.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/mingw}
shift || true
mkdir -p "$build"
build=$(cd "$build" && pwd)

# Debian installs the wine64 launcher in Wine's own library folder, not on PATH.
find_tool() {
  local name=$1 candidate
  for candidate in "/usr/lib/wine/$name" "$(command -v "$name" 2>/dev/null || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  done
  candidate=$(dpkg -L wine64 2>/dev/null | grep "/$name\$" | head -n 1 || true)
  [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  return 1
}
wine64=$(find_tool wine64) || { echo "test-windows: wine64 not found (scripts/setup.sh installs it)" >&2; exit 1; }
wineserver=$(find_tool wineserver64 || find_tool wineserver) ||
  { echo "test-windows: wineserver not found (scripts/setup.sh installs it)" >&2; exit 1; }
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "test-windows: x86_64-w64-mingw32-g++-posix not found (scripts/setup.sh installs it)" >&2; exit 1; }

if "$root/scripts/qt-windows.sh" --check; then
  qt_args=(-DMORVANE2_QT_WINDOWS="$("$root/scripts/qt-windows.sh" --prefix)" -DMORVANE2_GUI=ON)
else
  qt_args=(-DMORVANE2_QT_WINDOWS= -DMORVANE2_GUI=OFF)
  echo "test-windows: Qt for Windows is not built, so morvane2.exe and its window tests are left out" \
    "(scripts/qt-windows.sh or ./test.sh --windows-gui builds it)"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$wine64" "${qt_args[@]}" >/dev/null
# Keep going past a target that does not build, so that every test that did build still runs; the failure
# is reported at the end.
build_status=0
cmake --build "$build" --parallel "$(nproc)" -- -k 0 || build_status=$?

# Japanese names need Wine's code page 932, which it takes from a Japanese locale.
locales=$build/locale
if [ ! -f "$locales/ja_JP.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$locales"
  localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
  [ -f "$locales/ja_JP.UTF-8/LC_CTYPE" ] || { echo "test-windows: localedef could not build ja_JP.UTF-8" >&2; exit 1; }
fi
# Wine's settings go to the Wine commands and ctest only (this shell has no such locale of its own).
prefix=$build/wineprefix
wine_env=(env -u DISPLAY -u WAYLAND_DISPLAY LOCPATH="$locales" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
  WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=")

# The server runs outside ctest's process tree, so that each test finds it instead of waiting on its pipe; the
# prefix is made once (about 10 s) and reused, wineboot then only starts Wine's services.
mkdir -p "$prefix"
trap '"${wine_env[@]}" "$wineserver" -k >/dev/null 2>&1 || true' EXIT
# The server puts itself in the background once its socket is ready.
"${wine_env[@]}" setsid "$wineserver" -p </dev/null >/dev/null 2>&1 || true
[ -d "$prefix/drive_c/windows" ] || echo "test-windows: creating the Wine prefix in $prefix"
"${wine_env[@]}" "$wine64" wineboot -i </dev/null >/dev/null 2>&1 || true
[ -d "$prefix/drive_c/windows/system32" ] || { echo "test-windows: the Wine prefix could not be made" >&2; exit 1; }

test_status=0
"${wine_env[@]}" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" || test_status=$?
if [ "$build_status" -ne 0 ]; then
  echo "test-windows: the Windows build failed (see above)" >&2
  exit "$build_status"
fi
exit "$test_status"
