#!/usr/bin/env bash
# Installs what the project needs, then configures and builds it in build/ (or $BUILD_DIR).
#   scripts/build.sh [--target NAME] [CMAKE_OPTION...]   everything, or one target
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build}
TARGET=()
if [ "${1:-}" = --target ]; then TARGET=(--target "$2"); shift 2; fi
# A build folder keeps the generator it was made with.
GENERATOR=(); [ -f "$BUILD_DIR/CMakeCache.txt" ] || GENERATOR=(-G Ninja)
cmake -S . -B "$BUILD_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" "${TARGET[@]}"
