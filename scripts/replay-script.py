#!/usr/bin/env python3
"""Turns a game played by `tilewick-tool play` into a `tilewick-tool screenshot` input script.

Each placed move becomes a mouse drag from its tray slot to the point where the piece snaps to the
move's cell, so the screenshot replays the same game with the same --seed (by default up to the game
over card). Usage:
    replay-script.py --tool build/bin/tilewick-tool --width W --height H --dpi D --seed S
                     [--policy first] [--moves N] [--hold-last] > script.txt
--hold-last leaves the last move's piece held a little above and left of its cell (press and move, no
release), so the piece and its ghost both show.
"""
import argparse
import json
import subprocess
import sys

FRAMES_PER_MOVE = 40


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--width", required=True)
    parser.add_argument("--height", required=True)
    parser.add_argument("--dpi", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--policy", default="first")
    parser.add_argument("--moves", type=int, default=None)
    parser.add_argument("--hold-last", action="store_true")
    args = parser.parse_args()

    screen = ["--width", args.width, "--height", args.height, "--dpi", args.dpi]
    layout = json.loads(subprocess.check_output([args.tool, "layout", *screen]))
    play = ["play", "--seed", args.seed, "--policy", args.policy]
    if args.moves is not None:
        play += ["--max-moves", str(args.moves)]
    lines = [json.loads(l) for l in subprocess.check_output([args.tool, *play]).splitlines()]
    moves = [l for l in lines if l["event"] == "move" and l["result"]]

    # The piece moves DragSensitivity times as far as the pointer, so the pointer travels that much less.
    sensitivity = layout["DragSensitivity"]
    cell = layout["Cell"]
    grid = layout["GridTopLeft"]
    left = layout["CenterX"] - layout["BoardSize"] / 2
    frame = 60
    for number, line in enumerate(moves):
        result = line["result"]
        cols = [i % 8 for i in result["placedCells"]]
        rows = [i // 8 for i in result["placedCells"]]
        width, height = max(cols) - min(cols) + 1, max(rows) - min(rows) + 1
        start = (left + (result["slot"] + 0.5) * layout["TraySlotWidth"], layout["TrayCenter"]["y"])
        target = (grid["x"] + result["col"] * cell + cell * width / 2,
                  grid["y"] - result["row"] * cell - cell * height / 2 - layout["DragLift"])
        drop = tuple(s + (t - s) / sensitivity for s, t in zip(start, target))
        print(f"{frame} mouse-down {start[0]:.3f} {start[1]:.3f}")
        held = args.hold_last and number == len(moves) - 1
        if held:
            # A third of a cell off, well inside the snapping distance.
            drop = (drop[0] - cell / 3 / sensitivity, drop[1] + cell / 3 / sensitivity)
        print(f"{frame + 1} mouse-move {drop[0]:.3f} {drop[1]:.3f}")
        if not held:
            print(f"{frame + 2} mouse-up {drop[0]:.3f} {drop[1]:.3f}")
        frame += FRAMES_PER_MOVE
    print(f"# {len(moves)} moves; the last event is at frame {frame - FRAMES_PER_MOVE + 2}", file=sys.stderr)


if __name__ == "__main__":
    main()
