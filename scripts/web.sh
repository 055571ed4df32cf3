#!/usr/bin/env bash
# The browser build: installs what it needs (scripts/setup.sh), builds the libraries from Debian's
# source packages once (scripts/web-libs.sh keeps them in build-web/libs, and a copy outside the
# checkout, while their versions stay the same), builds the game into build-web/page/ and serves
# that folder on a local port, printed when it listens.
#   scripts/web.sh [--port N] [--build-only]      (N = 0 picks a free port; default 8080)
#   scripts/web.sh --setup-only                   install what the build needs, and stop
set -euo pipefail
cd "$(dirname "$0")/.."
PORT=8080
SERVE=1
while [ $# -gt 0 ]; do
  case $1 in
    --port) PORT=$2; shift 2 ;;
    --build-only) SERVE=0; shift ;;
    --setup-only) SERVE=setup; shift ;;
    *) echo "web.sh: unknown argument $1 (--port N, --build-only, --setup-only)" >&2; exit 2 ;;
  esac
done
scripts/setup.sh emscripten node-acorn chromium tcl
if [ "$SERVE" = setup ]; then exit 0; fi
WEB_DIR=${WEB_DIR:-build-web}
export NODE_PATH=/usr/share/nodejs
export WEB_LIBS=${WEB_LIBS:-$PWD/$WEB_DIR/libs}
WEB_DIR=$WEB_DIR scripts/web-libs.sh
GENERATOR=(); [ -f "$WEB_DIR/CMakeCache.txt" ] || GENERATOR=(-G Ninja)
emcmake cmake -S . -B "$WEB_DIR" "${GENERATOR[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMG_WEB_PREFIX="$WEB_LIBS/prefix" > /dev/null
cmake --build "$WEB_DIR" -j "${JOBS:-$(nproc)}" --target merge-game
echo "web: the page is in $WEB_DIR/page"
if [ "$SERVE" = 1 ]; then exec python3 scripts/web-serve.py --port "$PORT" "$WEB_DIR/page"; fi
