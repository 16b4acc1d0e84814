#!/usr/bin/env bash
# Photographs the desktop game in real windows of a private X server (Xvfb, no window manager): the
# built game is started, its window resized to each size and grabbed with ImageMagick's import into
# docs/screenshots/desktop-<width>x<height>.png. Needs a build (build/bin/tilewick).
set -euo pipefail
cd "$(dirname "$0")/.."
game=build/bin/tilewick
out=docs/screenshots
sizes=("1400x700" "800x600" "1000x1000")

home=$(mktemp -d)
display_fd=$(mktemp)
# Every step of the clean-up runs, whatever the game or the server exited with.
cleanup() {
  set +e
  if [ -n "${game_pid:-}" ]; then kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; fi
  if [ -n "${xvfb_pid:-}" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$home" "$display_fd"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$display_fd" &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$display_fd" ] && break; sleep 0.1; done
[ -s "$display_fd" ] || { echo "desktop-screenshots: Xvfb gave no display number within 5 s" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_fd")"

# A fresh data folder: no stored window place, no statistics.
HOME="$home" XDG_DATA_HOME="$home" SDL_AUDIODRIVER=dummy "$game" &
game_pid=$!
window_wait=30  # seconds
window=$(timeout "$window_wait" xdotool search --sync --onlyvisible --name '^Tilewick$' | head -n1) || true
[ -n "$window" ] || { echo "desktop-screenshots: no Tilewick window within ${window_wait} s" >&2; exit 1; }
for size in "${sizes[@]}"; do
  w=${size%x*}
  h=${size#*x}
  xdotool windowmove "$window" 0 0 windowsize "$window" "$w" "$h"
  sleep 1.5  # the new layout and the board's pop-in
  import -window "$window" "$out/desktop-$size.png"
  echo "$out/desktop-$size.png"
done
