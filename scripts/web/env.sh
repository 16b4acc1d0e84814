# Sourced by the browser-build scripts: versions, folders and the emscripten environment.
# The libraries are built once per set of versions into build-web-deps/<key>/ and reused after.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1; }
package_version() { dpkg-query -W -f='${Version}' "$1"; }

web_deps_key() {
  local emcc sdl ttf ft gtest
  emcc=$(package_version emscripten)
  sdl=$(source_version libsdl2)
  ttf=$(source_version libsdl2-ttf)
  ft=$(source_version freetype)
  gtest=$(package_version googletest)
  # The flags the libraries are compiled with belong to the key: changing them rebuilds.
  echo "emcc-${emcc}_sdl2-${sdl}_ttf-${ttf}_freetype-${ft}_gtest-${gtest}_r1" | tr '+~:' '...'
}

web_env() {
  WEB_DEPS="${TILEWICK_WEB_DEPS:-$web_root/build-web-deps}/$(web_deps_key)"
  WEB_PREFIX="$WEB_DEPS/prefix"
  # Debian's emcc ships a frozen library cache without the wasm-exception variants: use our own.
  export EM_CACHE="$WEB_DEPS/em-cache"
  export EM_FROZEN_CACHE=
  # The machine's node is not Debian's: emcc finds acorn only through NODE_PATH.
  export NODE_PATH=/usr/share/nodejs
  # Every C++ object of one link must agree on the exception model.
  WEB_CFLAGS="-O2"
  WEB_CXXFLAGS="-O2 -fwasm-exceptions"
}
