#!/usr/bin/env bash
# Installs what the browser build needs: Debian's emscripten and Chromium, node and npm where the
# machine has none, Debian's source lists (the libraries are built from Debian's source packages) and
# the npm packages of the web server and of tests/web. Installing Debian packages needs root.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# ca-certificates: npm reaches its registry over https.
packages=(emscripten binaryen chromium dpkg-dev googletest xz-utils patch python3 ca-certificates)
# A node or npm of another vendor first on PATH is used as it is (one that came as a Debian package
# under the name nodejs may bring its own npm and refuse Debian's); only a missing one is installed.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash "$here/../apt-install.sh" --sources "${packages[@]}"
# The npm packages of the server and of the tests, again whenever a lock file differs from the one they
# were last installed from (npm ci empties node_modules first, so a failed install leaves no copy behind).
for folder in "$here/server" "$here/../../tests/web"; do
  installed="$folder/node_modules/.tilewick-package-lock.json"
  if ! cmp -s "$folder/package-lock.json" "$installed"; then
    (cd "$folder" && npm ci --no-audit --no-fund)
    cp "$folder/package-lock.json" "$installed"
  fi
done
