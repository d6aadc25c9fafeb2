#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The file-system matrix: morvane2-cli end to end on one file system made from an image in a temporary folder and
# mounted the way a user's drive is, every file's content checked after each case.
#   local  the temporary folder's own file system (ext4 or tmpfs here)
#   exfat  exfat-fuse on a loop device (a USB stick)
#   ntfs   ntfs-3g on a loop device (a Windows disk), short names set as Windows sets them
#   fat    fusefat (a FAT stick through FUSE)
#   wine   the Windows build under Wine, on the temporary folder
# Cases: every conversion, a case-only change, a new name taken in other letters (refused, both intact), SFN,
# a name too long for the file system, kill -9 during a run, then the next start and --undo, and, where the image
# can be mounted again read-only, a dry run and a run refused with the reason.
# A file system that cannot be mounted here is skipped with one line saying why (exit 77).
# Usage: fs_matrix_test.sh FS CLI [EMULATOR]
set -uo pipefail
fs=$1
cli=$2
emulator=${3:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/m2matrix.XXXXXX")
mnt=$work/mnt
loop=""
daemon=""
wine_journals=""
cleanup() {
  if [ -n "$wine_journals" ] && [ -d "$wine_journals" ]; then
    ls "$wine_journals" | grep -vxF -f "$work/journals-before" | while read -r journal; do
      rm -f "$wine_journals/$journal"
    done
  fi
  if mountpoint -q "$mnt" 2>/dev/null; then
    if [ "$fs" = fat ]; then
      fusermount3 -u "$mnt" 2>/dev/null || fusermount3 -u -z "$mnt" 2>/dev/null
    else
      umount "$mnt" 2>/dev/null || umount -l "$mnt"
    fi
  fi
  [ -n "$daemon" ] && kill "$daemon" 2>/dev/null
  [ -n "$loop" ] && losetup -d "$loop"
  mountpoint -q "$mnt" 2>/dev/null || rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$mnt" "$work/config" "$work/state"
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
# The program's reasons in English on Linux; Wine's locale is Japanese (scripts/test-windows.sh).
[ "$fs" = wine ] || export LC_ALL=C LANGUAGE=
skip() {
  echo "fs_matrix $fs: skipped, $*"
  exit 77
}
need() { command -v "$1" >/dev/null || skip "$1 is not installed ($2)"; }
fuse_ok() { [ -r /dev/fuse ] && [ -w /dev/fuse ] || skip "/dev/fuse is missing or not usable"; }
loop_device() {
  [ "$(id -u)" = 0 ] || skip "a loop device needs root"
  loop=$(losetup -f --show "$1" 2>/dev/null) || skip "no loop device can be had"
}

ignores_case=0   # one spelling finds the entry of another
short_names=0    # the file system keeps short names that SFN gives
units=bytes      # how a name's length is measured: bytes, or UTF-16 units
ascii_only=0     # fusefat stores no name beyond ASCII
case $fs in
  local)
    units=bytes
    ;;
  exfat)
    need mkfs.exfat exfatprogs
    need mount.exfat-fuse exfat-fuse
    fuse_ok
    truncate -s 16M "$work/image"
    mkfs.exfat "$work/image" >/dev/null 2>&1 || skip "mkfs.exfat could not make the image"
    loop_device "$work/image"
    mount.exfat-fuse "$loop" "$mnt" >/dev/null 2>&1 || skip "exfat-fuse could not mount the image"
    ignores_case=1 units=utf16
    ;;
  ntfs)
    need mkntfs ntfs-3g
    need ntfs-3g ntfs-3g
    need setfattr attr
    fuse_ok
    truncate -s 16M "$work/image"
    mkntfs -F -Q -q "$work/image" >/dev/null 2>&1 || skip "mkntfs could not make the image"
    loop_device "$work/image"
    ntfs-3g "$loop" "$mnt" >/dev/null 2>&1 || skip "ntfs-3g could not mount the image"
    short_names=1 units=utf16
    ;;
  fat)
    need mkfs.vfat dosfstools
    need fusefat fusefat
    need fusermount3 fuse3
    fuse_ok
    truncate -s 16M "$work/image"
    mkfs.vfat "$work/image" >/dev/null 2>&1 || skip "mkfs.vfat could not make the image"
    fusefat -o rw+ "$work/image" "$mnt" >/dev/null 2>&1 || skip "fusefat could not mount the image"
    daemon=$(pgrep -n -f "fusefat -o rw\+ $work/image" || true)
    ignores_case=1 units=utf16 ascii_only=1
    ;;
  wine)
    [ -n "$emulator" ] || skip "no Wine to run the Windows build with"
    [ -n "${WINEPREFIX:-}" ] || skip "no Wine prefix (scripts/test-windows.sh sets one up)"
    # Names are stored on the Linux folder beneath, in bytes. Wine keeps the journals in its prefix, shared with
    # the other Windows tests (ctest runs this one alone): the ones this test writes are removed at the end.
    ignores_case=1 short_names=1 units=bytes
    wine_journals="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Pelkora's Soft/Morvane2"
    ls "$wine_journals" >"$work/journals-before" 2>/dev/null
    ;;
  *)
    echo "fs_matrix: unknown file system $fs" >&2
    exit 2
    ;;
esac
mountpoint -q "$mnt" || [ "$fs" = local ] || [ "$fs" = wine ] || skip "the image is not mounted"
echo "fs_matrix $fs: $(findmnt -n -o FSTYPE "$mnt" 2>/dev/null || stat -f -c %T "$mnt") at $mnt"

failures=0
pass() { echo "ok - $fs: $1"; }
fail() {
  echo "FAIL - $fs: $1: $2"
  failures=$((failures + 1))
}

# The CLI on paths of the mount; under Wine the paths in the Windows form (Z: is the root).
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
run() {
  local args=() arg
  for arg in "$@"; do
    if [ -n "$emulator" ] && [[ $arg == /* ]]; then args+=("$(windows_path "$arg")"); else args+=("$arg"); fi
  done
  if [ -n "$emulator" ]; then
    timeout -s KILL 120 "$emulator" "$cli" "${args[@]}" >"$work/out" 2>"$work/err"
  else
    timeout -s KILL 60 "$cli" "${args[@]}" >"$work/out" 2>"$work/err"
  fi
}

# Each file holds its name as first written, so that a lost or swapped content shows.
make_files() {
  local folder=$1 name
  shift
  mkdir -p "$folder"
  for name in "$@"; do printf 'content of %s\n' "$name" >"$folder/$name"; done
}
# The folder's names and contents, one "name=content" per line, sorted.
listing() {
  local folder=$1 file
  for file in "$folder"/* "$folder"/.[!.]*; do
    [ -f "$file" ] || continue
    printf '%s=%s\n' "${file##*/}" "$(cat "$file")"
  done | LC_ALL=C sort
}
# expect_folder CASE FOLDER NAME=ORIGINAL...: exactly these names, each with the content it had.
expect_folder() {
  local what=$1 folder=$2 pair expected
  shift 2
  expected=$(for pair in "$@"; do printf '%s=content of %s\n' "${pair%%=*}" "${pair#*=}"; done | LC_ALL=C sort)
  if [ "$(listing "$folder")" = "$expected" ]; then
    pass "$what"
  else
    fail "$what" "found $(listing "$folder" | tr '\n' ' ')expected $(echo "$expected" | tr '\n' ' ')"
  fi
}
expect_status() {
  local what=$1 status=$2 expected=$3
  [ "$status" = "$expected" ] || fail "$what" "exit $status, expected $expected: $(head -c 300 "$work/err")"
}
# The reason in English, or in Japanese where the program speaks it (under Wine's Japanese locale).
expect_reason() {
  local what=$1 reason=$2 japanese=${3:-$2}
  grep -q -e "$reason" -e "$japanese" "$work/err" ||
    fail "$what" "no \"$reason\" on standard error: $(head -c 300 "$work/err")"
}
no_temporary_name() {
  local what=$1 folder=$2 left
  left=$(find "$folder" -name '*.Tmp*' -o -name '*.TMP*' | head -3)
  [ -z "$left" ] || fail "$what" "left under a temporary name: $left"
}

# ---- every conversion ----
convert() {
  local mode=$1 from=$2 to=$3 folder=$mnt/mode-$1 status
  make_files "$folder" "$from"
  run --mode "$mode" "$folder/$from"
  status=$?
  expect_status "$mode: $from" "$status" 0
  expect_folder "$mode: $from -> $to" "$folder" "$to=$from"
  no_temporary_name "$mode: $from" "$folder"
}
convert upper readme.txt README.TXT
convert upper-unless-lfn notes.txt NOTES.TXT
convert lower LOUD.TXT loud.txt
convert sfn short.txt SHORT.TXT
convert 8+3 verylongname.text VERYLONG.TEX
if [ "$ascii_only" = 1 ]; then
  # fusefat stores no full-width name: refused, the file kept.
  make_files "$mnt/mode-zenkaku" abc.txt
  run --mode zenkaku "$mnt/mode-zenkaku/abc.txt"
  expect_status "zenkaku on ASCII-only names" $? 1
  expect_folder "zenkaku refused, abc.txt kept" "$mnt/mode-zenkaku" abc.txt=abc.txt
else
  convert zenkaku abc.txt ａｂｃ.txt
  convert hankaku ＡＢＣ.txt ABC.txt
fi

# ---- a new name taken in other letters ----
folder=$mnt/taken
make_files "$folder" verylongname.txt verylong.txt
run --mode 8+3 "$folder/verylongname.txt"
status=$?
if [ "$ignores_case" = 1 ]; then
  expect_status "8+3 onto a name taken in other letters" "$status" 1
  expect_reason "8+3 onto a name taken in other letters" "exists" "同じ名前のファイルが既にあります"
  expect_folder "both files intact" "$folder" verylongname.txt=verylongname.txt verylong.txt=verylong.txt
else
  # Where case is told apart, VERYLONG.TXT is free beside verylong.txt; README.TXT beside readme.txt is taken.
  expect_status "8+3 beside a name in other letters" "$status" 0
  expect_folder "renamed beside it" "$folder" VERYLONG.TXT=verylongname.txt verylong.txt=verylong.txt
  folder=$mnt/taken-case
  make_files "$folder" readme.txt README.TXT
  run --mode upper "$folder/readme.txt"
  expect_status "upper onto another file's name" $? 1
  expect_folder "both files intact" "$folder" readme.txt=readme.txt README.TXT=README.TXT
fi

# ---- a long list naming each file twice ----
# The second naming comes a few paths later, in the next batch at times, checked while the batch before it is
# renamed: a look that catches its file mid-rename (between the temporary name and the new one, or under both
# names while a link and an unlink move it) must still find it done once, with nothing said.
folder=$mnt/twice
names=()
for ((i = 0; i < 120; i++)); do names+=("$(printf 'f%04d.txt' "$i")"); done
make_files "$folder" "${names[@]}"
: >"$work/twice"
for ((i = 0; i < 120; i++)); do
  for j in "$i" $((i - 3)); do
    ((j >= 0)) || continue
    path=$folder/${names[j]}
    if [ -n "$emulator" ]; then windows_path "$path" >>"$work/twice"; else printf '%s' "$path" >>"$work/twice"; fi
    printf '\n' >>"$work/twice"
  done
done
for ((i = 117; i < 120; i++)); do
  path=$folder/${names[i]}
  if [ -n "$emulator" ]; then windows_path "$path" >>"$work/twice"; else printf '%s' "$path" >>"$work/twice"; fi
  printf '\n' >>"$work/twice"
done
run --mode upper --files-from "$work/twice"
status=$?
expect_status "each file named twice" "$status" 0
[ ! -s "$work/err" ] || fail "each file named twice" "said: $(head -c 300 "$work/err")"
pairs=()
for name in "${names[@]}"; do pairs+=("$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')=$name"); done
expect_folder "each file named twice renamed once" "$folder" "${pairs[@]}"
no_temporary_name "each file named twice" "$folder"

# ---- SFN ----
folder=$mnt/sfn
make_files "$folder" "Long File Name.txt" "Another Long Name.txt" "no short name here.txt"
if [ "$fs" = ntfs ]; then
  # As Windows sets them: the first six letters, a tilde and a number, the extension's first three.
  setfattr -n system.ntfs_dos_name -v "LONGFI~1.TXT" "$folder/Long File Name.txt"
  setfattr -n system.ntfs_dos_name -v "ANOTHE~1.TXT" "$folder/Another Long Name.txt"
  run --mode sfn "$folder/Long File Name.txt" "$folder/Another Long Name.txt" "$folder/no short name here.txt"
  expect_status "sfn with one file without a short name" $? 1
  expect_reason "sfn of a file without a short name" "no short name" "ショートファイル名がありません"
  expect_folder "sfn to the DOS names" "$folder" "LONGFI~1.TXT=Long File Name.txt" \
    "ANOTHE~1.TXT=Another Long Name.txt" "no short name here.txt=no short name here.txt"
  no_temporary_name "sfn" "$folder"
elif [ "$fs" = wine ]; then
  # Wine makes a short name up for every long one.
  run --mode sfn "$folder/Long File Name.txt"
  expect_status "sfn under Wine" $? 0
  if listing "$folder" | LC_ALL=C grep -q '^[A-Z0-9_]*~[A-Z0-9]*\.TXT=content of Long File Name\.txt$'; then
    pass "sfn to Wine's short name"
  else
    fail "sfn to Wine's short name" "found $(listing "$folder" | tr '\n' ' ')"
  fi
else
  run --mode sfn "$folder/Long File Name.txt"
  expect_status "sfn where no short names are kept" $? 1
  expect_reason "sfn where no short names are kept" "no short name" "ショートファイル名がありません"
  expect_folder "sfn refused, the file kept" "$folder" "Long File Name.txt=Long File Name.txt" \
    "Another Long Name.txt=Another Long Name.txt" "no short name here.txt=no short name here.txt"
fi

# ---- a name too long for the file system ----
folder=$mnt/long
if [ "$units" = bytes ] && [ "$fs" != wine ]; then
  # 104 bytes of ASCII become 300 bytes of full-width letters.
  name=$(printf 'a%.0s' $(seq 100)).txt mode=zenkaku
elif [ "$ascii_only" = 0 ] && [ "$fs" != wine ]; then
  # 130 katakana with voiced marks become 260 half-width units.
  name=$(printf 'ガ%.0s' $(seq 130)).txt mode=hankaku
else
  # 254 letters: the case-only change's temporary name no longer fits. (Under Wine a name that Windows takes but
  # the Linux folder beneath does not is cut short by Wine, which no Windows drive does.)
  name=$(printf 'a%.0s' $(seq 250)).txt mode=upper
fi
make_files "$folder" "$name"
run --mode "$mode" "$folder/$name"
expect_status "$mode to a name too long" $? 1
# fusefat answers with another error, and Wine's texts of the system's errors are Japanese.
[ "$ascii_only" = 1 ] || [ "$fs" = wine ] || expect_reason "$mode to a name too long" "too long" "名前が長すぎます"
expect_folder "a name too long: the file kept" "$folder" "$name=$name"
no_temporary_name "a name too long" "$folder"

# ---- kill -9 during a run, the next start, --undo ----
folder=$mnt/kill
count=150
names=()
for ((i = 0; i < count; i++)); do names+=("file_$i.txt"); done
make_files "$folder" "${names[@]}"
before=$(listing "$folder")
if [ -z "$emulator" ] && command -v inotifywait >/dev/null; then
  # Killed at the twentieth name the folder reports made (a rename, a hard link, a placeholder), whatever the
  # machine's speed.
  mkfifo "$work/events"
  inotifywait -m -q -e moved_to -e create --format x "$folder" >"$work/events" 2>/dev/null &
  watcher=$!
  exec 3<"$work/events"
  sleep 0.2
  "$cli" --mode upper "$folder"/file_*.txt >/dev/null 2>&1 &
  victim=$!
  for ((i = 0; i < 20; i++)); do read -r -t 10 -u 3 _ || break; done
  kill -9 "$victim" 2>/dev/null
  wait "$victim" 2>/dev/null
  kill "$watcher" 2>/dev/null
  exec 3<&-
  run --recover
  expect_status "the next start after kill -9" $? 0
  no_temporary_name "nothing stranded after kill -9" "$folder"
  [ "$(listing "$folder" | sed 's/^[^=]*=//' | LC_ALL=C sort)" = "$(echo "$before" | sed 's/^[^=]*=//' | LC_ALL=C sort)" ] &&
    pass "every content kept after kill -9" || fail "every content kept after kill -9" "$(listing "$folder" | head -3)"
  [ -z "${MATRIX_KEEP:-}" ] || { "$cli" --history | head -3; ls "$folder" | head -12; j=$(ls -t "$XDG_STATE_HOME"/*/*/*.journal | head -1); head -c 1500 "$j"; }
  run --undo
  expect_status "--undo after kill -9" $? 0
  if [ "$(listing "$folder")" = "$before" ]; then
    pass "--undo gives every file its name back"
  else
    fail "--undo gives every file its name back" "$(diff <(echo "$before") <(listing "$folder") | head -4 | tr '\n' ' ')"
  fi
else
  # Under Wine a kill of the Windows process is no kill -9 of ours: the run and its undo only.
  run --mode upper "$folder"/file_*.txt
  expect_status "a run over $count files" $? 0
  run --undo
  expect_status "--undo" $? 0
  [ "$(listing "$folder")" = "$before" ] && pass "--undo gives every file its name back" ||
    fail "--undo gives every file its name back" "$(listing "$folder" | head -3)"
fi

# ---- a read-only mount: refused before anything is tried, with its reason, in the dry run and the run ----
remount_read_only() {
  case $fs in
    exfat) umount "$mnt" && mount.exfat-fuse -o ro "$loop" "$mnt" >/dev/null 2>&1 ;;
    ntfs) umount "$mnt" && ntfs-3g -o ro "$loop" "$mnt" >/dev/null 2>&1 ;;
    fat)
      fusermount3 -u "$mnt" && fusefat -o ro "$work/image" "$mnt" >/dev/null 2>&1 &&
        daemon=$(pgrep -n -f "fusefat -o ro $work/image" || true)
      ;;
    *) return 1 ;;
  esac
}
if remount_read_only; then
  folder=$mnt/taken
  before=$(listing "$folder")
  run --dry-run --mode upper "$folder/verylong.txt"
  expect_status "the dry run on a read-only mount" $? 1
  expect_reason "the dry run on a read-only mount" "the folder cannot be written" "書き込みできないフォルダのため変更できません"
  run --mode upper "$folder/verylong.txt"
  expect_status "a run on a read-only mount" $? 1
  expect_reason "a run on a read-only mount" "the folder cannot be written" "書き込みできないフォルダのため変更できません"
  [ "$(listing "$folder")" = "$before" ] && pass "a read-only mount: every file kept" ||
    fail "a read-only mount: every file kept" "$(listing "$folder" | tr '\n' ' ')"
fi

[ -z "${MATRIX_KEEP:-}" ] || { cat "$work/out" "$work/err"; ls "$folder"; }
[ "$failures" = 0 ] || { echo "fs_matrix $fs: $failures failed"; exit 1; }
echo "fs_matrix $fs: all passed"
