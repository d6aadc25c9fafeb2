#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2.exe under Wine on a real X server (Xvfb with a window manager): the main window "Morvane2 for Win32"
# with its five panes, three command-line files renamed by a mouse click on "大文字" and checked on disk, the font
# dialog (Fon(t)), Exit, the settings in the registry, the window's place restored by a second start, and the
# silent run renaming without a window. Screenshots go to OUTPUT_DIR.
# Usage: wine_window_test.sh WINE64 PROGRAM_EXE PROBE_EXE OUTPUT_DIR   (exit 77: skipped, no xvfb-run)
# The test has a Wine prefix of its own (OUTPUT_DIR/wineprefix-window), whose desktop is this X server.
set -euo pipefail

wine64=$1
program=$2
probe=$3
outdir=$4

if [ "${MORVANE2_INSIDE_XVFB:-}" != 1 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed (Debian package xvfb); the real-window test needs an X server."
    exit 77
  fi
  for tool in xdotool import openbox; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/packages.txt lists it)"; exit 1; }
  done
  MORVANE2_INSIDE_XVFB=1 exec xvfb-run -a -n $((1100 + $$ % 200)) -s "-screen 0 1280x1024x24" "$0" "$@"
fi

wineserver=$(dirname "$wine64")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$outdir/wineprefix-window WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
pid=""
wm=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  "$wineserver" -k >/dev/null 2>&1 || true
  if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# Polls until the command succeeds, for up to twenty seconds (Wine starts a program in one to three).
wait_for() {
  for _ in $(seq 1 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  return 1
}
# Windows spelling of a path on this machine (Wine's drive Z: is the root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
wait_for xprop -root _NET_SUPPORTING_WM_CHECK || fail "the window manager did not start"

# The prefix is made once (about 10 s); its desktop must be this X server, so it is not the one the other
# tests share. The IPA fonts stand in for the Japanese Windows fonts, under the names the program asks for.
mkdir -p "$WINEPREFIX"
"$wine64" wineboot -i </dev/null >/dev/null 2>&1 || true
fonts=$WINEPREFIX/drive_c/windows/Fonts
[ -d "$fonts" ] || fail "the Wine prefix could not be made in $WINEPREFIX"
for font in /usr/share/fonts/opentype/ipafont-mincho/ipam.ttf /usr/share/fonts/opentype/ipafont-mincho/ipamp.ttf \
            /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf; do
  [ -f "$font" ] || fail "$font is missing (fonts-ipafont-mincho, fonts-ipafont-gothic)"
  ln -sf "$font" "$fonts/$(basename "$font")"
done
replacements='HKCU\Software\Wine\Fonts\Replacements'
for pair in "ＭＳ 明朝=IPAMincho" "ＭＳ Ｐ明朝=IPAPMincho" "ＭＳ ゴシック=IPAGothic" "ＭＳ Ｐゴシック=IPAPGothic" \
            "MS Mincho=IPAMincho" "MS Gothic=IPAGothic" "MS UI Gothic=IPAPGothic"; do
  "$wine64" reg add "$replacements" /v "${pair%%=*}" /d "${pair#*=}" /f >/dev/null 2>&1 ||
    fail "could not map the font ${pair%%=*}"
done
key="HKCU\\Software\\Pelkora's Soft\\Morvane2"
"$wine64" reg delete "HKCU\\Software\\Pelkora's Soft" /f >/dev/null 2>&1 || true

caption="Morvane2 for Win32"
probe() { "$wine64" "$probe" "$@" 2>/dev/null | tr -d '\r'; }
main_rect() { probe rect "$caption"; }
has_main_window() { [ -n "$(main_rect)" ]; }
x_window() { xdotool search --onlyvisible --name "^$caption\$" | head -n 1; }

# Starts morvane2.exe with native child windows (so the probe sees the panes and buttons) and the given files.
start_program() {
  local args=() file
  for file in "$@"; do args+=("$(windows_path "$file")"); done
  WINEQT_USE_NATIVE_WINDOWS=1 "$wine64" "$program" "${args[@]}" > "$work/program.log" 2>&1 &
  pid=$!
  wait_for has_main_window || fail "no window captioned \"$caption\" appeared"
  sleep 1
}
# Exit through the menu by keyboard (Alt+X) and wait for a clean end of the program.
exit_program() {
  xdotool windowactivate --sync "$(x_window)" 2>/dev/null || xdotool windowfocus --sync "$(x_window)"
  xdotool key --clearmodifiers alt+x
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit (Alt+X)"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "the program ended with status $status"
}
registry() { "$wine64" reg query "$key" 2>/dev/null | tr -d '\r'; }
# The value of one setting as reg query shows it ("    Main_Left    REG_SZ    1000").
setting() { registry | awk -v name="$1" '$1 == name { print $3 }'; }

mkdir -p "$work/files"
for name in alpha beta gamma; do printf 'content of %s\n' "$name" > "$work/files/$name.txt"; done

# 1. The main window with the five panes inside it, moved by the window manager to a place of our choosing.
start_program "$work/files/alpha.txt" "$work/files/beta.txt" "$work/files/gamma.txt"
texts=$(probe texts "$caption")
for pane in "変更ファイル格納フォルダ" "変更ファイル名" "変更対象ファイル" "実行履歴" "変更正常ファイル名"; do
  count=$(grep -cx "$pane" <<< "$texts" || true)
  [ "$count" = 1 ] || fail "pane \"$pane\" found $count times inside the main window; inside: $(tr '\n' '|' <<< "$texts")"
done
xdotool windowmove --sync "$(x_window)" 160 120 >/dev/null 2>&1 || xdotool windowmove "$(x_window)" 160 120
sleep 1
placed=$(main_rect)
import -window root "$outdir/wine_window_before.png" || fail "no screenshot"

# 2. A mouse click on 大文字: the three files renamed on disk, their contents kept.
read -r left top right bottom < <(probe rect "$caption" "大文字") || fail "no button \"大文字\" in the main window"
xdotool mousemove $(( (left + right) / 2 )) $(( (top + bottom) / 2 )) click 1
renamed() { [ "$(cd "$work/files" && ls | tr '\n' ' ')" = "ALPHA.TXT BETA.TXT GAMMA.TXT " ]; }
wait_for renamed || fail "the three files were not renamed: $(cd "$work/files" && ls | tr '\n' ' ')"
for name in alpha beta gamma; do
  upper=$(tr '[:lower:]' '[:upper:]' <<< "$name")
  [ "$(cat "$work/files/$upper.TXT")" = "content of $name" ] || fail "$upper.TXT lost its content"
done
sleep 1
import -window root "$outdir/wine_window.png" || fail "no screenshot"
echo "screenshot: $outdir/wine_window.png"

# 3. Fon(t) opens Qt's font dialog over Wine's fonts (a family without styles once crashed it); Escape closes it.
xdotool windowactivate --sync "$(x_window)" 2>/dev/null || true
xdotool key --clearmodifiers alt+t
font_dialog() { [ "$(xdotool search --onlyvisible --name . 2>/dev/null | while read -r w; do
  xdotool getwindowname "$w"; done | grep -cvx -e "$caption" -e '')" -gt 0 ]; }
wait_for font_dialog || fail "Fon(t) opened no dialog"
kill -0 "$pid" 2>/dev/null || fail "the program ended when the font dialog opened"
sleep 1
import -window root "$outdir/wine_font_dialog.png" || fail "no screenshot"
xdotool key Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended when the font dialog closed"
exit_program

# 4. The settings in the registry, written at the end.
[ "$(setting Version)" = "1.02" ] || fail "Version=1.02 missing under $key: $(registry)"
main_left=$(setting Main_Left)
[ -n "$main_left" ] || fail "Main_Left missing under $key: $(registry)"

# 5. A second start puts the window where the first one ended.
start_program
again=$(main_rect)
[ "$again" = "$placed" ] || fail "the window came back at $again, it was left at $placed (Main_Left=$main_left)"
exit_program

# 6. The silent run: Auto on and 小文字 as its conversion rename the files without a window.
"$wine64" reg add "$key" /v Auto /d True /f >/dev/null
"$wine64" reg add "$key" /v AutoExe /d 2 /f >/dev/null
"$wine64" "$program" "$(windows_path "$work/files/ALPHA.TXT")" "$(windows_path "$work/files/BETA.TXT")" \
  > "$work/program.log" 2>&1 &
pid=$!
shown=0
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  [ -n "$(main_rect)" ] && shown=1
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the silent run did not end"
wait "$pid" || fail "the silent run ended with status $?"
pid=""
[ "$shown" = 0 ] || fail "the silent run showed the main window"
[ "$(cd "$work/files" && ls | tr '\n' ' ')" = "GAMMA.TXT alpha.txt beta.txt " ] ||
  fail "the silent run left: $(cd "$work/files" && ls | tr '\n' ' ')"
[ "$(cat "$work/files/alpha.txt")" = "content of alpha" ] || fail "alpha.txt lost its content"
echo "PASS: main window with five panes under Wine, 大文字 by the mouse, Fon(t), Exit, the registry, the place" \
  "restored, the silent run"
