#!/usr/bin/env bash
# The browser tests: builds the page (scripts/web.sh --build-only; the libraries come from their cache),
# the native game (the trace comparison runs it headless) and the mediation back end (its console is
# driven in the browser too), installs playwright-core as its lock file pins it (no browser is
# downloaded: Debian's Chromium is used), and plays the page in headless Chromium with node's test
# runner.
#   scripts/test-web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only
scripts/build.sh --target merge-game
scripts/build.sh --target mediation-server
cd tests/web
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent
node --test --test-concurrency=1
