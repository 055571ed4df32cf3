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
