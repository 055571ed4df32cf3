#!/usr/bin/env bash
# Prints the browser build's figures (bench/web_bench.js) beside the native window's frame time for
# the same two scenes (bench_render_frame's BM_FrameInWindow, SDL's offscreen driver), in one run.
#   bench/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh --build-only > /dev/null
NODE_PATH=/usr/share/nodejs cmake --build build-web --target merge-game-bench > /dev/null
scripts/build.sh --target bench_render_frame > /dev/null
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
python3 scripts/web-serve.py --port 0 build-web/page > build-web/bench-serve.log &
SERVER=$!
trap 'kill $SERVER' EXIT
for _ in $(seq 50); do grep -q serving build-web/bench-serve.log && break; sleep 0.1; done
URL=$(sed -n 's/.*serving \(http:[^ ]*\).*/\1/p' build-web/bench-serve.log)
NODE_PATH=tests/web/node_modules node bench/web_bench.js "$URL" build-web/page
echo "native window (the anchor, same scenes):"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/bench/bench_render_frame --benchmark_filter=BM_FrameInWindow 2>/dev/null |
  grep -E "^BM_FrameInWindow" | sed 's/^/  /'
