#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2 in a real desktop session: Xvfb with the openbox window manager and a D-Bus session.
#  A. Three files and a folder dragged from a second program (e2e_drag_source, which proposes a move) and dropped
#     on the target list through the window system's drag and drop, driven by xdotool: the list holds the three
#     files in drop order, not the folder, and the drop was a copy.
#  B. The same drop, a click on "大文字", then the renamed files dragged out onto e2e_drop_target (which takes a
#     move whenever it may): first the one entry pressed, then all three after the pop-up's "全て選択"; each time
#     the selected paths in list order, copy the only action allowed, and every file still there.
#  C. The silent run (Auto, AutoExe 0, AutoLog) with xfsettingsd as the clipboard manager: the files renamed, the
#     settings file untouched, and, read with xclip after the program has ended, the run log with CR LF after
#     every line.
# Screenshots of every step are kept in SHOTS_DIR.
# Usage: desktop_session_test.sh MORVANE2 DRAG_SOURCE DROP_TARGET CLIPBOARD_PROBE SHOTS_DIR
#        (exit 77: skipped, xvfb-run or xdotool is not installed)
set -euo pipefail

program=$1
drag_source=$2
drop_target=$3
clipboard_probe=$4
E2E_SHOTS=$5
E2E_TOOLS="xfsettingsd xclip"
source "$(dirname "$0")/x_session.sh"
e2e_enter_session "$0" "$@"
e2e_begin 200
e2e_start_window_manager

work=$(cd "$work" && pwd -P)  # the program lists true paths
export XDG_CONFIG_HOME=$work/config
settings="$XDG_CONFIG_HOME/Pelkora's Soft/settings.ini"
files=$work/files

main_window() { window_named '^Morvane2 for Win32$'; }
has_main_window() { [ -n "$(main_window)" ]; }

# Starts morvane2 with every widget in a native window of its own, so that panes and buttons can be found by
# name; waits for the panes. Its lists go to DUMP at exit.
start_program() {
  local dump=$1
  shift
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME"
  e2e_start morvane2 env QT_USE_NATIVE_WINDOWS=1 MORVANE2_TEST_DUMP="$dump" "$program" "$@"
  program_pid=$E2E_PID
  wait_for 15 has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
  wait_for 10 has_window_named '^変更対象ファイル$' || fail "no pane \"変更対象ファイル\""
  wait_for 10 has_window_named '^変更正常ファイル名$' || fail "no pane \"変更正常ファイル名\""
  sleep 0.5
}

# Exit through the menu by keyboard (Alt+X), as a user would.
exit_program() {
  local window
  window=$(main_window)
  [ -n "$window" ] || fail "the main window is gone before Exit"
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || timeout 5 xdotool windowfocus --sync "$window"
  timeout 5 xdotool key --clearmodifiers alt+x
  wait_exit 15 "$program_pid" || fail "the program did not end after Exit (Alt+X)"
  [ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"
}

# The centre of the inner list of a pane: sets LX, LY, and the list's top left LX0, LY0.
list_of_pane() {
  local pane
  pane=$(window_named "^$1\$")
  [ -n "$pane" ] || fail "no pane \"$1\""
  geometry "$(innermost "$pane")" || fail "no list inside the pane \"$1\""
  LX0=$GX
  LY0=$GY
  LX=$((GX + GW / 2))
  LY=$((GY + GH / 2))
}

# Drags the paths from e2e_drag_source onto the target list and checks what the source was told.
drop_onto_target_list() {
  local result=$1 shot=$2
  shift 2
  rm -f "$result"
  e2e_start drag_source "$drag_source" --title 'e2e drag source' --result "$result" --at 850,650 \
    --actions copy,move --default move "$@"
  local source_pid=$E2E_PID
  wait_for 10 has_window_named '^e2e drag source$' || fail "the drag source's window did not appear"
  sleep 0.3
  geometry "$(window_named '^e2e drag source$')" || fail "no geometry for the drag source"
  local sx=$((GX + GW / 2)) sy=$((GY + GH / 2))
  list_of_pane 変更対象ファイル
  e2e_shot "${shot}_before_drop"
  DRAG_SHOT="${shot}_dragging" drag_mouse "$sx" "$sy" "$LX" "$LY"
  wait_for 10 test -s "$result" || fail "the drag from e2e_drag_source did not end (no result in $result)"
  [ "$(cat "$result")" = "action=copy" ] ||
    fail "the drop on the target list answered \"$(cat "$result")\", not a copy (the source proposed a move)"
  sleep 1  # the target list fetches the file list from the source after the drop
  e2e_shot "${shot}_dropped"
  e2e_stop "$source_pid"
}

# Lines of one block of the drop target's result (1 for the first drop).
drop_block() { awk -v n="$2" '/^drop=/ {k = substr($0, 6) + 0} k == n' "$1"; }

# Checks block N of the drop target's result against the expected paths, in order.
check_drop_out() {
  local result=$1 n=$2 what=$3
  shift 3
  local block
  block=$(drop_block "$result" "$n")
  local expected="" path
  for path in "$@"; do expected+="url=file://$path"$'\n'; done
  local urls
  urls=$(grep '^url=' <<<"$block" || true)
  [ "$urls" = "${expected%$'\n'}" ] || fail "$what: the drop target received
$urls
instead of
${expected%$'\n'}"
  grep -qx 'possible=copy' <<<"$block" ||
    fail "$what: the drag allowed \"$(sed -n 's/^possible=//p' <<<"$block")\"; only copy is allowed"
  grep -qx 'accepted=copy' <<<"$block" ||
    fail "$what: the drop was taken as \"$(sed -n 's/^accepted=//p' <<<"$block")\""
  grep -q '^formats=\(.* \)\?text/uri-list\( \|$\)' <<<"$block" ||
    fail "$what: no file list (text/uri-list) offered: $(grep '^formats=' <<<"$block")"
  grep -qx 'text=' <<<"$block" ||
    fail "$what: the drag carried text besides the file list: $(grep '^text=' <<<"$block")"
}

check_contents() {
  local name upper
  for name in "$@"; do
    upper=$(tr '[:lower:]' '[:upper:]' <<<"$name")
    [ "$(cat "$files/$upper.TXT" 2>/dev/null)" = "content of $name" ] || fail "$upper.TXT lost its content"
  done
  [ "$(cat "$files/sub/inner.txt" 2>/dev/null)" = "inside the folder" ] || fail "the folder sub lost its file"
}

# The names in the files folder, sorted, on one line.
listing() { (cd "$files" && LC_ALL=C ls | tr '\n' ' '); }

make_files() {
  rm -rf "$files"
  mkdir -p "$files/sub"
  local name
  for name in "$@"; do printf 'content of %s\n' "$name" >"$files/$name.txt"; done
  printf 'inside the folder\n' >"$files/sub/inner.txt"
}

# --- A. Files dropped on the target list -------------------------------------------------------------------
make_files alpha beta gamma
start_program "$work/dump_a.txt"
drop_onto_target_list "$work/source_a.txt" desktop_a1 "$files/alpha.txt" "$files/sub" "$files/beta.txt" \
  "$files/gamma.txt"
exit_program
expected=$(printf '[targets]\n%s\n%s\n%s\n[renamed]' "$files/alpha.txt" "$files/beta.txt" "$files/gamma.txt")
[ "$(sed '/^\[log\]$/,$d' "$work/dump_a.txt" 2>/dev/null)" = "$expected" ] || fail "after the drop the lists were:
$(cat "$work/dump_a.txt" 2>/dev/null)
instead of:
$expected"
[ "$(listing)" = "alpha.txt beta.txt gamma.txt sub " ] ||
  fail "the drop changed the files: $(listing)"
echo "ok: three files and a folder dropped: the target list holds the three files in drop order, as a copy"

# --- B. A conversion, then the renamed files dragged out -----------------------------------------------------
start_program "$work/dump_b.txt"
drop_onto_target_list "$work/source_b.txt" desktop_b1 "$files/alpha.txt" "$files/beta.txt" "$files/gamma.txt"
upper_button=$(window_named '^大文字$')
[ -n "$upper_button" ] || fail "no button captioned \"大文字\""
timeout 5 xdotool mousemove --window "$upper_button" 20 12 click 1
renamed() { [ "$(listing)" = "ALPHA.TXT BETA.TXT GAMMA.TXT sub " ]; }
wait_for 15 renamed || fail "the three dropped files were not renamed by 大文字: $(listing)"
check_contents alpha beta gamma
sleep 0.5
e2e_shot desktop_b2_renamed

out=$work/drop_target.txt
e2e_start drop_target "$drop_target" --title 'e2e drop target' --result "$out" --at 800,100
wait_for 10 has_window_named '^e2e drop target$' || fail "the drop target's window did not appear"
sleep 0.3
geometry "$(window_named '^e2e drop target$')" || fail "no geometry for the drop target"
tx=$((GX + GW / 2))
ty=$((GY + GH / 2))
list_of_pane 変更正常ファイル名
first_x=$((LX0 + 30))
first_y=$((LY0 + 7))  # inside the first entry

# A press on the first entry selects it alone and starts the drag at once.
DRAG_SHOT=desktop_b3_dragging_one drag_mouse "$first_x" "$first_y" "$tx" "$ty"
wait_for 10 grep -q '^drop=1$' "$out" || fail "nothing arrived at the drop target from the renamed-files list"
check_drop_out "$out" 1 "one entry dragged out" "$files/ALPHA.TXT"
e2e_shot desktop_b4_dropped_one

# The pop-up's third item, "全て選択"; a press on an entry already selected keeps the whole selection.
timeout 5 xdotool mousemove "$first_x" $((LY0 + GH - 10)) click 3
sleep 0.5
e2e_shot desktop_b5_popup
timeout 5 xdotool key Down Down Down Return
sleep 0.5
e2e_shot desktop_b6_all_selected
DRAG_SHOT=desktop_b7_dragging_all drag_mouse "$first_x" "$first_y" "$tx" "$ty"
wait_for 10 grep -q '^drop=2$' "$out" || fail "the second drag out did not arrive at the drop target"
check_drop_out "$out" 2 "all entries dragged out" "$files/ALPHA.TXT" "$files/BETA.TXT" "$files/GAMMA.TXT"
e2e_shot desktop_b8_dropped_all
check_contents alpha beta gamma
exit_program
expected=$(printf '[targets]\n[renamed]\n%s\n%s\n%s' "$files/ALPHA.TXT" "$files/BETA.TXT" "$files/GAMMA.TXT")
[ "$(sed '/^\[log\]$/,$d' "$work/dump_b.txt" 2>/dev/null)" = "$expected" ] || fail "after the run the lists were:
$(cat "$work/dump_b.txt" 2>/dev/null)
instead of:
$expected"
echo "ok: dropped files renamed by 大文字 and dragged out: the selected paths in list order, copy only"

# --- C. The silent run and its log on the clipboard ----------------------------------------------------------
e2e_start xfsettingsd xfsettingsd -D
# Ready once a text put on the clipboard by a program that then ends can still be read.
probe_text="e2e probe $$"
manager_ready() {
  timeout 10 "$clipboard_probe" "$probe_text" >/dev/null 2>&1 || return 1
  [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$probe_text" ]
}
wait_for 20 manager_ready || fail "xfsettingsd did not keep the clipboard of a program that ended"

make_files delta epsilon zeta
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$(dirname "$settings")"
printf '[Morvane2]\nAuto=True\nAutoExe=0\nAutoLog=True\n' >"$settings"
cp "$settings" "$work/settings.before"
e2e_start silent "$program" "$files/delta.txt" "$files/epsilon.txt" "$files/zeta.txt"
silent_pid=$E2E_PID
wait_exit 30 "$silent_pid" || fail "the silent run did not end"
[ "$E2E_STATUS" = 0 ] || fail "the silent run ended with status $E2E_STATUS"
e2e_shot desktop_c1_after_silent_run
[ -z "$(main_window)" ] || fail "a window is left after the silent run"
[ "$(listing)" = "DELTA.TXT EPSILON.TXT ZETA.TXT sub " ] ||
  fail "the silent run did not rename the three files: $(listing)"
check_contents delta epsilon zeta
cmp -s "$settings" "$work/settings.before" || fail "the silent run changed the settings file:
$(cat "$settings")"

timeout 10 xclip -o -selection clipboard >"$work/clipboard.bin" 2>"$work/xclip.log" ||
  fail "xclip could not read the clipboard after the silent run"
cp "$work/clipboard.bin" "$E2E_SHOTS/desktop_c2_clipboard.txt"
[ "$(cat "$work/clipboard.bin")" != "$probe_text" ] || fail "the silent run left nothing on the clipboard"
# The first line of each file shows its path shortened; only the folder part of it varies with the machine.
sed -E $'s#^\\[ .*/files/([a-z]+\\.txt) \\]\r$#[ .../files/\\1 ]\r#' "$work/clipboard.bin" >"$work/clipboard.txt"
for name in delta epsilon zeta; do
  upper=$(tr '[:lower:]' '[:upper:]' <<<"$name")
  printf '[ .../files/%s.txt ]\r\n　ファイル名を\r\n　[ %s.TXT ]\r\n　に変更しました\r\n' "$name" "$upper"
done >"$work/expected.txt"
printf '変更 3件\u3000変更なし 0件\u3000失敗 0件\r\n全て終了しました\r\n' >>"$work/expected.txt"
cmp -s "$work/clipboard.txt" "$work/expected.txt" || fail "the clipboard after the silent run held (od -c):
$(od -c "$work/clipboard.bin" | head -n 30)
expected the run log, every line followed by CR LF:
$(od -c "$work/expected.txt" | head -n 30)"
echo "ok: silent run: files renamed, settings untouched, the run log on the clipboard with CR LF after every line"
echo "PASS: drop in, conversion, drag out, silent run with the log kept by the clipboard manager"
