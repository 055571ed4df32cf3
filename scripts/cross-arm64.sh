#!/usr/bin/env bash
# Cross-compiles the game, the back end, the tests and the benchmarks for arm64 with Debian's cross
# compiler and runs the test suite under qemu-user. Installs what it needs (the arm64 architecture
# in dpkg, the cross compiler, qemu-user-static and the arm64 -dev packages, which bring the arm64 C
# library the programs run with); safe to run again. The host's own packages stay installed: the
# arm64 ones are Debian's Multi-Arch twins of the host's, installed at the same version (apt upgrades
# a host package whose twin is newer; none is removed).
#   scripts/cross-arm64.sh            install, build in build-arm64/ (or $BUILD_DIR), run the tests
#   scripts/cross-arm64.sh --no-test  install and build only
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-arm64}
JOBS=${JOBS:-$(nproc)}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Header-only libraries come from the host's packages (scripts/setup.sh); libraries come as :arm64.
# SDL2_mixer's arm64 -dev package wants a JACK -dev package: the same one as the host's (two JACK
# -dev packages exclude each other across architectures too).
JACK=libjack-dev
if dpkg-query -W -f='${Status}' libjack-jackd2-dev 2>/dev/null | grep -q "install ok installed"; then JACK=libjack-jackd2-dev; fi
HOST=(g++-aarch64-linux-gnu qemu-user-static)
TARGET=(libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev
        libcpp-httplib-dev libbox2d-dev libbullet-dev
        libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev "$JACK" libepoxy-dev zlib1g-dev
        libpq5)  # the back end's PostgreSQL client: the library alone, see below

if ! dpkg --print-foreign-architectures | grep -qx arm64; then
  echo "cross-arm64: adding the arm64 architecture to dpkg"
  $SUDO dpkg --add-architecture arm64
  $SUDO apt-get update -qq
fi
scripts/setup.sh "${HOST[@]}" "${TARGET[@]/%/:arm64}"

mkdir -p "$BUILD_DIR"
cat > "$BUILD_DIR/arm64.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr/lib/aarch64-linux-gnu)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Test discovery starts arm64 programs through qemu. They load the arm64 C library of the multiarch
# packages (/lib/aarch64-linux-gnu): with the cross toolchain's copy (-L /usr/aarch64-linux-gnu) a
# forked child of qemu 7.2 spins for ever.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
EOF
export PKG_CONFIG_LIBDIR=/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig
# libpq-dev is not Multi-Arch: an arm64 copy cannot be installed beside the host's. The back end's
# PostgreSQL store compiles against the host's libpq headers, which say the same on both 64-bit
# little-endian architectures, and links the arm64 libpq5 package's libpq.so.5.
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE="$BUILD_DIR/arm64.cmake" \
  -DPostgreSQL_INCLUDE_DIR=/usr/include/postgresql \
  -DPostgreSQL_LIBRARY=/usr/lib/aarch64-linux-gnu/libpq.so.5 > /dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
file "$BUILD_DIR/apps/merge-game/merge-game"
if [ "${1:-}" != "--no-test" ]; then
  # The end-to-end tests start the built programs themselves, so the kernel must hand arm64 programs
  # to qemu. A machine where nothing registered that (a container) gets it for this run only, and
  # loses it again at the end.
  BINFMT=/proc/sys/fs/binfmt_misc
  cleanup=()
  if [ ! -e "$BINFMT/register" ]; then
    $SUDO mount -t binfmt_misc binfmt_misc "$BINFMT"
    cleanup+=("$SUDO umount $BINFMT")
  fi
  if [ ! -e "$BINFMT/qemu-aarch64" ]; then
    magic='\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00'
    mask='\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    echo ":qemu-aarch64:M::$magic:$mask:/usr/bin/qemu-aarch64-static:F" | $SUDO tee "$BINFMT/register" > /dev/null
    cleanup=("echo -1 | $SUDO tee $BINFMT/qemu-aarch64 > /dev/null" "${cleanup[@]}")
  fi
  trap 'for c in "${cleanup[@]}"; do eval "$c"; done' EXIT
  # Left out:
  # - the pinned trace hash of the whole fruit-drop game: the only result that differs on arm64. Box2D's
  #   arm64 build and the arm64 maths library differ from x86-64 in the last bits, which over a whole
  #   game change its trace (the scripted fruit-drop game's own checks and the battle's hash pass).
  #   The same seed and script give the same trace on one architecture, not across them.
  # - the window tests that play a session: they draw with Mesa's software renderer, whose compiled
  #   shaders run through qemu's instruction translation, and take longer than their 300 s limit on
  #   two cores (run alone without it, each passes, in several minutes). The two that only open the
  #   window and draw the menu run afterwards.
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -E '^(TraceHash\.AWholeFruitDropGame|WindowPlay\..*)$'
  ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" -R '^WindowPlay\.(OpenGlEsDrawsTheSameMenu|WithoutADisplay)'
fi
