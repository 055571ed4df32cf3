#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display exists, else headless; arguments go to
# merge-game (for example --headless, --seed N, --script FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
# A build folder keeps the generator it was made with.
GENERATOR=(); [ -f "$BUILD_DIR/CMakeCache.txt" ] || GENERATOR=(-G Ninja)
cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target merge-game
exec "$BUILD_DIR/apps/merge-game/merge-game" "$@"
