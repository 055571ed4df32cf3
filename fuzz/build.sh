#!/usr/bin/env bash
# Builds the libFuzzer target for applying fetched documents (clang, with address and undefined-
# behaviour checks) and, with "run [SECONDS]", runs it on the seed corpus (default 600 s).
#   fuzz/build.sh            build fuzz/out/apply_fetched_config_fuzzer
#   fuzz/build.sh run 600    build, then fuzz for ten minutes
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=fuzz/out
mkdir -p "$OUT" fuzz/corpus/work
CXX=${CXX_FUZZ:-clang++}
"$CXX" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Isrc fuzz/apply_fetched_config_fuzzer.cpp \
  src/ad_mediation/config_document.cpp src/ad_mediation/ad_config.cpp src/ad_mediation/secret_redaction.cpp \
  src/platform/storage/json.cpp -o "$OUT/apply_fetched_config_fuzzer"
echo "built $OUT/apply_fetched_config_fuzzer"
if [ "${1:-}" = "run" ]; then
  SECONDS_TO_RUN=${2:-600}
  "$OUT/apply_fetched_config_fuzzer" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/fetched_document.dict -print_final_stats=1 fuzz/corpus/work fuzz/corpus/seed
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
