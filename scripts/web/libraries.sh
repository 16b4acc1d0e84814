#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf, HarfBuzz (Debian's source packages) and GoogleTest for wasm into
# <deps>/<key>/prefix (scripts/web/env.sh says where), once: a finished prefix is reused as it is, by
# every checkout of the user. Runs that start at once (two checkouts, say) take turns on a lock: the
# first builds, the others wait and then find the prefix finished.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/env.sh"
web_env
stamp="$WEB_PREFIX/.complete"
if [ -f "$stamp" ]; then
  exit 0
fi
mkdir -p "$WEB_DEPS"
exec {lock}>"$WEB_DEPS/lock"
if ! flock -n "$lock"; then
  echo "[web] waiting for another run that is building the libraries into $WEB_DEPS"
  flock "$lock"
fi
if [ -f "$stamp" ]; then
  exit 0
fi
# CMake and emcc would add these from the environment to the flags of the key: kept out, the key names
# every flag the libraries are built with.
unset CFLAGS CXXFLAGS CPPFLAGS LDFLAGS EMCC_CFLAGS
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
src="$WEB_DEPS/src"
build="$WEB_DEPS/build"
rm -rf "$src" "$build" "$WEB_PREFIX"
mkdir -p "$src" "$build" "$WEB_PREFIX" "$EM_CACHE"
echo "[web] building the libraries into $WEB_DEPS (once)"
if ! fetched=$(cd "$src" && apt-get source -q libsdl2 libsdl2-ttf freetype harfbuzz 2>&1); then
  printf '%s\n' "$fetched" >&2
  echo "[web] apt-get source failed (above); scripts/web/install.sh adds Debian's source lists" >&2
  exit 1
fi
only_dir() { find "$src" -maxdepth 1 -type d -name "$1" | head -1; }
# Fixes of our own on top of Debian's sources, each explained at the top of its file.
for fix in "$here"/patches/sdl2-*.patch; do
  patch -d "$(only_dir 'libsdl2-[0-9]*')" -p1 --quiet < "$fix"
done
for fix in "$here"/patches/freetype-*.patch; do
  patch -d "$(only_dir 'freetype-*')" -p1 --quiet < "$fix"
done
cp "$here/patches/ftmodule.h" "$(only_dir 'freetype-*')/include/freetype/config/ftmodule.h"

failed() {  # <name>
  tail -30 "$build/$1.log" >&2
  echo "[web] building $1 failed: the end of its log is above, all of it in $build/$1.log" >&2
  exit 1
}
# A library's own C flags, beside the shared ones, come in as LIBRARY_CFLAGS.
configure() {  # <name> <source dir> <cmake options...>
  local name="$1" dir="$2"; shift 2
  emcmake cmake -S "$dir" -B "$build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$WEB_PREFIX" -DCMAKE_PREFIX_PATH="$WEB_PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" -DCMAKE_C_FLAGS="$WEB_CFLAGS ${LIBRARY_CFLAGS:-}" \
    -DCMAKE_CXX_FLAGS="$WEB_CXXFLAGS" "$@" >"$build/$name.log" 2>&1 || failed "$name"
  cmake --build "$build/$name" -j "$jobs" >>"$build/$name.log" 2>&1 || failed "$name"
  cmake --install "$build/$name" >>"$build/$name.log" 2>&1 || failed "$name"
  echo "[web]   $name done"
}

# SDL's configure runs hundreds of checks, each a slow emcc call; checking by compiling to a static
# library instead of linking gives the same SDL_config.h in a fraction of the time. The subsystems a
# page of this game never uses (joysticks, haptics, sensors, power, locale, URLs) stay out of the
# download, and so (SDL's own lean build) do the software renderer, the optimised blitters, RLE and YUV
# surfaces: the page draws through WebGL and converts no pictures (its text comes in SDL's own format).
LIBRARY_CFLAGS=-DSDL_LEAN_AND_MEAN=1 configure sdl2 "$(only_dir 'libsdl2-[0-9]*')" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
  -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY \
  -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
  -DSDL_MISC=OFF &
sdl=$!
configure freetype "$(only_dir 'freetype-*')" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
  -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &
freetype=$!
configure googletest /usr/src/googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON &
gtest=$!
for job in "$sdl" "$freetype" "$gtest"; do wait "$job" || exit 1; done
# HarfBuzz (the engine's kerning) from its single-file build: no threads in the page, no exceptions,
# and its small configuration (OpenType shaping with GPOS kerning kept; no Apple tables, colour,
# drawing, variations, subsetting or the legacy 'kern' table).
harfbuzz() {
  local dir; dir="$(only_dir 'harfbuzz-*')"
  mkdir -p "$build/harfbuzz" "$WEB_PREFIX/include/harfbuzz" "$WEB_PREFIX/lib/pkgconfig"
  em++ -std=c++11 -Os -fno-exceptions -fno-rtti -DHB_TINY -c "$dir/src/harfbuzz.cc" -o "$build/harfbuzz/harfbuzz.o"
  emar rcs "$WEB_PREFIX/lib/libharfbuzz.a" "$build/harfbuzz/harfbuzz.o"
  cp "$dir"/src/hb.h "$dir"/src/hb-*.h "$WEB_PREFIX/include/harfbuzz/"
  local version; version=$(sed -n 's/^#define HB_VERSION_STRING "\(.*\)"/\1/p' "$dir/src/hb-version.h")
  printf 'prefix=%s\nName: harfbuzz\nDescription: text shaping\nVersion: %s\nLibs: -L${prefix}/lib -lharfbuzz\nCflags: -I${prefix}/include/harfbuzz\n' \
    "$WEB_PREFIX" "$version" > "$WEB_PREFIX/lib/pkgconfig/harfbuzz.pc"
  echo "[web]   harfbuzz done"
}
harfbuzz &
hb=$!
# Debian removed SDL2_ttf's bundled FreeType: build it against the one above.
configure sdl2_ttf "$(only_dir 'libsdl2-ttf-*')" -DBUILD_SHARED_LIBS=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON -DCMAKE_TRY_COMPILE_TARGET_TYPE=STATIC_LIBRARY
wait "$hb" || exit 1
rm -rf "$build"
touch "$stamp"
