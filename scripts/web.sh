#!/usr/bin/env bash
# The game for the browser. Installs what it needs (Debian packages, as root; the npm packages of the
# server and of tests/web), builds SDL2, FreeType, SDL2_ttf, HarfBuzz and GoogleTest for wasm once per
# user (in the user's cache folder, or $TILEWICK_WEB_DEPS: see scripts/web/env.sh), builds the web
# build into build-web/ and serves it (scripts/web/server/serve.mjs) on http://127.0.0.1:8080/.
#   bash scripts/web.sh [--port P] [--host ADDRESS]   build and serve (--host 0.0.0.0: to the
#       machine's networks, for a phone on the same Wi-Fi; it prints the addresses to open)
#   bash scripts/web.sh --test       build and run the web tests (node and Chromium) instead of serving
#   --version-code N, --version-name S: the release the build is (default: from the project's version)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web/address.sh
port=8080
host=127.0.0.1
mode=serve
release=(-UTILEWICK_VERSION_CODE -UTILEWICK_VERSION_NAME)
# The build's own rules for a release's code and name (app/web/ReleaseRules.cmake) judge the options.
release_option() {
  local problem
  problem=$(cmake "-D$2=$3" -P app/web/ReleaseRules.cmake 2>&1)
  [ -z "$problem" ] || { echo "web.sh: $1 expects $problem, got '$3'" >&2; exit 2; }
}
while [ $# -gt 0 ]; do
  case "$1" in
    --port)
      [[ "${2:-}" =~ ^[0-9]+$ ]] && [ "$2" -ge 1 ] && [ "$2" -le 65535 ] ||
        { echo "web.sh: --port expects a port number 1..65535, got '${2:-}'" >&2; exit 2; }
      port="$2"; shift 2 ;;
    --host)
      ip_literal "${2:-}" ||
        { echo "web.sh: --host expects an IPv4 or IPv6 address (0.0.0.0: every network), got '${2:-}'" >&2; exit 2; }
      host="$2"; shift 2 ;;
    --test) mode=test; shift ;;
    --version-code)
      [ $# -ge 2 ] || { echo "web.sh: --version-code expects a value" >&2; exit 2; }
      release_option "$1" CODE "$2"
      release[0]="-DTILEWICK_VERSION_CODE=$2"; shift 2 ;;
    --version-name)
      [ $# -ge 2 ] || { echo "web.sh: --version-name expects a value" >&2; exit 2; }
      release_option "$1" NAME "$2"
      release[1]="-DTILEWICK_VERSION_NAME=$2"; shift 2 ;;
    *) echo "web.sh: unknown option '$1' (--port P, --host ADDRESS, --test, --version-code N, --version-name S)" >&2
       exit 2 ;;
  esac
done

bash scripts/deps.sh
bash scripts/web/install.sh
bash scripts/web/libraries.sh
source scripts/web/env.sh
web_env
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4

# The native tool draws the page's icons and, in the tests, says what the screen should show.
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -j "$jobs" --target tilewick-tool

# A build folder made against other library versions starts afresh (CMake keeps where it found them).
if [ "$(cat build-web/.libraries 2>/dev/null)" != "$WEB_PREFIX" ]; then
  rm -rf build-web/CMakeCache.txt build-web/CMakeFiles
  mkdir -p build-web && echo "$WEB_PREFIX" > build-web/.libraries
fi
# The tests build with warnings as errors, as the native builds of the test command do. The wasm test
# programs run under the node first on PATH, as the rest of the web tests do (CMake would keep the
# node it found the first time).
werror=OFF; [ "$mode" = test ] && werror=ON
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTILEWICK_WERROR="$werror" \
  -DCMAKE_PREFIX_PATH="$WEB_PREFIX" -DCMAKE_FIND_ROOT_PATH="$WEB_PREFIX" \
  -DTILEWICK_NATIVE_TOOL="$PWD/build/bin/tilewick-tool" -DTILEWICK_NODE="$(command -v node)" "${release[@]}" >/dev/null
cmake --build build-web -j "$jobs"

if [ "$mode" = test ]; then
  exec bash scripts/web/test.sh
fi
site=build-web/site
[ -f "$site/index.html" ] || { echo "web.sh: the build made no page ($site/index.html)" >&2; exit 1; }
exec node scripts/web/server/serve.mjs --root "$site" --host "$host" --port "$port"
