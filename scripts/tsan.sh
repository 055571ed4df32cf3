#!/usr/bin/env bash
# Builds the test suite with ThreadSanitizer in build-tsan/ (or $BUILD_DIR) and runs it. The game is
# single-threaded by design; what runs elsewhere (HTTP, the simulated ad networks, the back end) hands
# its results to the main thread, and this run checks those hand-overs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build-tsan}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_BUILD_BENCH=OFF -DMG_SANITIZE=thread > /dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
export TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1}
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
