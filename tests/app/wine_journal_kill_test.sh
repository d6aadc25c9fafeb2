#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The kill trials of journal_kill_test.sh with morvane2-cli.exe under Wine: Wine's folders ignore letter case, so
# every case-only change takes the temporary-name hop, as on Windows. kill -9 at random moments of runs, of the
# next start and of the undo; then every file back at its old name, none under a temporary name, contents intact.
# Usage: wine_journal_kill_test.sh WINE64 CLI_EXE OUTPUT_DIR [TRIALS] [FILES]
# The test has a Wine prefix of its own (OUTPUT_DIR/wineprefix-kill): the journals of other tests' runs, and their
# replays of these trials' journals, stay out of it.
set -euo pipefail
wine=$1
exe=$2
outdir=$3
trials=${4:-4}
count=${5:-300}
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
