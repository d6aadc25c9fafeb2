#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each one for a
# bounded time; exits non-zero when a target finds a crash, a hang, a leak or a broken invariant.
# Usage: scripts/fuzz.sh [--brief] [--build-dir DIR] [SECONDS] [TARGET...]
#   SECONDS  time per target (default 600); all targets run at once, one process each
#   --brief  a few seconds per target, one after the other, starting from the committed corpus only (./test.sh)
#   --keep-going  go on after a finding (libFuzzer's fork mode, one worker), keeping the input of each one
# The committed seeds in fuzz/corpus/<target> are only read; new inputs go to DIR/corpus/<target>, and the input
# of a finding to DIR/artifacts/<target>/ (replay it with: DIR/fuzz/<target> FILE).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/fuzz
brief=0
keep_going=0
seconds=600
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --brief) brief=1 ;;
    --keep-going) keep_going=1 ;;
    --build-dir) build=$2; shift ;;
    [0-9]*) seconds=$1 ;;
    fuzz_*) targets+=("$1") ;;
    *) echo "fuzz: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_commandline fuzz_settings fuzz_journal fuzz_conversions)
[ "$brief" -eq 0 ] || seconds=4

command -v clang++ >/dev/null || { echo "fuzz: clang++ not found (scripts/setup.sh installs it)" >&2; exit 1; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMORVANE2_FUZZ=ON -DMORVANE2_TESTS=OFF -DMORVANE2_GUI=OFF -DMORVANE2_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

# The longest input worth trying: the command line needs room for more than 1000 paths.
max_len() {
  case "$1" in
    fuzz_commandline) echo 8192 ;;
    fuzz_settings | fuzz_journal) echo 4096 ;;
    *) echo 1024 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs in a subshell of its own, which becomes the fuzzer, so that the pid the script keeps is the fuzzer's.
run_target() {
  local target=$1 corpus=$build/corpus/$1 log=$build/logs/$1.log
  [ "$brief" -eq 0 ] || { corpus=$build/brief-corpus/$1; rm -rf "$corpus"; }
  mkdir -p "$corpus" "$build/artifacts/$target" "$build/logs"
  local args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
              -print_final_stats=1 -artifact_prefix="$build/artifacts/$target/")
  [ -f "$root/fuzz/$target.dict" ] && args+=(-dict="$root/fuzz/$target.dict")
  [ "$keep_going" -eq 0 ] || args+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
  exec "$build/fuzz/$target" "${args[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1
}

report() {
  local target=$1 status=$2 log=$build/logs/$1.log
  local done_line execs
  done_line=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
  if [ "$keep_going" -eq 1 ]; then
    echo "fuzz: $target exit $status, ${seconds}s: ${done_line:-no summary}; findings kept:"
    ls "$build/artifacts/$target" | sed 's/^/  /'
  elif [ "$status" -eq 0 ]; then
    echo "fuzz: $target ok, ${seconds}s, ${execs:-?} runs: ${done_line:-no summary}"
  else
    echo "fuzz: $target FAILED (exit $status); log $log" >&2
    local finding
    finding=$(grep -E -A40 'BROKEN INVARIANT|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log" ||
              true)
    if [ -n "$finding" ]; then
      printf '%s\n' "$finding" | head -n 60 >&2
      printf '%s\n' "$finding" | head -n 60 | grep -q 'Test unit written' || grep -E 'Test unit written' "$log" >&2 || true
    else
      tail -n 40 "$log" >&2
    fi
  fi
}

failed=0
pids=()
# Stopping the script stops the fuzzers it started.
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' INT TERM
if [ "$brief" -eq 1 ]; then
  for target in "${targets[@]}"; do
    status=0
    ( run_target "$target" ) || status=$?
    report "$target" "$status"
    [ "$status" -eq 0 ] || failed=1
  done
else
  for target in "${targets[@]}"; do
    ( run_target "$target" ) &
    pids+=($!)
  done
  for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    report "${targets[$i]}" "$status"
    [ "$status" -eq 0 ] || failed=1
  done
fi
if [ "$keep_going" -eq 1 ]; then
  for target in "${targets[@]}"; do
    [ -z "$(ls -A "$build/artifacts/$target")" ] || failed=1
  done
fi
exit "$failed"
