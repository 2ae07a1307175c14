#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (address and undefined-behaviour sanitizers, the whole
# code instrumented) in build-fuzz/ and runs each one briefly from the seed corpus in
# fuzz/corpus/. A finding stops the script with the target's status and leaves its crash file
# in build-fuzz/findings/.
#   FUZZ_SECONDS=n   seconds per target (default: 30 s shared by all of them, at least 1 s each)
#   FUZZ_TARGETS="a b"  only these targets (names without the fuzz_ prefix)
#   FUZZ_RUNS=n      run each target for n executions instead of a time
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-"$here/build-fuzz"}
all=(record_reader record_file group_names settings csv_rows clipboard history picture
     printer_choice exchange_files key_signal window_signal postcard_settings postal_code csv_file)
# The longest input each target is given. The files whose records are a few dozen short lines (a
# record file, the group names, tiv13.ini, atena.ini, the printer choice, the exchange files) get
# 4 KiB, twice their longest seed; CSV text gets 8 KiB, room for a few dozen rows; the rest 64 KiB.
declare -A max_len=([record_reader]=4096 [record_file]=4096 [group_names]=4096 [settings]=4096
  [printer_choice]=4096 [postcard_settings]=4096 [exchange_files]=4096 [csv_rows]=8192 [clipboard]=8192
  [csv_file]=8192)
targets=(${FUZZ_TARGETS:-${all[@]}})
seconds=${FUZZ_SECONDS:-$(( ${#targets[@]} >= 30 ? 1 : 30 / ${#targets[@]} ))}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
cmake -S "$here" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARBELLO_FUZZ=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")
mkdir -p "$build/findings"
# The targets' scratch files (the readers that take a path) go to a folder in memory, removed at the end.
scratch=$(mktemp -d "$( [ -w /dev/shm ] && echo /dev/shm || echo "${TMPDIR:-/tmp}")/marbello-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export MARBELLO_FUZZ_SCRATCH="$scratch"
export QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt keeps a few allocations for the life of the process; leaks are not what these runs look for.
export ASAN_OPTIONS=detect_leaks=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  limit=(-max_total_time="$seconds")
  [ -n "${FUZZ_RUNS:-}" ] && limit=(-runs="$FUZZ_RUNS")
  echo "fuzz_$t: ${FUZZ_RUNS:-$seconds s}"
  "$build/fuzz/fuzz_$t" "${limit[@]}" -max_len="${max_len[$t]:-65536}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/${t}-" "$work" "$here/fuzz/corpus/$t" 2>"$build/fuzz_$t.log" || {
    tail -40 "$build/fuzz_$t.log"
    echo "fuzz_$t: FINDING (see $build/findings/)"
    exit 1
  }
  grep -E '^stat::number_of_executed_units' "$build/fuzz_$t.log" | sed "s/^/fuzz_$t /"
done
echo "fuzz: no findings"
