# Sourced by the browser-build scripts: versions, folders and the emscripten environment.
# The libraries are built once per key (the versions and build options below) into <deps>/<key>/ and
# reused after by every checkout of the same user. <deps> is $TILEWICK_WEB_DEPS when set, or else the
# user's cache folder: ${XDG_CACHE_HOME:-$HOME/.cache}/tilewick/web-deps.
web_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

source_version() {
  local version
  version=$(apt-cache showsrc "$1" | sed -n 's/^Version: //p' | head -1)
  if [ -z "$version" ]; then
    echo "web: apt-cache showsrc $1 gives no version: are Debian's source lists installed" \
      "(scripts/web/install.sh adds them)?" >&2
    return 1
  fi
  echo "$version"
}
package_version() { dpkg-query -W -f='${Version}' "$1"; }

# The compilers emcc drives (clang, lld and llvm of one version, as emscripten's package names them).
emcc_tool_packages() {
  dpkg-query -W -f='${Depends}' emscripten | tr ',' '\n' |
    sed -n 's/^ *\(\(clang\|lld\|llvm\)-[0-9.]*\).*/\1/p'
}

# Everything the built libraries depend on: the versions of their sources, of emcc and the compilers
# and CMake under it, our fixes, the build script and the compiler flags. A change to any of them
# builds the libraries again, into a folder of their own. Needs WEB_CFLAGS and WEB_CXXFLAGS.
web_deps_key() {
  local emcc sdl ttf ft hb gtest tools build
  # (Called inside $(...), where a failing step does not stop the function by itself.)
  emcc=$(package_version emscripten) || return
  sdl=$(source_version libsdl2) || return
  ttf=$(source_version libsdl2-ttf) || return
  ft=$(source_version freetype) || return
  hb=$(source_version harfbuzz) || return
  gtest=$(package_version googletest) || return
  # shellcheck disable=SC2046  # one package name a word
  tools=$(dpkg-query -W -f='${Package}=${Version}\n' $(emcc_tool_packages) cmake) || return
  build=$({
    cat "$web_root"/scripts/web/patches/* "$web_root"/scripts/web/libraries.sh
    printf '%s\n' "$tools" "cflags=$WEB_CFLAGS" "cxxflags=$WEB_CXXFLAGS"
  } | sha256sum | cut -c1-12)
  echo "emcc-${emcc}_sdl2-${sdl}_ttf-${ttf}_freetype-${ft}_harfbuzz-${hb}_gtest-${gtest}_${build}" |
    tr '+~:' '...'
}

# The folder of every set of libraries and of emcc's own cache, made if missing, as an absolute path
# (it is written into the libraries' CMake and pkg-config files).
web_deps_root() {
  local deps="${TILEWICK_WEB_DEPS:-}"
  if [ -z "$deps" ]; then
    if [ -n "${XDG_CACHE_HOME:-}" ]; then
      deps="$XDG_CACHE_HOME/tilewick/web-deps"
    elif [ -n "${HOME:-}" ]; then
      deps="$HOME/.cache/tilewick/web-deps"
    else
      echo "web: neither HOME nor XDG_CACHE_HOME is set: set TILEWICK_WEB_DEPS to a folder for the" \
        "libraries" >&2
      return 1
    fi
  fi
  mkdir -p "$deps" && (cd "$deps" && pwd)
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
  # Every C++ object of one link must agree on the exception model.
  WEB_CFLAGS="-O2"
  WEB_CXXFLAGS="-O2 -fwasm-exceptions"
  local deps emcc
  deps=$(web_deps_root)
  WEB_DEPS="$deps/$(web_deps_key)"
  WEB_PREFIX="$WEB_DEPS/prefix"
  # Debian's emcc ships a frozen library cache without the wasm-exception variants: use our own, one
  # per emcc version (emcc locks it while it adds to it, so builds running at once can share it).
  emcc=$(package_version emscripten)
  export EM_CACHE="$deps/em-cache-${emcc//[+~:]/.}"
  export EM_FROZEN_CACHE=
  emcc_node_path
}
