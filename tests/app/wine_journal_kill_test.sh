#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The kill trials of journal_kill_test.sh with morvane2-cli.exe under Wine: Wine's folders ignore letter case, so
# every case-only change takes the temporary-name hop, as on Windows. kill -9 at random moments of runs, of the
# next start and of the undo; then every file back at its old name, none under a temporary name, contents intact.
# Then the window program's silent run (WINDOW_EXE, when given) killed the same way, and undone with the CLI.
# Usage: wine_journal_kill_test.sh WINE64 CLI_EXE OUTPUT_DIR [TRIALS] [FILES] [WINDOW_EXE]
# The test has a Wine prefix of its own (OUTPUT_DIR/wineprefix-kill): the journals of other tests' runs, and their
# replays of these trials' journals, stay out of it.
set -euo pipefail
wine=$1
exe=$2
outdir=$3
trials=${4:-4}
count=${5:-300}
window=${6:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
wineserver=$(dirname "$wine")/wineserver
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
export WINEPREFIX=$outdir/wineprefix-kill WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
trap '"$wineserver" -k > /dev/null 2>&1 || true; rm -rf "$work"' EXIT
mkdir -p "$WINEPREFIX"
setsid "$wineserver" -p < /dev/null > /dev/null 2>&1 || true
"$wine" wineboot -i < /dev/null > /dev/null 2>&1 || true
# Wine gives its programs LOCALAPPDATA from the prefix, whatever the environment says.
local_app_data=$("$wine" cmd /c 'echo %LOCALAPPDATA%' < /dev/null 2> /dev/null | tr -d '\r')
MORVANE2_KILL_JOURNALS="$("$wine" winepath -u "$local_app_data" 2> /dev/null)/Pelkora's Soft/Morvane2"
export MORVANE2_KILL_JOURNALS
rm -rf "$MORVANE2_KILL_JOURNALS"

# The trials run the CLI as a command of POSIX paths: this one gives Wine's drive Z: form of the list, and becomes
# the Windows process itself (exec), so that the trials' kill -9 ends the program and not a shell in front of it.
cat > "$work/morvane2-cli" << 'WRAPPER'
#!/usr/bin/env bash
windows() {
  local p="Z:$1"
  echo "${p//\//\\}"
}
args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --files-from ]; then
    sed 's|^|Z:|; s|/|\\|g' "$2" > "$2.windows"
    args+=(--files-from "$(windows "$2.windows")")
    shift 2
    continue
  fi
  args+=("$1")
  shift
done
exec "$M2_WINE" "$M2_EXE" "${args[@]}"
WRAPPER
export M2_WINE=$wine M2_EXE=$exe
chmod +x "$work/morvane2-cli"
"$here/journal_kill_test.sh" "$work/morvane2-cli" "$trials" "$count"
[ -n "$window" ] || exit 0

# The silent run: Auto on, 大文字 as its conversion, the files on the command line (which holds 32,767 characters,
# so fewer files than the CLI takes); no window is shown and none is needed.
key="HKCU\\Software\\Pelkora's Soft\\Morvane2"
"$wine" reg add "$key" /v Auto /d True /f > /dev/null 2>&1
"$wine" reg add "$key" /v AutoExe /d 0 /f > /dev/null 2>&1
files=$work/window-files
fail() {
  echo "FAIL: window trial $trial: $*"
  exit 1
}
fresh() {
  rm -rf "$files"
  mkdir "$files"
  args=()
  for ((i = 0; i < 200; i++)); do
    if ((i % 2)); then name="photo_$i.jpg"; else name="Notes $i.TXT"; fi
    printf 'window content %d\n' "$i" > "$files/$name"
    # Wine quotes an argument with a blank, as the program's own splitting of its command line expects.
    args+=("Z:${files//\//\\}\\$name")
  done
}
check() {
  [ -z "$(find "$files" -name '*.Tmp*')" ] || fail "files under a name of ours: $(find "$files" -name '*.Tmp*' | head -3)"
  [ "$(ls "$files" | sort)" = "$1" ] || fail "not every file back at its old name: $(ls "$files" | sort | head -5)"
  [ "$(cat "$files"/* | sort | md5sum)" = "$2" ] || fail "a content changed or got lost"
}
trial=calibration
fresh
names=$(ls "$files" | sort)
contents=$(cat "$files"/* | sort | md5sum)
start=$(date +%s%N)
"$wine" "$window" "${args[@]}" > /dev/null 2>&1 || fail "the silent run ended with status $?"
span=$((($(date +%s%N) - start) / 1000))
[ "$(ls "$files" | grep -c '^PHOTO_')" = 100 ] || fail "the silent run did not rename: $(ls "$files" | head -3)"
"$work/morvane2-cli" --undo > /dev/null 2>&1 || fail "the undo of the silent run failed"
check "$names" "$contents"
for ((trial = 1; trial <= trials; trial++)); do
  fresh
  "$wine" "$window" "${args[@]}" > /dev/null 2>&1 &
  pid=$!
  delay=$(((RANDOM * 32768 + RANDOM) % (span + 1)))
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  renamed=$(ls "$files" | grep -c '^PHOTO_\|^NOTES' || true)
  ustatus=0
  "$work/morvane2-cli" --undo > /dev/null 2> "$work/undo" || ustatus=$?
  # A kill before the first rename leaves nothing to undo.
  [ "$ustatus" = 0 ] || [ "$renamed" = 0 ] || fail "--undo exit $ustatus: $(head -c 300 "$work/undo")"
  check "$names" "$contents"
  echo "window trial $trial: the silent run killed after $((delay / 1000)) ms with $renamed files renamed; the CLI's next start and --undo: exit $ustatus"
done
echo "PASS: $trials kills of the window program's silent run, every file back at its old name, none lost"
