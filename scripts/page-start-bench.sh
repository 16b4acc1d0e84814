#!/usr/bin/env bash
# The page's start and download against an empty SDL page built the same way: builds both into
# build-web/ (after scripts/web.sh has configured it) and runs bench/web/PageStart.mjs, which prints a
# JSON line per load and a summary with the medians, their ratio and both downloads.
#   bash scripts/page-start-bench.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/build.ninja ] || { echo "page-start-bench: build-web/ is not configured: run bash scripts/web.sh --test first" >&2; exit 1; }
source scripts/web/env.sh
web_env
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
cmake --build build-web -j "$jobs" --target tilewick-site-compressed tilewick-empty-page-compressed >/dev/null
exec node bench/web/PageStart.mjs "$@"
