#!/usr/bin/env bash
# Builds the C and C++ libraries the browser build links, from Debian's own source packages, with
# Debian's Emscripten, into $WEB_LIBS/prefix (default build-web/libs). Each library is rebuilt only
# when its Debian source version or the way this script builds it changes: $WEB_LIBS/stamps/<package>
# holds both.
# A copy of what was built is kept outside the checkout, in $WEB_LIBS_CACHE (default
# ${XDG_CACHE_HOME:-~/.cache}/merge-game/web-libs; empty: none), and a build folder without
# libraries starts from it, so a fresh clone on the same machine (CI) does not build them again.
# The source lists are read into an apt state of this folder's own (deb-src beside the system's deb
# entries), so the system's apt configuration is never changed.
#   scripts/web-libs.sh
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
WEB_DIR=${WEB_DIR:-build-web}
LIBS=${WEB_LIBS:-$ROOT/$WEB_DIR/libs}
PREFIX=$LIBS/prefix
JOBS=${JOBS:-$(nproc)}
CACHE=${WEB_LIBS_CACHE-${XDG_CACHE_HOME:-$HOME/.cache}/merge-game/web-libs}
export NODE_PATH=/usr/share/nodejs
mkdir -p "$LIBS/stamps" "$LIBS/src" "$LIBS/apt/lists/partial" "$LIBS/apt/cache" "$PREFIX"
# A build folder without libraries starts from the copy (a copy replaced meanwhile is not used).
if [ -n "$CACHE" ] && [ -z "$(ls -A "$LIBS/stamps")" ] && [ -n "$(ls -A "$CACHE/stamps" 2>/dev/null)" ]; then
  if cp -a "$CACHE/stamps/." "$LIBS/stamps/" && cp -a "$CACHE/prefix/." "$PREFIX/" &&
     diff -rq "$LIBS/stamps" "$CACHE/stamps" > /dev/null; then
    echo "web-libs: started from the copy in $CACHE"
  else
    rm -rf "${LIBS:?}/stamps/"* "${PREFIX:?}/"*
  fi
fi

# deb-src entries for the same archives the system's deb entries name.
: > "$LIBS/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >> "$LIBS/apt/sources.list"
done
: > "$LIBS/apt/src.sources"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >> "$LIBS/apt/src.sources" && echo >> "$LIBS/apt/src.sources"
done
APT=(-o "Dir::Etc::SourceList=$LIBS/apt/sources.list" -o "Dir::Etc::SourceParts=$LIBS/apt/parts"
     -o "Dir::State::Lists=$LIBS/apt/lists" -o "Dir::Cache=$LIBS/apt/cache" -o "APT::Sandbox::User=root")
mkdir -p "$LIBS/apt/parts"
cp "$LIBS/apt/src.sources" "$LIBS/apt/parts/src.sources"

# Library name, Debian source package.
PACKAGES=(zlib sqlite3 libsdl2 freetype libsdl2-ttf libsdl2-mixer box2d bullet)

version_of() { apt-cache "${APT[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1; }

needed=()
if [ -z "${WEB_LIBS_OFFLINE:-}" ]; then
  # A list that cannot be read (a third-party archive without sources) is only a warning here.
  apt-get "${APT[@]}" -qq update > "$LIBS/apt/update.log" 2>&1 || true
fi
declare -A VERSION
for p in "${PACKAGES[@]}"; do
  VERSION[$p]=$(version_of "$p")
  [ -n "${VERSION[$p]}" ] || { echo "web-libs: no source package $p" >&2; exit 1; }
done

unpack() {  # package: its source in $LIBS/src/<package>/src
  local p=$1 dir=$LIBS/src/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get "${APT[@]}" -qq source --download-only "$p=${VERSION[$p]}" > /dev/null 2>&1 &&
     dpkg-source -x --skip-patches ./*.dsc src > /dev/null 2>&1) || { echo "web-libs: cannot fetch the source of $p" >&2; return 1; }
}

cmake_build() {  # source dir, build dir, cmake options...
  local src=$1 bld=$2; shift 2
  emcmake cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" > "$bld.log" 2>&1 || { tail -30 "$bld.log"; return 1; }
}

cmake_make() {  # build dir, options... (a failure returns, so that nothing is stamped as built)
  local bld=$1; shift
  cmake --build "$bld" -j "$JOBS" "$@" > "$bld.build.log" 2>&1 || { tail -30 "$bld.build.log"; return 1; }
}

cmake_install() {  # build dir
  cmake_make "$1"
  cmake --install "$1" > /dev/null
}

build_one() {  # package, unpacked
  local p=$1 start=$SECONDS
  local src=$LIBS/src/$p/src bld=$LIBS/src/$p/build
  case $p in
    zlib)
      # Its CMake build wants win32/, which Debian's tarball leaves out.
      (cd "$src" && emconfigure ./configure --static --prefix="$PREFIX" > ../configure.log 2>&1 &&
         emmake make -j "$JOBS" libz.a > ../make.log 2>&1) || { tail -30 "$LIBS/src/$p/make.log"; return 1; }
      mkdir -p "$PREFIX/lib" "$PREFIX/include"
      cp "$src/libz.a" "$PREFIX/lib/"
      cp "$src/zlib.h" "$src/zconf.h" "$PREFIX/include/"
      ;;
    sqlite3)
      # The single-file amalgamation is generated on this machine (its tools and Tcl scripts run
      # here), then compiled with emcc; threads and extensions are left out.
      mkdir -p "$bld"
      (cd "$bld" && "$src/configure" --disable-tcl --disable-shared > ../configure.log 2>&1 &&
        make -j "$JOBS" sqlite3.c > ../make.log 2>&1) || { tail -30 "$LIBS/src/$p/make.log"; return 1; }
      emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$bld/sqlite3.c" -o "$bld/sqlite3.o"
      emar rcs "$PREFIX/lib/libsqlite3.a" "$bld/sqlite3.o"
      cp "$bld/sqlite3.h" "$PREFIX/include/"
      ;;
    libsdl2)
      # Video, audio and events are what the game uses; the subsystems it never calls stay out.
      cmake_build "$src" "$bld" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF \
        -DSDL_VIDEO=ON -DSDL_AUDIO=ON -DSDL_EVENTS=ON -DSDL_OPENGLES=ON -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
        -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_RENDER=OFF -DSDL_MISC=OFF
      cmake_install "$bld"
      ;;
    freetype)
      cmake_build "$src" "$bld" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
      cmake_install "$bld"
      ;;
    libsdl2-ttf)
      cmake_build "$src" "$bld" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
        -DFREETYPE_LIBRARY="$PREFIX/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$PREFIX/include/freetype2"
      cmake_install "$bld"
      ;;
    libsdl2-mixer)
      # WAV is all the game plays.
      cmake_build "$src" "$bld" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
        -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF \
        -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
      cmake_install "$bld"
      ;;
    box2d)
      cmake_build "$src" "$bld" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
      cmake_install "$bld"
      ;;
    bullet)
      cmake_build "$src" "$bld" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET3=OFF -DBUILD_PYBULLET=OFF \
        -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
        -DBUILD_EGL=OFF -DUSE_GLUT=OFF -DINSTALL_LIBS=ON -DUSE_DOUBLE_PRECISION=OFF
      cmake_make "$bld" --target LinearMath BulletCollision BulletDynamics
      mkdir -p "$PREFIX/lib" "$PREFIX/include/bullet"
      find "$bld" -name 'lib*.a' -exec cp {} "$PREFIX/lib/" \;
      (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$PREFIX/include/bullet/" \;)
      ;;
  esac
  stamp "$p" > "$LIBS/stamps/$p"
  rm -rf "$LIBS/src/$p"
  echo "web-libs: $p ${VERSION[$p]} built in $((SECONDS - start)) s"
}

# What a library's stamp says: its version, and a digest of the functions that build it.
RECIPE=$(declare -f unpack cmake_build cmake_make cmake_install build_one | sha256sum | cut -c1-16)
stamp() { echo "${VERSION[$1]} $RECIPE"; }
for p in "${PACKAGES[@]}"; do
  if [ "$(cat "$LIBS/stamps/$p" 2>/dev/null)" != "$(stamp "$p")" ]; then needed+=("$p"); fi
done
if [ ${#needed[@]} -eq 0 ]; then
  echo "web-libs: all libraries built (kept in $LIBS)"
else
  echo "web-libs: building ${needed[*]}"
  for p in "${needed[@]}"; do unpack "$p"; done
  needs() { [[ " ${needed[*]} " == *" $1 "* ]]; }
  build_needed() { for p; do if needs "$p"; then build_one "$p"; fi; done; }
  # SDL2's configure is a long row of one-file checks on one core: the libraries that do not need
  # SDL2 are built beside it (freetype after zlib), SDL2_ttf and SDL2_mixer after it.
  trap wait EXIT  # a failure here leaves no build running behind
  sdl=
  if needs libsdl2; then build_one libsdl2 & sdl=$!; fi
  build_needed zlib sqlite3 freetype box2d bullet
  if [ -n "$sdl" ]; then wait "$sdl"; fi
  build_needed libsdl2-ttf libsdl2-mixer
fi

# The copy outside the checkout follows what was built. It is replaced whole, so that another
# checkout reading it meanwhile never gets half of one.
if [ -n "$CACHE" ] && ! diff -rq "$LIBS/stamps" "$CACHE/stamps" > /dev/null 2>&1; then
  mkdir -p "$(dirname "$CACHE")"
  fresh=$(mktemp -d "$CACHE.new.XXXXXX")
  cp -a "$PREFIX" "$LIBS/stamps" "$fresh/"
  old=$CACHE.old.$$
  mv -T "$CACHE" "$old" 2>/dev/null || true
  if mv -T "$fresh" "$CACHE" 2>/dev/null; then echo "web-libs: a copy is kept in $CACHE"; else rm -rf "$fresh"; fi
  rm -rf "$old"
fi
