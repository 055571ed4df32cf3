#!/usr/bin/env bash
# Counts instructions of a benchmark's timed part under callgrind, where wall time is too noisy to
# compare: the fruit-drop frame against the raw Box2D step over the same steps, per case, and in the
# aiming cases also against raw Box2D making the same calls (the held body's moves, the aiming ray).
#   bench/callgrind.sh                 every case of bench_fruit_drop_frame
#   bench/callgrind.sh 'fruits:200'    the cases whose name matches
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
BIN="$BUILD_DIR/bench/bench_fruit_drop_frame"
[ -x "$BIN" ] || { echo "build $BIN first (scripts/build.sh)" >&2; exit 2; }
command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
FILTER=${1:-.}
export MG_BENCH_ONCE=1  # one run of each case: instruction counts do not vary
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
count() {  # benchmark filter, function to count -> instructions in that function and below
  valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" --toggle-collect="*$2*" \
    "$BIN" --benchmark_filter="$1" > /dev/null 2> "$OUT/log"
  awk '/Collected :/ { print $NF; exit }' "$OUT/log"
}
printf '%-32s %14s %14s %7s %14s %7s\n' case frame_Ir/step step_Ir/step ratio calls_Ir/step ratio
for args in $("$BIN" --benchmark_list_tests | grep BM_FruitDropFrame | grep -E "$FILTER" | sed 's|BM_FruitDropFrame/||; s|/iterations.*||'); do
  # One run of 100 steps (kFramesPerRun).
  frame=$(count "BM_FruitDropFrame/$args/" RunFrames)
  raw=$(count "BM_Box2DStepAlone/$args/" RunRawSteps)
  calls=$raw
  case $args in *aim:1*) calls=$(count "BM_Box2DSameCalls/$args/" RunRawStepsAiming) ;; esac
  awk -v c="$args" -v f="$frame" -v r="$raw" -v s="$calls" \
    'BEGIN { printf "%-32s %14.0f %14.0f %7.2f %14.0f %7.2f\n", c, f / 100, r / 100, f / r, s / 100, f / s }'
done
