#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display exists, else headless; arguments go to
# merge-game (for example --headless, --seed N, --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
# --web: the browser build, served on a local port (scripts/web.sh; --port N goes with it).
if [ "${1:-}" = --web ]; then shift; exec scripts/web.sh "$@"; fi
BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh --target merge-game
exec "$BUILD_DIR/apps/merge-game/merge-game" "$@"
