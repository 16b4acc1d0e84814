#!/usr/bin/env bash
# Builds the game and launches it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
# Until the game window lands, play one game headless and print its final score.
build/bin/tilewick-tool play --seed 1 --policy first | tail -n 1 | sed -E 's/.*"score":([0-9]+).*/final score: \1/'
