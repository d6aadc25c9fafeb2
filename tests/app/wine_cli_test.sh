#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2-cli.exe under Wine: --files-from lists of Japanese names in UTF-8 (LF, CRLF, with a byte order mark),
# UTF-16LE and CP932, and wildcards that the program expands itself.
# Usage: wine_cli_test.sh WINE CLI_EXE
set -u
wine=$1 cli=$2
command -v iconv >/dev/null || { echo "SKIP: the iconv program is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
winpath() { local p="Z:$1"; echo "${p//\//\\}"; }
names() { (cd "$1" && ls | LC_ALL=C sort | tr '\n' ' '); }

# 表 is 95 5C in CP932: a trail byte that is a backslash.
run_list() {
  local label=$1 encode=$2 dir=$work/$1
  mkdir -p "$dir/files"
  for name in 日本語.TXT 表示.TXT A.TXT; do echo x >"$dir/files/$name"; done
  local w
  w=$(winpath "$dir/files")
  printf '%s\r\n%s\r\n%s\r\n' "$w\\日本語.TXT" "$w\\表示.TXT" "$w\\A.TXT" | $encode >"$dir/list"
  "$wine" "$cli" -m lower --files-from "$(winpath "$dir/list")" >"$dir/out" 2>"$dir/err"
  local status=$?
  [ "$status" -eq 0 ] || fail "$label: exit $status: $(cat "$dir/err")"
  local got
  got=$(names "$dir/files")
  [ "$got" = "a.txt 日本語.txt 表示.txt " ] || fail "$label: names after the run: $got"
}
utf8_lf() { tr -d '\r'; }
utf8_crlf() { cat; }
utf8_bom() { printf '\xEF\xBB\xBF'; cat; }
utf16le_bom() { printf '\xFF\xFE'; iconv -f UTF-8 -t UTF-16LE; }
cp932() { iconv -f UTF-8 -t CP932; }
for encode in utf8_lf utf8_crlf utf8_bom utf16le_bom cp932; do run_list "$encode" "$encode"; done

# The same lists through standard input, read as the bytes they are: 戚 is 1A 62 in UTF-16LE, and 0x1A is the end
# of a file to a stream read as text, which would end the list there.
run_stdin() {
  local label=$1 encode=$2 dir=$work/stdin-$1
  mkdir -p "$dir/files"
  for name in 親戚.TXT 日本語.TXT A.TXT; do echo x >"$dir/files/$name"; done
  local w
  w=$(winpath "$dir/files")
  printf '%s\r\n%s\r\n%s\r\n' "$w\\親戚.TXT" "$w\\日本語.TXT" "$w\\A.TXT" | $encode >"$dir/list"
  "$wine" "$cli" -m lower --files-from - <"$dir/list" >"$dir/out" 2>"$dir/err"
  local status=$?
  [ "$status" -eq 0 ] || fail "stdin $label: exit $status: $(cat "$dir/err")"
  local got
  got=$(names "$dir/files")
  [ "$got" = "a.txt 日本語.txt 親戚.txt " ] || fail "stdin $label: names after the run: $got"
}
for encode in utf8_crlf utf16le_bom; do run_stdin "$encode" "$encode"; done

# Every match of a wildcard, absolute or against the current folder; one that matches nothing exits 1.
for form in absolute relative; do
  dir=$work/wild-$form
  mkdir -p "$dir"
  for name in A.TXT B.TXT C.TXT D.TXT keep.DOC; do echo x >"$dir/$name"; done
  if [ "$form" = absolute ]; then pattern="$(winpath "$dir")\\*.TXT"; else pattern='*.TXT'; fi
  (cd "$dir" && "$wine" "$cli" -m lower "$pattern") >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$form *.TXT: exit $status: $(cat "$work/err")"
  got=$(names "$dir")
  [ "$got" = "a.txt b.txt c.txt d.txt keep.DOC " ] || fail "$form *.TXT: names after the run: $got"
done
dir=$work/wild-absolute
"$wine" "$cli" -m lower "$(winpath "$dir")\\*.XLS" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "no match: exit $status, not 1"
# Reported in the user's language: Japanese in this Wine setup.
grep -q 'no file matches\|一致するファイルがない' "$work/err" || fail "no match: not reported: $(cat "$work/err")"
got=$(names "$dir")
[ "$got" = "a.txt b.txt c.txt d.txt keep.DOC " ] || fail "no match: names changed: $got"

[ "$failures" -eq 0 ] && echo "wine_cli_test: all passed"
exit $((failures > 0))
