#!/usr/bin/env bash
# Installs every Debian package the project builds, tests or runs with, and the packages named as
# arguments (scripts/cross-arm64.sh names its own). Safe to run again.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config g++ clang
  clang-format-14        # scripts/check-format.sh: the one version whose output the tree is held to
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libcli11-dev
  libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev openssl
  libbox2d-dev libbullet-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev zlib1g-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libegl1 python3
  time                   # GNU time: the window tests read the game's peak memory from it
  locales
  libpq-dev postgresql   # the back end's PostgreSQL store; its test starts a cluster of its own
  nginx wrk              # bench/server_vs_nginx.sh (no service of theirs is used)
  "$@"
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: all packages present"
fi

# The tests read numbers under a decimal-comma locale too; generate one when it is missing.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "setup: generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen > /dev/null
  $SUDO locale-gen > /dev/null
fi
