#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 at random moments of a morvane2-cli run over many files (upper case, lower case and full width, case-only
# changes among them, which take the temporary name where case is not told apart: give the test build on the
# case-blind file system); after the next start (of morvane2-cli, and of the window once when it is given), itself
# killed now and then and started again: no file under a temporary or hidden name of ours, none lost, every content
# intact, no journal left unfinished. Then --undo, killed now and then and run again: every file back at its old
# name, or the undo names on standard error what it could not put back and exits 1.
# Usage: journal_kill_test.sh CLI [TRIALS] [FILES] [WINDOW_PROGRAM]
# With KEEP_FAILED=FOLDER, a failing trial's files, journals and logs are copied there before they are removed.
# With KILL_JOBS=N, the files are spread over eight folders and every run renames them with --jobs N, so that
# the kills fall among several workers' renames.
# With KILL_SILENT=1, the runs killed are WINDOW_PROGRAM's silent run instead (Auto on, the mode as AutoExe, the
# files on its command line, so FILES at most the 1,000 its list holds): its intents go to the journal a batch of
# files ahead of their moves. The next start and the undo are still those above.
set -euo pipefail
cli=$1
trials=${2:-30}
count=${3:-20000}
window=${4:-}

jobs=()
spread=
if [ -n "${KILL_JOBS:-}" ]; then
  jobs=(--jobs "$KILL_JOBS")
  spread=8
fi
silent=${KILL_SILENT:-}
if [ -n "$silent" ] && [ -z "$window" ]; then
  echo "journal_kill_test: KILL_SILENT needs the window program" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/m2kill.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
# Where the program keeps its journals (under Wine: in the prefix, which the caller names).
journals=${MORVANE2_KILL_JOURNALS:-"$XDG_STATE_HOME/Pelkora's Soft/Morvane2"}
files=$work/files
fail() {
  echo "FAIL: trial $trial: $*"
  if [ -n "${KEEP_FAILED:-}" ]; then
    mkdir -p "$KEEP_FAILED"
    cp -a "$work/." "$KEEP_FAILED/"
    echo "kept in $KEEP_FAILED"
  fi
  exit 1
}

# Latin names that only change letter case, half-width kana that the full-width conversion changes, and names
# already in their final form; each file holds its own number, so a lost or swapped content shows.
fresh() {
  rm -rf "$files"
  mkdir "$files"
  (
    cd "$files"
    for ((i = 0; i < count; i++)); do
      case $((i % 4)) in
        0) name="Photo_$i.jpg" ;;
        1) name="ﾒﾓ_$i.txt" ;;
        2) name="readme_$i.TXT" ;;
        3) name="DONE_$i.TXT" ;;
      esac
      if [ -n "$spread" ]; then
        mkdir -p "d$((i % spread))"
        name="d$((i % spread))/$name"
      fi
      printf 'content %d\n' "$i" > "$name"
    done
  )
  find "$files" -type f > "$work/list"
  names_now > "$work/names"
}

# Every name under the files' folder.
names_now() {
  (cd "$files" && find . -mindepth 1 | sort)
}
expected=$(for ((i = 0; i < count; i++)); do printf 'content %d\n' "$i"; done | sort | md5sum)

check() {
  local stranded
  stranded=$(find "$files" \( -name '*.Tmpらりぃ' -o -name '*.Tmprarii' -o -name '.morvane2-case-*' \) | wc -l)
  [ "$stranded" = 0 ] || fail "$stranded files under a name of ours: $(find "$files" -name '*.Tmpらりぃ' | head -3)"
  # The link fallback (ntfs-3g) leaves a file under two names only until the next start.
  local twice
  twice=$(find "$files" -type f -links +1 | wc -l)
  [ "$twice" = 0 ] || fail "$twice names of files that have two: $(find "$files" -type f -links +1 | head -3)"
  local now
  now=$(find "$files" -type f | wc -l)
  [ "$now" = "$count" ] || fail "$now files where there were $count"
  [ "$(find "$files" -type f -exec cat {} + | sort | md5sum)" = "$expected" ] || fail "a content changed or got lost"
  local unfinished
  unfinished=$(unfinished_journals)
  [ "$unfinished" = 0 ] || fail "$unfinished journals left unfinished"
}

# Journals whose last mark is not the end of a run or of an undo.
unfinished_journals() {
  local journal last unfinished=0
  for journal in "$journals"/*.journal; do
    [ -e "$journal" ] || continue
    last=$(grep -E '^(finished|undo|undone)	' "$journal" | tail -n 1 | cut -f1)
    [ "$last" = finished ] || [ "$last" = undone ] || unfinished=$((unfinished + 1))
  done
  echo "$unfinished"
}

# The run of the trials in mode $1, as the array `run`: started as `"${run[@]}" &`, $! is the program itself.
run_in() {
  if [ -n "$silent" ]; then
    mkdir -p "$XDG_CONFIG_HOME/Pelkora's Soft"
    printf '[Morvane2]\nAuto=True\nAutoExe=%d\nAutoLog=False\n' "$1" > "$XDG_CONFIG_HOME/Pelkora's Soft/settings.ini"
    local paths
    mapfile -t paths < "$work/list"
    run=(env QT_QPA_PLATFORM=offscreen "$window" "${paths[@]}")
  else
    run=("$cli" -m "$1" "${jobs[@]}" --files-from "$work/list")
  fi
}
# The window's start below opens its window: the settings of the silent run would not let it.
windowed() {
  [ -z "$silent" ] || printf '[Morvane2]\nAuto=False\n' > "$XDG_CONFIG_HOME/Pelkora's Soft/settings.ini"
}

modes=(0 2 5)
# How long a whole run takes in each mode, so that the kills fall anywhere in it.
declare -A span
for mode in "${modes[@]}"; do
  trial="calibration of mode $mode"
  fresh
  run_in "$mode"
  start=$(date +%s%N)
  "${run[@]}" > /dev/null 2>&1 || true
  span[$mode]=$((($(date +%s%N) - start) / 1000))  # microseconds
  echo "a whole run in mode $mode over $count files takes $((span[$mode] / 1000)) ms"
done

# The window program takes most of a short silent run to start: the kills fall after three quarters of that,
# timed by a silent run over one file (undone at once), so that most of them come among the renames.
declare -A lead
for mode in "${modes[@]}"; do
  lead[$mode]=0
  [ -n "$silent" ] || continue
  printf 'one\n' > "$work/one.TXT"
  run_in "$mode"
  start=$(date +%s%N)
  "${run[0]}" "${run[@]:1:2}" "$work/one.TXT" > /dev/null 2>&1 || true
  lead[$mode]=$((($(date +%s%N) - start) * 3 / 4000))
  "$cli" --undo > /dev/null 2>&1 || true
  rm -f "$work/one.TXT"
  ((lead[$mode] < span[$mode])) || lead[$mode]=0
  echo "the kills in mode $mode fall after $((lead[$mode] / 1000)) ms"
done

# The checks of unfinished journals would pass on a folder the program does not write.
ls "$journals"/*.journal > /dev/null 2>&1 || {
  echo "FAIL: the calibration runs left no journal in $journals"
  exit 1
}

restored=0
seconds=0
for ((trial = 1; trial <= trials; trial++)); do
  mode=${modes[$((trial % 3))]}
  fresh
  run_in "$mode"
  "${run[@]}" > "$work/log" 2> /dev/null &
  pid=$!
  delay=$((RANDOM * 32768 + RANDOM))
  delay=$((lead[$mode] + delay % (span[$mode] - lead[$mode] + 1)))
  sleep "$(printf '%d.%06d' $((delay / 1000000)) $((delay % 1000000)))"
  kill -9 "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  moved=$(names_now | comm -13 "$work/names" - | wc -l)
  if [ -n "$window" ] && [ "$trial" = 1 ]; then
    windowed
    # The window's start replays the journal before it shows anything; it is left once that is done.
    QT_QPA_PLATFORM=offscreen "$window" > "$work/window.log" 2>&1 &
    wpid=$!
    for _ in $(seq 1 100); do
      [ "$(unfinished_journals)" = 0 ] && break
      sleep 0.1
    done
    : > "$work/recover"
    kill -9 "$wpid" 2> /dev/null || true
    wait "$wpid" 2> /dev/null || true
    how="the window"
  elif ((trial % 4 == 0)); then
    # The replay itself killed at a random moment, then the next start finishes it.
    "$cli" --recover > /dev/null 2>&1 &
    rpid=$!
    sleep "0.00$((RANDOM % 10))"
    kill -9 "$rpid" 2> /dev/null || true
    wait "$rpid" 2> /dev/null || true
    "$cli" --recover 2> "$work/recover" || true
    how="morvane2-cli --recover killed, then again"
  elif ((trial % 2)); then
    "$cli" --history > /dev/null 2> "$work/recover"
    how="morvane2-cli --history"
  else
    "$cli" --recover 2> "$work/recover" || true
    how="morvane2-cli --recover"
  fi
  put=$(grep -c 'put back\|元に戻しました' "$work/recover" || true)
  restored=$((restored + put))
  second=$(grep -c 'removed the second name\|二つ目の名前を削除しました' "$work/recover" || true)
  seconds=$((seconds + second))
  check
  # The undo, killed at a random moment in every third trial and then run again.
  undone_how="--undo"
  if ((trial % 3 == 0)); then
    "$cli" --undo > /dev/null 2>&1 &
    upid=$!
    udelay=$((RANDOM % (span[$mode] / 2 + 1)))
    sleep "$(printf '%d.%06d' $((udelay / 1000000)) $((udelay % 1000000)))"
    kill -9 "$upid" 2> /dev/null || true
    wait "$upid" 2> /dev/null || true
    undone_how="--undo killed after $((udelay / 1000)) ms, then --undo"
  fi
  ustatus=0
  "$cli" --undo > /dev/null 2> "$work/undo" || ustatus=$?
  check
  if ! names_now | cmp -s - "$work/names"; then
    # Only an undo that says what it could not put back may leave a file renamed.
    [ "$ustatus" = 1 ] && grep -q 'could not put back\|skipped\|元に戻せませんでした\|飛ばしました' "$work/undo" ||
      fail "$(names_now | comm -13 "$work/names" - | wc -l) files not back at their old names after $undone_how (exit $ustatus, said: $(head -c 300 "$work/undo"))"
  fi
  logged=
  [ -n "$silent" ] || logged=" $(grep -c '^　に変更しました$' "$work/log" || true) files logged renamed,"
  echo "trial $trial: mode $mode, killed after $((delay / 1000)) ms,$logged $moved names new, next start ($how) put back $put, then $undone_how: exit $ustatus"
done
echo "PASS: $trials kills, $restored files put back from a temporary name, $seconds second names removed, none left under one, none lost, every undo exact"
