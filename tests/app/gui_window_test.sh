#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2 on a real X server (Xvfb): the main window "Morvane2 for Win32" with its five panes, a screenshot,
# Exit through the menu by keyboard, and the settings file written at shutdown; then three files from the command
# line renamed by a click on "大文字", checked on disk and in the lists the program leaves behind; then the preview
# of "大文字" with the pointer on it (a screenshot) and the same conversion pressed by Ctrl+1; and that run taken
# back through the (L)og menu's "元に戻す"; a whole run and its undo from the keyboard (Tab to 大文字, Space, Ctrl+Z,
# Enter); and a window too large for the screen at QT_SCALE_FACTOR=2, shown fitted.
# Usage: gui_window_test.sh PROGRAM OUTPUT_DIR   (exit 77: skipped, xvfb-run is not installed)
set -euo pipefail

program=$1
outdir=$2

if [ "${MORVANE2_INSIDE_XVFB:-}" != 1 ]; then
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is not installed (Debian package xvfb); the real-window test needs an X server."
    exit 77
  fi
  for tool in xdotool xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is missing (scripts/packages.txt lists it)"; exit 1; }
  done
  MORVANE2_INSIDE_XVFB=1 exec xvfb-run -a -n $((700 + $$ % 200)) -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work=$(mktemp -d)
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  [ -f "$work/program.log" ] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# Polls until the command succeeds, for up to thirty seconds (a loaded machine starts a program slowly).
wait_for() {
  for _ in $(seq 1 300); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  return 1
}

main_window() { xdotool search --onlyvisible --name '^Morvane2 for Win32$' | head -n 1; }
has_main_window() { [ -n "$(main_window)" ]; }

mkdir -p "$work/files" "$work/config"
printf 'content\n' > "$work/files/readme.txt"
export XDG_CONFIG_HOME=$work/config
# The runs' journals, for the undo of step 5; never the user's own.
export XDG_STATE_HOME=$work/state
settings="$XDG_CONFIG_HOME/Pelkora's Soft/settings.ini"

# 1. The panes, each a native window named after its caption.
QT_USE_NATIVE_WINDOWS=1 "$program" > "$work/program.log" 2>&1 &
pid=$!
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
window=$(main_window)
sleep 0.5
tree=$(xwininfo -children -tree -id "$window")
for caption in "変更ファイル格納フォルダ" "変更ファイル名" "変更対象ファイル" "実行履歴" "変更正常ファイル名"; do
  count=$(grep -c "\"$caption\"" <<< "$tree" || true)
  [ "$count" = 1 ] || fail "pane \"$caption\" found $count times inside the main window"
done
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
rm -rf "$XDG_CONFIG_HOME"/*

# Exit through the menu by keyboard (Alt+X) and wait for a clean end of the program started as $pid.
exit_by_keyboard() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+x
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end after Exit (Alt+X)"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [ "$status" = 0 ] || fail "the program ended with status $status"
}

# 2. The window as a user sees it, with a file on the command line; then Exit by keyboard.
"$program" "$work/files/readme.txt" > "$work/program.log" 2>&1 &
pid=$!
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
window=$(main_window)
sleep 1
import -window root "$outdir/gui_window.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_window.png"
exit_by_keyboard

[ -f "$settings" ] || fail "no settings file at $settings"
grep -q '^Main_Left=1000$' "$settings" || fail "Main_Left=1000 missing from $settings"
grep -q '^Version=1.02$' "$settings" || fail "Version=1.02 missing from $settings"
grep -q '^About_Left=' "$settings" || fail "About_Left missing from $settings"
[ -f "$work/files/readme.txt" ] || fail "the command-line file was touched"

# 3. Three files on the command line, a click on "大文字": renamed on disk, the target list empty, the renamed
#    files listed. The button, in a native window of its own, carries its caption as its name.
rm -rf "$XDG_CONFIG_HOME"/* "$work/files"
mkdir -p "$work/files"
for name in alpha beta gamma; do printf 'content of %s\n' "$name" > "$work/files/$name.txt"; done
dump=$work/lists.txt
QT_USE_NATIVE_WINDOWS=1 MORVANE2_TEST_DUMP=$dump "$program" "$work/files/alpha.txt" "$work/files/beta.txt" \
  "$work/files/gamma.txt" > "$work/program.log" 2>&1 &
pid=$!
upper_button() { xdotool search --onlyvisible --name '^大文字$' | head -n 1; }
has_upper_button() { [ -n "$(upper_button)" ]; }
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
wait_for has_upper_button || fail "no button captioned \"大文字\" in the window tree"
window=$(main_window)
sleep 0.5
import -window root "$outdir/gui_panes_before.png" || fail "no screenshot"
xdotool mousemove --window "$(upper_button)" 20 12 click 1
renamed() { [ "$(cd "$work/files" && ls | tr '\n' ' ')" = "ALPHA.TXT BETA.TXT GAMMA.TXT " ]; }
wait_for renamed || fail "the three files were not renamed: $(cd "$work/files" && ls | tr '\n' ' ')"
for name in alpha beta gamma; do
  upper=$(tr '[:lower:]' '[:upper:]' <<< "$name")
  [ "$(cat "$work/files/$upper.TXT")" = "content of $name" ] || fail "$upper.TXT lost its content"
done
sleep 0.5
import -window root "$outdir/gui_panes.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_panes.png"
exit_by_keyboard
[ -f "$dump" ] || fail "the program left no lists in $dump"
expected=$(printf '[targets]\n[renamed]\n%s\n%s\n%s' "$work/files/ALPHA.TXT" "$work/files/BETA.TXT" "$work/files/GAMMA.TXT")
[ "$(sed '/^\[log\]$/,$d' "$dump")" = "$expected" ] || fail "the lists at the end were:
$(cat "$dump")"

# 4. The pointer rests on "大文字": the target list shows what it will do (screenshot); then Ctrl+1 presses it.
rm -rf "$XDG_CONFIG_HOME"/* "$work/files" "$dump"
mkdir -p "$work/files"
for name in readme.txt ALREADY.TXT taken.txt TAKEN.TXT dup.txt DUP.txt; do
  printf 'content of %s\n' "$name" > "$work/files/$name"
done
QT_USE_NATIVE_WINDOWS=1 MORVANE2_TEST_DUMP=$dump "$program" "$work/files/readme.txt" "$work/files/ALREADY.TXT" \
  "$work/files/taken.txt" "$work/files/dup.txt" "$work/files/DUP.txt" > "$work/program.log" 2>&1 &
pid=$!
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
wait_for has_upper_button || fail "no button captioned \"大文字\" in the window tree"
window=$(main_window)
sleep 0.5
xdotool mousemove --window "$(upper_button)" 20 12
sleep 1
import -window root "$outdir/gui_preview.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_preview.png"
[ "$(cd "$work/files" && ls | sort | tr '\n' ' ')" = "ALREADY.TXT DUP.txt TAKEN.TXT dup.txt readme.txt taken.txt " ] ||
  fail "the preview touched the files: $(cd "$work/files" && ls | tr '\n' ' ')"
xdotool mousemove 5 5
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+1
after() { [ "$(cd "$work/files" && ls | sort | tr '\n' ' ')" = "ALREADY.TXT DUP.TXT DUP.txt README.TXT TAKEN.TXT taken.txt " ]; }
wait_for after || fail "Ctrl+1 did not rename as 大文字 does: $(cd "$work/files" && ls | sort | tr '\n' ' ')"
for pair in README.TXT:readme.txt DUP.TXT:dup.txt DUP.txt:DUP.txt taken.txt:taken.txt TAKEN.TXT:TAKEN.TXT \
  ALREADY.TXT:ALREADY.TXT; do
  [ "$(cat "$work/files/${pair%%:*}")" = "content of ${pair#*:}" ] || fail "${pair%%:*} does not hold ${pair#*:}"
done
sleep 0.5
exit_by_keyboard
[ -f "$dump" ] || fail "the program left no lists in $dump"
expected=$(printf '[targets]\n%s\n%s' "$work/files/taken.txt" "$work/files/DUP.txt")
[ "$(sed -n '1,3p' "$dump")" = "$expected" ] || fail "the target list at the end was:
$(cat "$dump")"

# 5. The last run taken back through the menu: (L)og, its third item "元に戻す", Yes to the question (the default
#    button); every name as before the run of step 4, contents intact.
QT_USE_NATIVE_WINDOWS=1 "$program" > "$work/program.log" 2>&1 &
pid=$!
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
window=$(main_window)
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+l
sleep 0.5
xdotool key Down Down
sleep 0.3
import -window root "$outdir/gui_undo_menu.png" || fail "no screenshot"
# The question box: a window of the program's that was not there while the menu was open.
xdotool search --onlyvisible --pid "$pid" --name '.*' | sort > "$work/windows.txt" || true
has_question() {
  xdotool search --onlyvisible --pid "$pid" --name '.*' | sort | comm -13 "$work/windows.txt" - | grep -q .
}
xdotool key Return
wait_for has_question || fail "no question after 元に戻す in the (L)og menu"
sleep 0.3
import -window root "$outdir/gui_undo_question.png" || fail "no screenshot"
xdotool key --clearmodifiers Return
undone() { [ "$(cd "$work/files" && ls | sort | tr '\n' ' ')" = "ALREADY.TXT DUP.txt TAKEN.TXT dup.txt readme.txt taken.txt " ]; }
wait_for undone || fail "the undo did not take back the run: $(cd "$work/files" && ls | sort | tr '\n' ' ')"
for name in readme.txt dup.txt DUP.txt taken.txt TAKEN.TXT ALREADY.TXT; do
  [ "$(cat "$work/files/$name")" = "content of $name" ] || fail "$name lost its content in the undo"
done
sleep 0.5
import -window root "$outdir/gui_undo.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_undo.png"
exit_by_keyboard

# 6. A whole run from the keyboard: the target list focused, Tab on to 大文字 through the panes after it (its
#    preview in a screenshot, nothing renamed yet), Space presses it, Ctrl+Z asks to take it back, Enter says Yes.
rm -rf "$XDG_CONFIG_HOME"/* "$work/files" "$dump"
mkdir -p "$work/files"
for name in alpha beta; do printf 'content of %s\n' "$name" > "$work/files/$name.txt"; done
QT_USE_NATIVE_WINDOWS=1 MORVANE2_TEST_DUMP=$dump "$program" "$work/files/alpha.txt" "$work/files/beta.txt" \
  > "$work/program.log" 2>&1 &
pid=$!
target_pane() { xdotool search --onlyvisible --name '^変更対象ファイル$' | head -n 1; }
has_target_pane() { [ -n "$(target_pane)" ]; }
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
wait_for has_target_pane || fail "no pane captioned \"変更対象ファイル\" in the window tree"
window=$(main_window)
sleep 0.5
xdotool windowfocus --sync "$window"
# F6 goes from pane to pane; six presses pass every group once, so the number that reaches the target list is
# not known from outside: the pane's own list is clicked once instead, the only use of the pointer here.
xdotool mousemove --window "$(target_pane)" 60 60 click 1
xdotool mousemove 5 5
sleep 0.3
# The target list, its two delete buttons, the run log, the renamed files: the fifth Tab reaches 大文字.
xdotool key --clearmodifiers Tab Tab Tab Tab Tab
sleep 1
import -window root "$outdir/gui_keyboard_preview.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_keyboard_preview.png"
[ "$(cd "$work/files" && ls | tr '\n' ' ')" = "alpha.txt beta.txt " ] || fail "the focus alone renamed files"
xdotool key --clearmodifiers space
keyboard_renamed() { [ "$(cd "$work/files" && ls | tr '\n' ' ')" = "ALPHA.TXT BETA.TXT " ]; }
wait_for keyboard_renamed || fail "Space on the focused 大文字 did not rename: $(cd "$work/files" && ls | tr '\n' ' ')"
xdotool search --onlyvisible --pid "$pid" --name '.*' | sort > "$work/windows.txt" || true
xdotool key --clearmodifiers ctrl+z
wait_for has_question || fail "no question after Ctrl+Z"
sleep 0.3
import -window root "$outdir/gui_keyboard_undo_question.png" || fail "no screenshot"
xdotool key --clearmodifiers Return
keyboard_undone() { [ "$(cd "$work/files" && ls | tr '\n' ' ')" = "alpha.txt beta.txt " ]; }
wait_for keyboard_undone || fail "Enter on the question did not take the run back: $(cd "$work/files" && ls | tr '\n' ' ')"
for name in alpha beta; do
  [ "$(cat "$work/files/$name.txt")" = "content of $name" ] || fail "$name.txt lost its content"
done
sleep 0.5
exit_by_keyboard
grep -qx '変更 2件　変更なし 0件　失敗 0件' "$dump" || fail "no tally of the undo in the run log:
$(cat "$dump")"
[ "$(tail -n 1 "$dump")" = "全て終了しました" ] || fail "the undo's log does not end with 全て終了しました"

# 7. A window saved at 1400 x 920 pixels' worth of twips, started at QT_SCALE_FACTOR=2 on this 1280 x 1024 screen:
#    shown inside the screen (a screenshot), the stored size kept since the user did not resize it.
rm -rf "$XDG_CONFIG_HOME"/*
mkdir -p "$(dirname "$settings")"
printf '[Morvane2]\nMain_Left=1500\nMain_Top=1500\nMain_Width=21000\nMain_Height=13800\n' > "$settings"
QT_SCALE_FACTOR=2 "$program" > "$work/program.log" 2>&1 &
pid=$!
wait_for has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared at scale 2"
window=$(main_window)
sleep 1
import -window root "$outdir/gui_fitted_scale2.png" || fail "no screenshot"
echo "screenshot: $outdir/gui_fitted_scale2.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ] ||
  fail "the window at scale 2 does not fit the screen: ${WIDTH}x${HEIGHT} at $X,$Y"
exit_by_keyboard
grep -q '^Main_Width=21000$' "$settings" || fail "the fitted size was saved though nobody resized the window:
$(grep '^Main_' "$settings")"

echo "PASS: main window, five panes, Exit and the settings file; three files renamed by a click on 大文字; its preview, Ctrl+1, and the undo through the (L)og menu; a run and its undo from the keyboard alone; the window fitted at scale 2"
