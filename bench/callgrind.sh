#!/usr/bin/env bash
# Counts instructions of the timed parts of an anchored benchmark under callgrind, where wall time on
# a shared machine is too noisy to compare: for every case, the game's side and its anchor, each in a
# valgrind process of its own, per step, and their ratio. The two processes hand each other their end
# states (MG_SAME_STATE_DIR), so a case whose two sides did not reach the same state fails here too.
#   bench/callgrind.sh fruit [FILTER]    bench_fruit_drop_frame: the frame against raw Box2D
#   bench/callgrind.sh battle [FILTER]   bench_battle_fight_step: the fight step against the Bullet replay
#   bench/callgrind.sh engine [FILTER]   bench_engine_frame: the updates frame against the plain loop
# FILTER (an extended regular expression) picks the cases whose arguments match, e.g. 'fruits:200/'.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
command -v valgrind > /dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
# Per program: the game's benchmark and its timed function, then each anchor and its timed function.
case ${1:-} in
  fruit) BIN=bench_fruit_drop_frame; GAME=BM_FruitDropFrame:RunFrames
         ANCHORS="BM_Box2DStepAlone:RunRawSteps BM_Box2DSameCalls:RunRawSameCalls" ;;
  battle) BIN=bench_battle_fight_step; GAME=BM_FightStep:RunFightSteps; ANCHORS="BM_BulletReplay:RunReplay" ;;
  engine) BIN=bench_engine_frame; GAME=BM_UpdatesFrame:RunFrames; ANCHORS="BM_PlainUpdateLoop:RunPlainLoop" ;;
  *) echo "usage: bench/callgrind.sh fruit|battle|engine [FILTER]" >&2; exit 2 ;;
esac
BIN="$BUILD_DIR/bench/$BIN"
[ -x "$BIN" ] || { echo "build $BIN first (scripts/build.sh)" >&2; exit 2; }
FILTER=${2:-.}
export MG_BENCH_ONCE=1  # one run of each case: instruction counts do not vary
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
export MG_SAME_STATE_DIR="$OUT"
TESTS=$("$BIN" --benchmark_list_tests)

# benchmark name, function to count -> "instructions steps" of that function and below in one run
count() {
  valgrind --tool=callgrind --callgrind-out-file="$OUT/cg" --toggle-collect="*$2*" \
    "$BIN" --benchmark_filter="^$1\$" > "$OUT/run" 2> "$OUT/log" || { cat "$OUT/log" >&2; exit 1; }
  local ir steps
  ir=$(awk '/Collected :/ { print $NF; exit }' "$OUT/log")
  steps=$(grep -o 'steps=[0-9.k]*' "$OUT/run" | head -1 | sed 's/steps=//; s/k$/000/; s/M$/000000/')
  echo "$ir ${steps:-1}"
}

printf '%-40s %14s %14s %7s\n' case game_Ir/step anchor_Ir/step ratio
for game_test in $(grep "^${GAME%%:*}/" <<< "$TESTS" | grep -E -- "$FILTER"); do
  args=${game_test#*/}
  for anchor in $ANCHORS; do
    anchor_test="${anchor%%:*}/$args"
    grep -qxF "$anchor_test" <<< "$TESTS" || continue
    game=$(count "$game_test" "${GAME#*:}")
    anchor_counted=$(count "$anchor_test" "${anchor#*:}")
    read -r game_ir steps <<< "$game"
    read -r anchor_ir _ <<< "$anchor_counted"
    awk -v c="${args%%/iterations*}" -v g="$game_ir" -v a="$anchor_ir" -v s="$steps" \
      'BEGIN { printf "%-40s %14.0f %14.0f %7.3f\n", c, g / s, a / s, g / a }'
  done
done
