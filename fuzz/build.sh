#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/CMakeLists.txt (the project built with clang, the fuzzer's
# instrumentation and address and undefined-behaviour checks, in fuzz/out/build/) and, with "run",
# fuzzes them from their committed seeds, one after another, each target's output going to
# fuzz/out/<name>/fuzz.log. A crash, a leak or a timeout stops the script with an error and the log's end.
#   fuzz/build.sh                                       build every target
#   fuzz/build.sh run 600                               build, then fuzz each target for ten minutes
#   fuzz/build.sh run 600 push_form_fuzzer              only the back end's push parser
#   FUZZ_RUNS=1000000 fuzz/build.sh run 0 push_form_fuzzer   stop after a million executions instead
# Each target <name> has seeds in fuzz/corpus/<name>/ and a dictionary fuzz/<name>.dict. What a run
# finds stays out of the work tree's tracked files: the growing corpus goes to fuzz/out/<name>/corpus/
# and crashes to fuzz/out/<name>/crashes/ (fuzz/out/ is git-ignored).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=fuzz/out
CXX=${CXX_FUZZ:-clang++}
# Every target is one mg_fuzzer line of fuzz/CMakeLists.txt: one added there is built and run here.
mapfile -t ALL < <(sed -n 's/^mg_fuzzer(\([a-z0-9_]*\) .*/\1/p' fuzz/CMakeLists.txt)

MODE=${1:-build}
SECONDS_TO_RUN=${2:-600}
TARGETS=("${ALL[@]}")
if [ -n "${3:-}" ]; then
  [[ " ${ALL[*]} " == *" $3 "* ]] || { echo "fuzz/build.sh: no target $3 (targets: ${ALL[*]})" >&2; exit 2; }
  TARGETS=("$3")
fi

cmake -S . -B "$OUT/build" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMG_BUILD_TESTS=OFF -DMG_BUILD_BENCH=OFF -DMG_BUILD_FUZZ=ON \
  -DMG_SANITIZE=fuzzer-no-link,address,undefined > /dev/null
cmake --build "$OUT/build" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
for t in "${TARGETS[@]}"; do
  mkdir -p "$OUT/$t/corpus" "$OUT/$t/crashes"
  cp "$OUT/build/fuzz/$t" "$OUT/$t/$t"
  echo "built $OUT/$t/$t"
done

if [ "$MODE" = "run" ]; then
  for t in "${TARGETS[@]}"; do
    limits=(-max_total_time="$SECONDS_TO_RUN")
    [ -n "${FUZZ_RUNS:-}" ] && limits+=(-runs="$FUZZ_RUNS")
    log="$OUT/$t/fuzz.log"
    if ! "$OUT/$t/$t" "${limits[@]}" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -dict="fuzz/$t.dict" \
        -artifact_prefix="$OUT/$t/crashes/" -print_final_stats=1 "$OUT/$t/corpus" "fuzz/corpus/$t" > "$log" 2>&1; then
      tail -n 80 "$log" >&2
      echo "fuzz/build.sh: $t failed: the input is in $OUT/$t/crashes/, the whole log in $log" >&2
      exit 1
    fi
    echo "fuzzed $t: $(grep -m1 '^Done' "$log"), $(grep -m1 '^stat::new_units_added' "$log" | tr -s ' ') (log: $log)"
  done
fi
