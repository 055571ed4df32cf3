#!/usr/bin/env bash
# Builds everything and runs the whole test suite, in three runs:
#   1. native: builds build/ (or $BUILD_DIR) and runs every suite through CTest;
#   2. browser: scripts/test-web.sh, the game built for the browser in build-web/ and played in
#      Debian's headless Chromium (its libraries come from their cache when their versions have not
#      changed, see scripts/web-libs.sh);
#   3. sanitizers: the suites built again with AddressSanitizer and UndefinedBehaviorSanitizer (no
#      recovery: the first fault fails its test) in build-asan/ (or $ASAN_BUILD_DIR) and run there.
# It ends with the time each run took.
#   scripts/test.sh                              all three (what CI runs)
#   scripts/test.sh --no-sanitizers              native and browser
#   scripts/test.sh --no-web [--no-sanitizers]   without the browser
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZERS=1
WEB=1
for a in "$@"; do
  case $a in
    --no-sanitizers) SANITIZERS=0 ;;
    --no-web) WEB=0 ;;
    *) echo "test.sh: unknown argument $a (--no-sanitizers, --no-web)" >&2; exit 2 ;;
  esac
done
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
export BUILD_DIR JOBS
TIMES=()
timed() {  # name, command...
  local name=$1 start=$SECONDS
  shift
  "$@"
  TIMES+=("$name $((SECONDS - start)) s")
}
report() {
  local done=""
  [ ${#TIMES[@]} -eq 0 ] || done=$(printf '%s, ' "${TIMES[@]}")
  echo "test.sh: ${done}total $SECONDS s"
}
trap report EXIT

native() {
  scripts/build.sh
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS"
}
sanitizers() {
  local dir=${ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_BUILD_BENCH=OFF \
    -DMG_SANITIZE=address,undefined > /dev/null
  cmake --build "$dir" -j "$JOBS"
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    ctest --test-dir "$dir" --output-on-failure -j "$JOBS"
}

timed native native
# The browser tests before the sanitizers: they use the native game just built, and a fault in the
# browser shows without waiting for the longest build.
if [ "$WEB" = 1 ]; then timed browser scripts/test-web.sh; fi
if [ "$SANITIZERS" = 1 ]; then timed sanitizers sanitizers; fi
