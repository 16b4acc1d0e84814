# Sourced by the browser-build scripts: versions, folders and the emscripten environment.
# The libraries are built once per set of versions into build-web-deps/<key>/ and reused after.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

source_version() { apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1; }
package_version() { dpkg-query -W -f='${Version}' "$1"; }

web_deps_key() {
  local emcc sdl ttf ft hb gtest fixes
  emcc=$(package_version emscripten)
  sdl=$(source_version libsdl2)
  ttf=$(source_version libsdl2-ttf)
  ft=$(source_version freetype)
  hb=$(source_version harfbuzz)
  gtest=$(package_version googletest)
  # Our fixes and the build script belong to the key too: changing either rebuilds.
  fixes=$(cat "$web_root"/scripts/web/patches/* "$web_root"/scripts/web/libraries.sh | sha256sum | cut -c1-8)
  echo "emcc-${emcc}_sdl2-${sdl}_ttf-${ttf}_freetype-${ft}_harfbuzz-${hb}_gtest-${gtest}_${fixes}" | tr '+~:' '...'
}

# emcc runs its JavaScript passes under the node its configuration names (/usr/bin/node in Debian's),
# and they load acorn, which Debian's emscripten brings in the package node-acorn. Debian's own node
# finds Debian's modules by itself; a node of another vendor does not, and only then is NODE_PATH set:
# to the folder the installed node-acorn put acorn in (Debian's /usr/share/nodejs, asked of dpkg
# rather than written here).
emcc_node_path() {
  local node tools dir
  node=$(em-config NODE_JS | sed "s/^\['\([^']*\)'.*/\1/")
  tools="$(em-config EMSCRIPTEN_ROOT)/tools"
  "$node" -e "require.resolve('acorn', { paths: [process.argv[1]] })" "$tools" 2>/dev/null && return 0
  dir=$(dpkg -L node-acorn | sed -n 's|/acorn/package\.json$||p' | head -1)
  if [ -z "$dir" ]; then
    echo "web: emcc's node ($node) finds no acorn, and the package node-acorn holds none" >&2
    return 1
  fi
  export NODE_PATH="$dir${NODE_PATH:+:$NODE_PATH}"
}

web_env() {
  local deps="${TILEWICK_WEB_DEPS:-$web_root/build-web-deps}"
  WEB_DEPS="$deps/$(web_deps_key)"
  WEB_PREFIX="$WEB_DEPS/prefix"
  # Debian's emcc ships a frozen library cache without the wasm-exception variants: use our own, one
  # per emcc version.
  export EM_CACHE="$deps/em-cache-$(package_version emscripten | tr '+~:' '...')"
  export EM_FROZEN_CACHE=
  # Every C++ object of one link must agree on the exception model.
  WEB_CFLAGS="-O2"
  WEB_CXXFLAGS="-O2 -fwasm-exceptions"
  emcc_node_path
}
