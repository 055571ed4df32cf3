#!/usr/bin/env bash
# Builds the game and runs it (headless today); arguments go to merge-game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}
if [ $# -eq 0 ]; then set -- --headless; fi
exec "$BUILD_DIR/apps/merge-game/merge-game" "$@"
