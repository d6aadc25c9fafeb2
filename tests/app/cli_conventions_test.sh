#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# morvane2-cli as other command-line programs work: names from standard input, --json read by a JSON library
# (a name that is not UTF-8 included), -q, -V, and a --help that fits 80 columns.
# Usage: cli_conventions_test.sh CLI
set -u
cli=$1
python=$(command -v /usr/bin/python3 || command -v python3) || { echo "SKIP: python3 is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
names() { (cd "$1" && ls | LC_ALL=C sort | tr '\n' ' '); }

# find | morvane2-cli: one name a line, and with -0 one a NUL.
mkdir -p "$work/find/sub"
for name in A.TXT sub/B.TXT keep.DOC "sub/line
break.TXT"; do echo x >"$work/find/$name"; done
find "$work/find" -name '*.TXT' ! -name '*
*' | "$cli" -m lower >"$work/out" 2>"$work/err" || fail "find | cli: exit $?: $(cat "$work/err")"
[ "$(names "$work/find")" = "a.txt keep.DOC sub " ] || fail "find | cli: $(names "$work/find")"
find "$work/find/sub" -name '*.TXT' -print0 | "$cli" -0 -m lower >"$work/out" 2>"$work/err" ||
  fail "find -print0 | cli -0: exit $?: $(cat "$work/err")"
[ -e "$work/find/sub/b.txt" ] && [ -e "$work/find/sub/line
break.txt" ] || fail "find -print0 | cli -0: $(names "$work/find/sub")"
grep -q '全て終了しました' "$work/out" || fail "the run log is missing: $(cat "$work/out")"

# -q: nothing on standard output; the run still renames.
echo x >"$work/find/Q.TXT"
"$cli" -q -m lower "$work/find/Q.TXT" >"$work/out" 2>"$work/err" || fail "-q: exit $?"
[ -s "$work/out" ] && fail "-q printed: $(cat "$work/out")"
[ -e "$work/find/q.txt" ] || fail "-q: not renamed"

# -V and --version.
for option in -V --version; do
  "$cli" "$option" | grep -q '^morvane2-cli [0-9]' || fail "$option: $("$cli" "$option")"
done

# --help within 80 columns (East Asian wide characters take two).
"$cli" --help >"$work/help" || fail "--help: exit $?"
"$python" - "$work/help" <<'PY' || fail "--help is wider than 80 columns"
import sys, unicodedata
bad = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines()
       if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in l) > 80]
for l in bad: print("too wide:", l)
sys.exit(1 if bad else 0)
PY

# --json, run and dry run: every line one object that a JSON parser reads; a name that is not UTF-8 comes as its
# bytes, and those bytes name the file on disk.
mkdir -p "$work/json"
printf x >"$work/json/$(printf 'N\xff\xfe.TXT')"
printf x >"$work/json/Plain.TXT"
printf x >"$work/json/日本語 \"q\".TXT"
for dry in -n ""; do
  "$cli" $dry --json -m lower "$work/json/"* "$work/json/missing" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 1 ] || fail "--json $dry: exit $status, not 1 (a missing file)"
  "$python" - "$work/out" "$work/json" "$dry" <<'PY' || fail "--json $dry: $(cat "$work/out")"
import json, os, sys
out, folder, dry = sys.argv[1], os.fsencode(sys.argv[2]), sys.argv[3] == "-n"
def name(value):
    return bytes.fromhex(value["bytes"]) if isinstance(value, dict) else os.fsencode(value)
seen = {}
for line in open(out, "rb").read().decode("utf-8").splitlines():
    record = json.loads(line)
    assert set(record) == {"old", "new", "outcome", "reason"}, record
    seen[os.path.basename(name(record["old"]))] = record
assert seen[b"missing"]["outcome"] == "skipped" and seen[b"missing"]["new"] is None, seen[b"missing"]
odd = seen[b"N\xff\xfe.TXT"]
assert isinstance(odd["old"], dict) and odd["outcome"] == "unchanged" and odd["reason"], odd
assert os.path.exists(name(odd["old"])), odd
for old, new in ((b"Plain.TXT", b"plain.txt"), ("日本語 \"q\".TXT".encode(), "日本語 \"q\".txt".encode())):
    record = seen[old]
    assert record["outcome"] == "renamed" and name(record["new"]) == os.path.join(folder, new), record
    assert os.path.exists(name(record["old"] if dry else record["new"])), record
PY
done

# The language from the locale: Japanese gives Japanese help and errors; C keeps the Japanese log with English help
# and errors; any other language gives English everywhere.
mkdir -p "$work/lang"
for locale in ja_JP.UTF-8 C.UTF-8 en_US.UTF-8 de_DE.UTF-8; do
  echo x >"$work/lang/F.TXT"
  LANG=$locale "$cli" -m lower "$work/lang/F.TXT" "$work/lang/missing" >"$work/out" 2>"$work/err"
  LANG=$locale "$cli" --help >"$work/help"
  case $locale in
    ja_JP.UTF-8) log='　に変更しました' error='ファイルがないため' help='各ファイルを変換後の名前に変更します' ;;
    C.UTF-8) log='　に変更しました' error='no such file, skipped' help='Renames each file' ;;
    *) log='　Done' error='no such file, skipped' help='Renames each file' ;;
  esac
  grep -qx "$log" "$work/out" || fail "$locale: the log: $(cat "$work/out")"
  grep -q "$error" "$work/err" || fail "$locale: the error: $(cat "$work/err")"
  grep -q "$help" "$work/help" || fail "$locale: the help: $(head -5 "$work/help")"
  rm -f "$work/lang/"*
done
# The reasons too: a name taken by another file.
echo x >"$work/lang/G.TXT"
echo y >"$work/lang/g.txt"
LANG=ja_JP.UTF-8 "$cli" -m lower "$work/lang/G.TXT" >"$work/out" 2>"$work/err"
grep -q '同じ名前のファイルが既にあります' "$work/err" || fail "ja_JP: the reason: $(cat "$work/err")"
LANG=C.UTF-8 "$cli" -m lower "$work/lang/G.TXT" >"$work/out" 2>"$work/err"
grep -q 'a file of that name exists' "$work/err" || fail "C: the reason: $(cat "$work/err")"
rm -f "$work/lang/"*
# LANGUAGE comes first, its first entry deciding.
echo x >"$work/lang/F.TXT"
LANGUAGE=en:ja LANG=ja_JP.UTF-8 "$cli" -m lower "$work/lang/F.TXT" >"$work/out" 2>&1
grep -qx '　Done' "$work/out" || fail "LANGUAGE=en:ja: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "cli_conventions_test: all passed"
exit $((failures > 0))
