#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with address and undefined-behaviour checks) into fuzz/out/
# and, with "run", fuzzes them from their committed seeds.
#   fuzz/build.sh                              build every target
#   fuzz/build.sh run 600                      build, then fuzz each target for ten minutes
#   fuzz/build.sh run 600 push_form            only the back end's push parser
#   FUZZ_RUNS=1000000 fuzz/build.sh run 0 push_form   stop after a million executions instead
#
# Targets (fuzz/<name>_fuzzer.cpp, seeds, dictionary):
#   apply_fetched_config  the game applying a fetched document      fuzz/corpus/seed       fuzz/fetched_document.dict
#   push_form             the back end's media type, form and push  fuzz/corpus/push_form  fuzz/push_form.dict
# What a run finds stays out of the work tree's tracked files: the growing corpus goes to
# fuzz/out/<name>/corpus and crashes to fuzz/out/<name>/crashes/ (fuzz/out/ is git-ignored).
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=fuzz/out
CXX=${CXX_FUZZ:-clang++}
FLAGS=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
ALL=(apply_fetched_config push_form)

build() {
  local name=$1
  mkdir -p "$OUT/$name/corpus" "$OUT/$name/crashes"
  case "$name" in
    apply_fetched_config)
      "$CXX" "${FLAGS[@]}" -Isrc fuzz/apply_fetched_config_fuzzer.cpp \
        src/ad_mediation/config_document.cpp src/ad_mediation/ad_config.cpp src/ad_mediation/secret_redaction.cpp \
        src/platform/storage/json.cpp -o "$OUT/$name/$name" ;;
    push_form)
      "$CXX" "${FLAGS[@]}" -Iapps/mediation-server -Isrc fuzz/push_form_fuzzer.cpp \
        apps/mediation-server/form_body.cpp apps/mediation-server/document_mapping.cpp -o "$OUT/$name/$name" ;;
    *) echo "fuzz/build.sh: no target $name (targets: ${ALL[*]})" >&2; exit 2 ;;
  esac
  echo "built $OUT/$name/$name"
}

seeds() { case "$1" in apply_fetched_config) echo fuzz/corpus/seed ;; *) echo "fuzz/corpus/$1" ;; esac; }
dict() { case "$1" in apply_fetched_config) echo fuzz/fetched_document.dict ;; *) echo "fuzz/$1.dict" ;; esac; }

MODE=${1:-build}
SECONDS_TO_RUN=${2:-600}
shift $(( $# > 2 ? 2 : $# ))
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")
for t in "${TARGETS[@]}"; do build "$t"; done
if [ "$MODE" = "run" ]; then
  for t in "${TARGETS[@]}"; do
    limits=(-max_total_time="$SECONDS_TO_RUN")
    [ -n "${FUZZ_RUNS:-}" ] && limits+=(-runs="$FUZZ_RUNS")
    echo "fuzzing $t"
    "$OUT/$t/$t" "${limits[@]}" -max_len=4096 -timeout=10 -rss_limit_mb=2048 -dict="$(dict "$t")" \
      -artifact_prefix="$OUT/$t/crashes/" -print_final_stats=1 "$OUT/$t/corpus" "$(seeds "$t")"
  done
fi

# The targets of fuzz/CMakeLists.txt, on the project built with clang and the fuzzer's instrumentation.
# Each has a seed corpus fuzz/corpus/<target>/ and a dictionary fuzz/<target>.dict; the work corpus
# and crashes stay in fuzz/out/ (ignored by git).
#   fuzz/build.sh run SECONDS [TARGET]   runs one target, or each in turn, for SECONDS
TARGETS=()
TARGETS+=(game_data_fuzzer)
TARGETS+=(script_fuzzer)
TARGETS+=(battle_data_fuzzer)
TARGETS+=(fruit_drop_data_fuzzer)
cmake -S . -B "$OUT/build" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMG_BUILD_TESTS=OFF -DMG_BUILD_BENCH=OFF -DMG_BUILD_FUZZ=ON \
  -DMG_SANITIZE=fuzzer-no-link,address,undefined > /dev/null
cmake --build "$OUT/build" -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]}"
for t in "${TARGETS[@]}"; do cp "$OUT/build/fuzz/$t" "$OUT/$t" && echo "built $OUT/$t"; done
if [ "${1:-}" = "run" ]; then
  for t in "${TARGETS[@]}"; do
    if [ -n "${3:-}" ] && [ "$t" != "$3" ]; then continue; fi
    mkdir -p "$OUT/work/$t" "$OUT/crashes/$t"
    "$OUT/$t" -max_total_time="${2:-600}" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -dict="fuzz/$t.dict" \
      -artifact_prefix="$OUT/crashes/$t/" -print_final_stats=1 "$OUT/work/$t" "fuzz/corpus/$t"
  done
fi
