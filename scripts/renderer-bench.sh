#!/usr/bin/env bash
# Runs the renderer benchmark (the game through SDL's OpenGL renderer in a real window, beside the
# floor program) under Xvfb, on a screen with room for a 1080 x 2400 window. Arguments go to the
# benchmark (e.g. --benchmark_filter=Busiest). Build first: cmake --build build.
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${BUILD_DIR:-build}/bin/renderer_bench"
[ -x "$bench" ] || { echo "renderer-bench: $bench not built" >&2; exit 2; }
exec xvfb-run -a -s "-screen 0 1500x3300x24" "$bench" "$@"
