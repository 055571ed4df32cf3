#!/usr/bin/env bash
# Builds everything and runs the whole test suite, then builds the suite again with AddressSanitizer
# and UndefinedBehaviorSanitizer (no recovery: the first fault fails its test) in build-asan/ (or
# $ASAN_BUILD_DIR) and runs it there too, and last builds every libFuzzer target with clang and fuzzes
# each for a few seconds ($FUZZ_SECONDS, 5) from its seeds, so that the fuzz build keeps compiling.
#   scripts/test.sh                    all three
#   scripts/test.sh --no-sanitizers    the plain run only
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
if [ "${1:-}" = "--no-sanitizers" ]; then exit 0; fi

ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$ASAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_BUILD_BENCH=OFF \
  -DMG_SANITIZE=address,undefined > /dev/null
cmake --build "$ASAN_BUILD_DIR" -j "$JOBS"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
ctest --test-dir "$ASAN_BUILD_DIR" --output-on-failure -j "$JOBS"

fuzz/build.sh run "${FUZZ_SECONDS:-5}"
