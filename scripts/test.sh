#!/usr/bin/env bash
# Builds everything and runs the whole test suite (what CI runs), in these runs, after
# scripts/check-includes.sh has found the includes in their layers and scripts/check-format.sh the
# code formatted as .clang-format says:
#   native      builds build/ (or $BUILD_DIR) and runs every suite through CTest;
#   browser     scripts/test-web.sh: the game built for the browser in build-web/ and played in
#               Debian's headless Chromium (its libraries come from their cache while their versions
#               stay the same, see scripts/web-libs.sh);
#   sanitizers  the suites built again with AddressSanitizer and UndefinedBehaviorSanitizer (no
#               recovery: the first fault fails its test) as a checked build (assertions on) in
#               build-asan/ (or $ASAN_BUILD_DIR) and run there;
#   fuzz        every libFuzzer target built with clang and fuzzed for a few seconds ($FUZZ_SECONDS,
#               5) from its seeds, so that the fuzz build keeps compiling;
#   arm64       with --arm64 only: scripts/cross-arm64.sh, everything cross-built for arm64 and the
#               suite run under qemu (about 8 minutes on 2 cores, which CI's 30 cannot spare).
# Two pieces of work run beside others, at a lower priority, where these leave a core idle: the
# browser's libraries beside the native run, the sanitizer build beside the browser tests (whose
# output follows once they end). It ends with the time each run took.
#   scripts/test.sh                    all of them but arm64 (what CI runs)
#   scripts/test.sh --arm64            all of them
#   scripts/test.sh --no-sanitizers    native and browser only
#   scripts/test.sh --no-web           without browser (with --no-sanitizers: native alone)
set -euo pipefail
cd "$(dirname "$0")/.."
SANITIZERS=1
WEB=1
ARM64=0
for a in "$@"; do
  case $a in
    --no-sanitizers) SANITIZERS=0 ;;
    --no-web) WEB=0 ;;
    --arm64) ARM64=1 ;;
    *) echo "test.sh: unknown argument $a (--no-sanitizers, --no-web, --arm64)" >&2; exit 2 ;;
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
# Work beside a run goes in a session of its own, so that an early end can stop all of it.
BESIDE=()
beside() {  # log, command...: starts it in the background
  local log=$1
  shift
  setsid -w "$@" > "$log" 2>&1 &
  BESIDE+=($!)
}
finish() {  # log: waits for the last work started beside, prints its log, returns its status
  local status=0
  wait "${BESIDE[-1]}" || status=$?
  unset 'BESIDE[-1]'
  cat "$1"
  return "$status"
}
ended() {
  for pid in "${BESIDE[@]}"; do kill -- "-$pid" 2> /dev/null || true; done
  local done=""
  [ ${#TIMES[@]} -eq 0 ] || done=$(printf '%s, ' "${TIMES[@]}")
  echo "test.sh: ${done}total $SECONDS s"
}
trap ended EXIT

scripts/check-includes.sh
scripts/check-format.sh

native() {
  scripts/build.sh
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j "$JOBS"
}
ASAN_DIR=${ASAN_BUILD_DIR:-build-asan}
sanitizer_build() {  # [nice's priority for the compiler]
  cmake -S . -B "$ASAN_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_BUILD_BENCH=OFF \
    -DMG_SANITIZE=address,undefined -DMG_CHECKED=ON > /dev/null
  nice -n "${1:-0}" cmake --build "$ASAN_DIR" -j "$JOBS"
}
sanitizer_tests() {
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
    ctest --test-dir "$ASAN_DIR" --output-on-failure -j "$JOBS"
}
if [ "$WEB" = 1 ]; then
  # Everything is installed first, so that nothing installs while something builds.
  scripts/web.sh --setup-only
  mkdir -p build-web
  beside build-web/libs.log nice -n 10 scripts/web-libs.sh
fi
timed native native
if [ "$WEB" = 1 ]; then
  start=$SECONDS
  finish build-web/libs.log
  scripts/test-web.sh --build-only
  TIMES+=("browser build $((SECONDS - start)) s")
  if [ "$SANITIZERS" = 1 ]; then
    # The tests spend much of their time waiting on the game's own clock: the build takes the rest.
    began=$(date +%s)
    beside build-web/test-web.log scripts/test-web.sh --no-build
    timed "sanitizer build (beside the browser tests)" sanitizer_build 19
    finish build-web/test-web.log
    # They ended with the last line of their log.
    TIMES+=("browser tests $(($(stat -c %Y build-web/test-web.log) - began)) s")
  else
    timed "browser tests" scripts/test-web.sh --no-build
  fi
elif [ "$SANITIZERS" = 1 ]; then
  timed "sanitizer build" sanitizer_build
fi
if [ "$SANITIZERS" = 0 ]; then exit 0; fi
timed "sanitizer tests" sanitizer_tests
timed fuzz fuzz/build.sh run "${FUZZ_SECONDS:-5}"
# Its own build folder: $BUILD_DIR names the native one.
if [ "$ARM64" = 1 ]; then timed arm64 env -u BUILD_DIR scripts/cross-arm64.sh; fi
