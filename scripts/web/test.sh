#!/usr/bin/env bash
# The web build's tests, after scripts/web.sh has built build-web/: the core and audio suites compiled
# to wasm under node, the determinism signature of the wasm tool against the native one, and the
# browser tests in tests/web.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/web/env.sh
web_env
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
ctest --test-dir build-web --output-on-failure -j "$jobs"

# The same seed gives the same games on every platform.
native=build/bin/tilewick-tool
[ -x "$native" ] || { echo "web tests: $native is missing: build the native tool first" >&2; exit 1; }
signature() { sed -n 's/.*"signature":"\([0-9a-f]*\)".*/\1/p'; }
sim=(sim --games 200 --seed 1 --policy first)
expected=$("$native" "${sim[@]}" | signature)
mapfile -t node < build-web/node-command  # the node and flags the build runs its wasm programs with
actual=$("${node[@]}" build-web/bin/tilewick-tool.js "${sim[@]}" | signature)
if [ -z "$actual" ] || [ "$actual" != "$expected" ]; then
  echo "web tests: determinism signature differs: wasm '$actual', native '$expected'" >&2
  exit 1
fi
echo "[web] determinism signature $actual: wasm and native agree"

# The download, measured against its goal.
download_goal_kb=700  # gzipped
site=build-web/site
raw=$(cat "$site/tilewick.js" "$site/tilewick.wasm" | wc -c)
zipped=$(( $(gzip -9 -c "$site/tilewick.js" | wc -c) + $(gzip -9 -c "$site/tilewick.wasm" | wc -c) ))
echo "[web] download: tilewick.wasm + tilewick.js $((raw / 1024)) KB raw, $((zipped / 1024)) KB gzipped" \
  "(goal: at most $download_goal_kb KB)"
if [ "$zipped" -gt $((download_goal_kb * 1024)) ]; then
  echo "web tests: the download is $((zipped / 1024)) KB gzipped, over its goal of $download_goal_kb KB" >&2
  exit 1
fi
# Brotli as the server sends it: the copies the build wrote beside the files.
brotli_goal_kb=450
brotlied=$(( $(stat -c %s "$site/tilewick.js.br") + $(stat -c %s "$site/tilewick.wasm.br") ))
echo "[web] download: $((brotlied / 1024)) KB brotli (goal: at most $brotli_goal_kb KB)"
if [ "$brotlied" -gt $((brotli_goal_kb * 1024)) ]; then
  echo "web tests: the download is $((brotlied / 1024)) KB brotli, over its goal of $brotli_goal_kb KB" >&2
  exit 1
fi

# The browser tests: a run that finds none has tested nothing, and says so.
browser_tests=$(find tests/web -maxdepth 1 -name '*.test.mjs' 2>/dev/null) || true
if [ -z "$browser_tests" ]; then
  echo "web tests: no browser tests found (tests/web/*.test.mjs)" >&2
  exit 1
fi
(cd tests/web && node --test --test-concurrency=1 ./*.test.mjs)
