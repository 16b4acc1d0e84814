#!/usr/bin/env bash
# Runs the renderer benchmark (the game through SDL's OpenGL renderer in a real window, beside the
# floor program) under a private Xvfb, on a screen with room for a 1080 x 2400 window. Arguments go
# to the benchmark (e.g. --benchmark_filter=Busiest). Build first: cmake --build build.
#
# The server is started here rather than through xvfb-run: Xvfb picks a free display itself and
# reports it once it accepts clients (-displayfd), so two runs never race for one display number,
# and the benchmark starts only after the server has answered a client, however loaded the machine.
# -noreset: by default the server resets whenever its last client leaves, and refuses connections
# until the reset is over; each benchmark closes its windows before the next opens its own, so on a
# busy machine the next one's SDL would find no X server ("x11 not available").
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${BUILD_DIR:-build}/bin/${BENCH:-renderer_bench}"  # BENCH=cold_start_bench: whole games from a cold start
[ -x "$bench" ] || { echo "renderer-bench: $bench not built" >&2; exit 2; }
screen="1500x3300x24"  # room for the largest screen the benchmark opens (1440 x 3200)
server_wait=60  # seconds; a busy machine can take long to start the server

display_file=$(mktemp)
cleanup() {
  set +e
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -f "$display_file"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$display_file" &
xvfb_pid=$!

# Waits until `$1` succeeds, checking every tenth of a second for at most server_wait seconds;
# gives up at once when the server has exited.
wait_for() {
  for _ in $(seq $((server_wait * 10))); do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "renderer-bench: Xvfb exited while starting" >&2; return 1; }
    if eval "$1"; then return 0; fi
    sleep 0.1
  done
  echo "renderer-bench: $2 within ${server_wait} s" >&2
  return 1
}
wait_for '[ "$(wc -l <"$display_file")" -ge 1 ]' "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$display_file")"
wait_for 'xdpyinfo >/dev/null 2>&1' "Xvfb on $DISPLAY did not answer"

"$bench" "$@"
