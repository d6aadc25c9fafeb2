#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows ZIP package (cpack -G ZIP): its files, no DLL beyond Windows' own, and, unpacked into a fresh Wine
# prefix on a real X server, morvane2-cli.exe --version and morvane2.exe opening its main window.
# Usage: wine_package_test.sh WINE64 BUILD_DIR VERSION CPACK OBJDUMP   (exit 77: skipped, no xvfb-run)
set -euo pipefail

wine64=$1
build=$2
version=$3
cpack=$4
objdump=$5

if [ "${MORVANE2_INSIDE_XVFB:-}" != 1 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed (Debian package xvfb); starting the packaged program needs an X server."
    exit 77
  fi
  MORVANE2_INSIDE_XVFB=1 exec xvfb-run -a -n $((900 + $$ % 200)) -s "-screen 0 1024x768x24" "$0" "$@"
fi

work=$(mktemp -d)
wineserver=$(dirname "$wine64")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$work/wineprefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  "$wineserver" -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

"$cpack" --config "$build/CPackConfig.cmake" -G ZIP -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G ZIP failed"; }
zip=$work/package/morvane2-$version-win64.zip
[ -f "$zip" ] || fail "no $zip; cpack made: $(ls "$work/package")"
mkdir -p "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip") || fail "the ZIP could not be unpacked"
top=$work/unpacked/morvane2-$version-win64
for file in morvane2.exe morvane2-cli.exe qt.conf translations/qtbase_ja.qm help/index.html README-ja.txt; do
  [ -f "$top/$file" ] || fail "$file missing from the package: $(cd "$top" && find . -type f | sort | tr '\n' ' ')"
done
grep -qx 'Translations=translations' <(tr -d '\r' < "$top/qt.conf") || fail "qt.conf names no translations folder"
# The licences: ours, Qt's, the notices of the code Qt linked in, and where the source is.
for file in COPYING SOURCE.txt THIRD-PARTY.txt licenses/Qt/LGPL-3.txt licenses/Qt/GPL-3.txt licenses/Qt/GPL-2.txt \
  licenses/Qt/copyright.txt; do
  [ -s "$top/$file" ] || fail "$file missing from the package"
done
grep -q 'GNU GENERAL PUBLIC LICENSE' "$top/COPYING" || fail "COPYING holds no GPL"
for part in FreeType HarfBuzz libpng PCRE2 zlib double-conversion md4c; do
  grep -q "^- $part" "$top/THIRD-PARTY.txt" || fail "THIRD-PARTY.txt does not name $part"
done
for term in FTL libpng Zlib; do
  grep -q "^License: $term" "$top/licenses/Qt/copyright.txt" || fail "licenses/Qt/copyright.txt lacks the $term licence"
done
grep -q 'qt6-base' "$top/SOURCE.txt" && grep -q 'scripts/qt-windows.sh' "$top/SOURCE.txt" &&
  grep -q 'CPackSourceConfig.cmake' "$top/SOURCE.txt" || fail "SOURCE.txt does not say where the source is"
# The resources Explorer and the loader read: a version in both programs (type 16), the manifest (type 24) in
# the window's, with its supported Windows, DPI awareness and long paths.
resource_types() {
  "$objdump" -p "$1" | sed -n '/The .rsrc Resource Directory/,$p' | sed -n 's/^0[0-9a-f]*   Entry: ID: 0x0*\([0-9a-f]*\),.*/\1/p' |
    head -n 8 | tr '\n' ' '
}
for exe in morvane2.exe morvane2-cli.exe; do
  grep -qw 10 <<< "$(resource_types "$top/$exe")" || fail "$exe has no version resource: $(resource_types "$top/$exe")"
  # The texts first, then the search: a search that stops at its first match would end strings with SIGPIPE.
  texts=$(strings -el "$top/$exe")
  grep -qx "$version" <<< "$texts" || fail "$exe's version resource does not say $version"
  grep -q 'GPL-3.0-or-later' <<< "$texts" || fail "$exe's version resource names no licence"
done
grep -qw 18 <<< "$(resource_types "$top/morvane2.exe")" || fail "morvane2.exe has no manifest resource"
manifest=$(strings "$top/morvane2.exe" | sed -n '/<assembly /,/<\/assembly>/p')
for term in supportedOS PerMonitorV2 longPathAware; do
  grep -q "$term" <<< "$manifest" || fail "morvane2.exe's manifest lacks $term"
done
grep -q 'HKEY_CURRENT_USER\\Software\\Pelkora'"'"'s Soft\\Morvane2' "$top/README-ja.txt" ||
  fail "README-ja.txt does not say where the settings live"
# Static: only the DLLs of Windows itself.
for exe in morvane2.exe morvane2-cli.exe; do
  while read -r dll; do
    case "${dll,,}" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|shell32.dll|ole32.dll|oleaut32.dll|comdlg32.dll|imm32.dll|\
      winmm.dll|ws2_32.dll|uxtheme.dll|dwmapi.dll|shlwapi.dll|version.dll|netapi32.dll|userenv.dll|uuid.dll|\
      setupapi.dll|d3d9.dll|d3d11.dll|dxgi.dll|d2d1.dll|dwrite.dll|msvcrt.dll|wtsapi32.dll|winspool.drv|\
      authz.dll|mpr.dll|comctl32.dll|shcore.dll|api-ms-win-*) ;;
      *) fail "$exe needs $dll, which Windows does not bring" ;;
    esac
  done < <("$objdump" -p "$top/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
done

mkdir -p "$WINEPREFIX"
"$wine64" wineboot -i </dev/null >/dev/null 2>&1 || true
[ -d "$WINEPREFIX/drive_c/windows" ] || fail "the fresh Wine prefix could not be made"
cp -r "$top" "$WINEPREFIX/drive_c/Morvane2"

cli_version=$("$wine64" 'C:\Morvane2\morvane2-cli.exe' --version 2>&1 | tr -d '\r') ||
  fail "morvane2-cli.exe --version failed: $cli_version"
grep -q "$version" <<< "$cli_version" || fail "morvane2-cli.exe --version printed: $cli_version"

"$wine64" 'C:\Morvane2\morvane2.exe' >"$work/program.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  [ -n "$(xdotool search --onlyvisible --name '^Morvane2 for Win32$' 2>/dev/null)" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "the packaged morvane2.exe ended at once"; }
  sleep 0.2
done
[ -n "$(xdotool search --onlyvisible --name '^Morvane2 for Win32$' 2>/dev/null)" ] ||
  fail "the packaged morvane2.exe showed no window captioned \"Morvane2 for Win32\""
echo "PASS: the ZIP holds $(cd "$top" && find . -type f | wc -l) files, needs no DLL of its own;" \
  "morvane2-cli.exe --version and morvane2.exe started from it in a fresh Wine prefix"
