#!/usr/bin/env bash
# Installs what the browser build needs: Debian's emscripten and Chromium, Debian's source lists (the
# libraries are built from Debian's source packages) and the npm packages of tests/web. Run as root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# The same archives, suites and components as the binary entries, in the format the machine keeps
# them in: deb822 (debian.sources, as Debian 12's images have it) or one line each (sources.list, as
# Debian 12's installer writes it).
sources=/etc/apt/sources.list.d/tilewick-deb-src.sources
lines=/etc/apt/sources.list.d/tilewick-deb-src.list
if [ ! -f "$sources" ] && [ ! -f "$lines" ]; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$sources"
  elif grep -qs '^deb ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$lines"
  else
    echo "web: found no Debian package sources to build the libraries from" >&2
    exit 1
  fi
  apt-get update -q
fi
bash "$here/../apt-install.sh" emscripten binaryen chromium dpkg-dev googletest xz-utils patch python3
web_tests="$here/../../tests/web"
if [ ! -d "$web_tests/node_modules/playwright-core" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund)
fi
