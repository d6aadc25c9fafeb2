#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds a static Qt for 64-bit Windows from Debian's qtbase source package into a cache folder outside the tree.
# Usage: scripts/qt-windows.sh [--prefix | --check]
#   (no argument)  build the Qt unless the cache already holds one made by this script's recipe; prints its folder
#   --prefix       print the cache folder only
#   --check        exit 0 when the cache holds a Qt made by this recipe, 1 otherwise (builds nothing)
# MORVANE2_JOBS sets the build's parallel jobs (default: nproc).
#
# Static: morvane2.exe is then one file needing only Windows' own DLLs, so the package is that file and no Qt DLLs
# or plugin folders to keep in step with it. The host's Qt (same version) provides moc, rcc and uic.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The source package and the host Qt must be the same version: the host's tools generate code for this Qt.
source_package=qt6-base
debian_version=6.4.2+dfsg-10
qt_version=${debian_version%%+*}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/morvane2
prefix=$cache/qt-$qt_version-mingw
patches=$root/scripts/qt-patches

# Only Core, Gui, Widgets, Test and the windows and offscreen platforms (FreeType from Qt's own copy: the offscreen
# platform needs it). Debian's tarball has no wintab sources, so no tablet events; OpenGL off as input, or dynamic
# OpenGL stays on and the windows platform fails to build; Direct2D stays on, the DirectWrite font database needs it.
qt_options=(
  -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_sql_sqlite=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
  -DFEATURE_freetype=ON -DINPUT_freetype=qt -DINPUT_harfbuzz=qt -DINPUT_pcre=qt -DINPUT_libpng=qt
  -DFEATURE_system_zlib=OFF -DFEATURE_zstd=OFF -DFEATURE_direct2d=ON
)

# The recipe: the version, the options and the patches. A cache made by another recipe is built anew.
recipe() {
  { echo "$debian_version" "${qt_options[@]}"; cat "$patches"/*.patch; } | sha256sum | cut -d' ' -f1
}
stamp=$prefix/morvane2-recipe
cache_matches() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(recipe)" ] && [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]
}

case "${1:-}" in
  --prefix) echo "$prefix"; exit 0 ;;
  --check) cache_matches; exit $? ;;
  '') ;;
  *) echo "usage: scripts/qt-windows.sh [--prefix | --check]" >&2; exit 2 ;;
esac

if cache_matches; then
  echo "qt-windows: Qt $qt_version for Windows is built in $prefix"
  exit 0
fi

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ "$host_version" = "$debian_version" ] || {
  echo "qt-windows: the host's qt6-base-dev is '${host_version:-not installed}', this script builds $debian_version" >&2
  exit 1
}
for tool in apt-get dpkg-source x86_64-w64-mingw32-g++-posix cmake ninja perl; do
  command -v "$tool" >/dev/null || { echo "qt-windows: $tool not found (scripts/setup.sh installs it)" >&2; exit 1; }
done

jobs=${MORVANE2_JOBS:-$(nproc)}
work=$cache/qt-$qt_version-mingw-work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/download"

# A private apt configuration that knows only the deb-src entries of the system's Debian suites, with the same
# keyring: the system's sources and lists stay as they are. apt checks the signed Release file and the hash of
# every file it fetches against it.
sources=$work/apt/sources.list
: > "$sources"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  # deb822 stanzas: one deb-src line per suite of each stanza that names deb.
  awk -v out="$sources" '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && uris != "" && suites != "") {
        n = split(suites, s, " "); opt = (signed != "") ? " [signed-by=" signed "]" : ""
        for (i = 1; i <= n; i++) print "deb-src" opt " " uris " " s[i] " " comps >> out
      }
      types = uris = suites = comps = signed = ""
    }
    /^[ \t]*$/ { flush(); next }
    /^#/ { next }
    /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0 }
    /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0 }
    /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0 }
    /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0 }
    /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0 }
    END { flush() }
  ' "$file"
done
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[ \t]*deb[ \t]\+\(\(\[[^]]*\][ \t]\+\)\?\(http\|https\|file\)\)/deb-src \1/p' /etc/apt/sources.list >> "$sources"
fi
grep -q debian "$sources" || { echo "qt-windows: no Debian suite found in the apt sources" >&2; exit 1; }
cat > "$work/apt/apt.conf" <<EOF
Dir::Etc::sourcelist "$sources";
Dir::Etc::sourceparts "-";
Dir::State::Lists "$work/apt/lists";
Dir::Cache "$work/apt/cache";
APT::Sandbox::User "root";
EOF
[ "$(id -u)" -eq 0 ] || sed -i '/APT::Sandbox::User/d' "$work/apt/apt.conf"
export APT_CONFIG=$work/apt/apt.conf

echo "qt-windows: fetching the source of $source_package $debian_version"
apt-get -q update >"$work/apt-update.log" 2>&1 || { cat "$work/apt-update.log" >&2; exit 1; }
(cd "$work/download" && apt-get -q source --download-only "$source_package=$debian_version") \
  >"$work/apt-source.log" 2>&1 || { cat "$work/apt-source.log" >&2; exit 1; }
# dpkg-source checks every file's size and hashes against the .dsc (whose own hash apt checked) and applies
# Debian's patches.
dpkg-source --require-strong-checksums -x "$work/download/${source_package}_${debian_version}.dsc" "$work/src" \
  >"$work/dpkg-source.log" 2>&1 || { cat "$work/dpkg-source.log" >&2; exit 1; }
for patch in "$patches"/*.patch; do
  echo "qt-windows: applying $(basename "$patch")"
  patch -d "$work/src" -p1 --forward --quiet < "$patch"
done

echo "qt-windows: configuring (log: $work/configure.log)"
cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${qt_options[@]}" \
  >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
echo "qt-windows: building with $jobs jobs (log: $work/build.log)"
# The CPU time as well as the wall time: on a shared machine the wall time says little about a dedicated one.
TIMEFORMAT='%R %U %S'
build_status=0
{ time cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || build_status=$?; } 2>"$work/time"
[ "$build_status" -eq 0 ] || { tail -n 60 "$work/build.log" >&2; exit 1; }
read -r wall user system < "$work/time"
rm -rf "$prefix"
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 30 "$work/install.log" >&2; exit 1; }
recipe > "$stamp"
printf 'qt-windows: built Qt %s for Windows into %s: %.0f s wall with %s jobs, %.0f s CPU\n' \
  "$qt_version" "$prefix" "$wall" "$jobs" "$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')"
rm -rf "$work"
