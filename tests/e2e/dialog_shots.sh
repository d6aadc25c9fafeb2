#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A screenshot of every dialog of morvane2 as a user opens it, under Xvfb with the openbox window manager:
# Options (Alt+O), the default folder dialog ((D)efault > InDirDefault), the About box (Alt+A), and, from the
# folder pane's pop-up, the folder alias maintenance with the input box of its rename button. Checked on the way:
# each dialog appears under its caption, Escape leaves the Options dialog open and closes the default folder
# dialog, and each closes by its own cancel (or OK) button pressed at its designed place.
# Usage: dialog_shots.sh MORVANE2 SHOTS_DIR   (exit 77: skipped, xvfb-run or xdotool is not installed)
set -euo pipefail

program=$1
E2E_SHOTS=$2
E2E_TOOLS="convert"
source "$(dirname "$0")/x_session.sh"
e2e_enter_session "$0" "$@"
e2e_begin 150
e2e_start_window_manager

work=$(cd "$work" && pwd -P)
export XDG_CONFIG_HOME=$work/config
settings="$XDG_CONFIG_HOME/Pelkora's Soft/settings.ini"
mkdir -p "$work/files" "$work/写真/2024年の旅行/北海道" "$(dirname "$settings")"
printf 'content\n' >"$work/files/readme.txt"
# Two aliases, so that the maintenance command is enabled; the silent run on, so that the Options dialog shows
# its whole silent-run group.
cat >"$settings" <<EOF
[Morvane2]
Auto=True
AutoExe=5
Dir_In=$work/files
Dir_In_Yuko=True
Dir_In_DirName0=作業フォルダ
Dir_In_DirDir0=$work/files
Dir_In_DirName1=旅行の写真
Dir_In_DirDir1=$work/写真/2024年の旅行/北海道
EOF

main_window() { window_named '^Morvane2 for Win32$'; }
has_main_window() { [ -n "$(main_window)" ]; }
no_window_named() { [ -z "$(window_named "$1")" ]; }

e2e_start morvane2 env QT_USE_NATIVE_WINDOWS=1 "$program"
program_pid=$E2E_PID
wait_for 15 has_main_window || fail "no window captioned \"Morvane2 for Win32\" appeared"
wait_for 10 has_window_named '^変更ファイル格納フォルダ$' || fail "no folder pane"
sleep 1
e2e_shot dialogs_0_main_window

keys_to_main() {
  local window
  window=$(main_window)
  timeout 5 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || timeout 5 xdotool windowfocus --sync "$window"
  sleep 0.2
  timeout 5 xdotool key --clearmodifiers "$@"
}

# shot_dialog NAME CAPTION_REGEX: waits for the dialog, then keeps the screen and the dialog with its frame.
# Sets DIALOG to the dialog's window.
shot_dialog() {
  local name=$1 caption=$2
  wait_for 10 has_window_named "$caption" || fail "no dialog captioned $caption appeared ($name)"
  DIALOG=$(window_named "$caption")
  sleep 0.7
  e2e_shot "${name}_screen" >/dev/null
  geometry "$DIALOG" || fail "no geometry for the dialog $name"
  # The frame of the window manager lies around the window: keep a margin for its title bar.
  local x=$((GX > 12 ? GX - 12 : 0)) y=$((GY > 36 ? GY - 36 : 0))
  timeout 10 convert "$E2E_SHOTS/${name}_screen.png" -crop "$((GW + 24))x$((GH + 48))+$x+$y" +repage \
    "$E2E_SHOTS/$name.png" || fail "could not cut the dialog $name out of the screenshot"
  rm -f "$E2E_SHOTS/${name}_screen.png"
  echo "screenshot: $E2E_SHOTS/$name.png (${GW}x${GH} at $GX,$GY)"
}

# click_twips WINDOW LEFT TOP: a click at a place given in twips inside the window (15 twips to a pixel at 96 dpi).
click_twips() { timeout 5 xdotool mousemove --window "$1" $(($2 / 15)) $(($3 / 15)) click 1; }

# --- Options ------------------------------------------------------------------------------------------------
keys_to_main alt+o
shot_dialog dialog_option '^Option$'
timeout 5 xdotool key Escape
sleep 0.7
has_window_named '^Option$' || fail "Escape closed the Options dialog"
# btnCancel: 1680, 3120, 1455 x 360.
click_twips "$DIALOG" $((1680 + 1455 / 2)) $((3120 + 180))
wait_for 5 no_window_named '^Option$' || fail "the Options dialog did not close by its cancel button (1680, 3120)"

# --- Default folder -----------------------------------------------------------------------------------------
keys_to_main alt+d
sleep 0.5
timeout 5 xdotool key Return
shot_dialog dialog_default '^Default$'
timeout 5 xdotool key Escape
wait_for 5 no_window_named '^Default$' || fail "Escape did not close the default folder dialog"

# --- About --------------------------------------------------------------------------------------------------
keys_to_main alt+a
shot_dialog dialog_about '^About$'
timeout 5 xdotool key Return
wait_for 5 no_window_named '^About$' || fail "the About box did not close by its Ok button (Enter)"

# --- Folder alias maintenance, from the folder pane's pop-up ------------------------------------------------
pane=$(window_named '^変更ファイル格納フォルダ$')
geometry "$(innermost "$pane")" || fail "no folder list inside the folder pane"
timeout 5 xdotool mousemove $((GX + GW / 2)) $((GY + GH / 2)) click 3
sleep 0.7
e2e_shot dialogs_1_folder_popup
# リフレッシュ, フォルダエリアスの追加, フォルダエリアスのメンテナンス
timeout 5 xdotool key Down Down Down Return
mente_caption='^変更ファイル格納フォルダのエリアスメンテナンス$'
shot_dialog dialog_menumente "$mente_caption"
mente=$DIALOG
# btnName: 4800, 480, 1335 x 375.
click_twips "$mente" $((4800 + 1335 / 2)) $((480 + 187))
shot_dialog dialog_menumente_rename '^フォルダエリアス名の変更$'
timeout 5 xdotool key Escape
wait_for 5 no_window_named '^フォルダエリアス名の変更$' || fail "Escape did not cancel the rename input box"
has_window_named "$mente_caption" || fail "cancelling the rename closed the maintenance dialog"
# btnCancel: 4800, 2280, 1335 x 375.
click_twips "$mente" $((4800 + 1335 / 2)) $((2280 + 187))
wait_for 5 no_window_named "$mente_caption" ||
  fail "the alias maintenance did not close by its cancel button (4800, 2280)"

keys_to_main alt+x
wait_exit 15 "$program_pid" || fail "the program did not end after Exit (Alt+X)"
[ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS"
grep -q '^Dir_In_DirName1=旅行の写真$' "$settings" || fail "the aliases were not kept after cancelling:
$(grep '^Dir_In_Dir' "$settings")"
echo "PASS: Options, default folder, About, alias maintenance and its rename box shown and shot; each closed"
