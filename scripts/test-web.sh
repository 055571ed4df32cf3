#!/usr/bin/env bash
# The browser tests: builds the page (scripts/web.sh --build-only; the libraries come from their
# cache), the native game (the trace comparison runs it headless) and the mediation back end (the
# page fetches from it, and its console is driven in the browser too) in build/ or $BUILD_DIR
# (already built, they are not built again), installs playwright-core as its lock file pins it (no
# browser is downloaded: Debian's Chromium is used), and plays the page in headless Chromium with
# node's test runner, two test files at a time (each holds a browser of its own; the long game first).
#   scripts/test-web.sh [TEST_FILE...]           (default: every tests/web/*.test.js)
#   scripts/test-web.sh --build-only             the builds and the install alone
#   scripts/test-web.sh --no-build [TEST_FILE...]  the tests alone, on what is built
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=1
RUN=1
case ${1:-} in
  --build-only) RUN=0; shift ;;
  --no-build) BUILD=0; shift ;;
esac
if [ "$BUILD" = 1 ]; then
  scripts/web.sh --build-only
  scripts/build.sh --target merge-game
  scripts/build.sh --target mediation-server
  (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
if [ "$RUN" = 0 ]; then exit 0; fi
cd tests/web
if [ $# -eq 0 ]; then set -- play.test.js $(ls ./*.test.js | grep -v '/play\.test\.js$'); fi
node --test --test-concurrency="${WEB_TEST_CONCURRENCY:-2}" "$@"
