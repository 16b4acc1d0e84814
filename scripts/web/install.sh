#!/usr/bin/env bash
# Installs what the browser build needs: Debian's emscripten and Chromium, Debian's source lists (the
# libraries are built from Debian's source packages) and the npm packages of tests/web. Installing
# Debian packages needs root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bash "$here/../apt-install.sh" --sources emscripten binaryen chromium dpkg-dev googletest xz-utils patch python3
web_tests="$here/../../tests/web"
if [ ! -d "$web_tests/node_modules/playwright-core" ]; then
  (cd "$web_tests" && npm ci --no-audit --no-fund)
fi
