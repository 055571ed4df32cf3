#!/usr/bin/env bash
# Builds everything and runs the whole test suite (what CI runs), in these runs:
#   native      builds build/ (or $BUILD_DIR) and runs every suite through CTest;
#   browser     scripts/test-web.sh: the game built for the browser in build-web/ and played in
#               Debian's headless Chromium (its libraries come from their cache while their versions
#               stay the same, see scripts/web-libs.sh);
#   sanitizers  the suites built again with AddressSanitizer and UndefinedBehaviorSanitizer (no
#               recovery: the first fault fails its test) in build-asan/ (or $ASAN_BUILD_DIR) and run
#               there;
#   fuzz        every libFuzzer target built with clang and fuzzed for a few seconds ($FUZZ_SECONDS,
#               5) from its seeds, so that the fuzz build keeps compiling;
#   arm64       scripts/cross-arm64.sh: everything cross-built for arm64 and the suite run under qemu.
# It ends with the time each run took.
#   scripts/test.sh                    all of them
#   scripts/test.sh --no-sanitizers    native and browser only
#   scripts/test.sh --no-web           without browser (with --no-sanitizers: native alone)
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
JOBS=${JOBS:-$(nproc)}
export JOBS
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
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$JOBS"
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
# browser shows without waiting for the longest builds.
if [ "$WEB" = 1 ]; then timed browser scripts/test-web.sh; fi
if [ "$SANITIZERS" = 0 ]; then exit 0; fi
timed sanitizers sanitizers
timed fuzz fuzz/build.sh run "${FUZZ_SECONDS:-5}"
# Its own build folder: $BUILD_DIR names the native one.
timed arm64 env -u BUILD_DIR scripts/cross-arm64.sh
