#!/usr/bin/env bash
# Builds the game and runs it: in a window when a display exists, else headless; arguments go to
# merge-game (for example --headless, --seed N, --script FILE).
#
# The game fetches its ad configuration from the project's own back end: this script starts
# mediation-server on a free port of this machine, serving the shipped data/ad_config.json, points
# the game at it (MERGE_GAME_LINK_BASE) and stops it when the game quits. A back end named with
# MERGE_GAME_LINK_BASE or --set LINK_BASE=... is used instead, and none is started.
# PLAY_NO_BUILD=1 runs what is already built in $BUILD_DIR (the tests do).
set -euo pipefail
cd "$(dirname "$0")/.."
# --web: the browser build, served on a local port (scripts/web.sh; --port N goes with it).
if [ "${1:-}" = --web ]; then shift; exec scripts/web.sh "$@"; fi
BUILD_DIR=${BUILD_DIR:-build}
if [ "${PLAY_NO_BUILD:-0}" != 1 ]; then scripts/build.sh --target merge-game; fi
GAME="$BUILD_DIR/apps/merge-game/merge-game"

wants_back_end() {
  [ -z "${MERGE_GAME_LINK_BASE:-}" ] || return 1
  for arg in "$@"; do
    case "$arg" in
      LINK_BASE=* | --help | --help-script | --version) return 1 ;;
    esac
  done
}

SERVER_PID=""
SERVER_DIR=""
stop_back_end() {
  if [ -n "$SERVER_PID" ]; then
    kill "$SERVER_PID" 2> /dev/null || true
    wait "$SERVER_PID" 2> /dev/null || true
  fi
  if [ -n "$SERVER_DIR" ]; then rm -rf "$SERVER_DIR"; fi
}
trap stop_back_end EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if wants_back_end "$@"; then
  if [ "${PLAY_NO_BUILD:-0}" != 1 ]; then cmake --build "$BUILD_DIR" --target mediation-server > /dev/null; fi
  SERVER_DIR=$(mktemp -d "${TMPDIR:-/tmp}/merge-game-back-end.XXXXXX")
  # Port 0: the server takes a free port and prints the address it listens on. The file exists before
  # the server starts, so the loop below never reads a file the background redirect has yet to make.
  : > "$SERVER_DIR/address"
  "$BUILD_DIR/apps/mediation-server/mediation-server" --port 0 --database "$SERVER_DIR/mediation.db" \
    --push-file data/ad_config.json > "$SERVER_DIR/address" 2> "$SERVER_DIR/log" &
  SERVER_PID=$!
  BASE=""
  for _ in $(seq 100); do
    BASE=$(sed -n 's/^mediation-server: listening on //p' "$SERVER_DIR/address")
    if [ -n "$BASE" ] || ! kill -0 "$SERVER_PID" 2> /dev/null; then break; fi
    sleep 0.1
  done
  if [ -n "$BASE" ]; then
    echo "play: the back end serves data/ad_config.json at $BASE" >&2
    export MERGE_GAME_LINK_BASE="$BASE"
  else
    echo "play: the back end did not start; the game falls back to data/ad_config.json" >&2
    cat "$SERVER_DIR/log" >&2
  fi
fi

status=0
"$GAME" "$@" || status=$?
exit "$status"
