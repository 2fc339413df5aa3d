#!/usr/bin/env bash
# Makes the pictures of the user guide with the headless runner, so that they show the
# program as it is: the title, the main screen, delete and rename mode, the overwrite
# prompt, the colour chooser and the help. The drives are the project's sample icons
# (C:) and a folder holding a copy of one of them (D:).
# Usage: docs/make-screenshots.sh [MORVANTE_BINARY [OUT_DIR]]
# Without arguments it takes the release build's binary, build/release/morvante, and
# writes the pictures into docs/, both under the project's root wherever it is run from.
set -euo pipefail
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary_arg="${1:-$source_dir/build/release/morvante}"
out_arg="${2:-$source_dir/docs}"
[ -x "$binary_arg" ] || { echo "make-screenshots.sh: $binary_arg is not an executable (build it with scripts/run, or name one)" >&2; exit 2; }
binary="$(cd "$(dirname "$binary_arg")" && pwd)/$(basename "$binary_arg")"
out="$(mkdir -p "$out_arg" && cd "$out_arg" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 -B "$source_dir/samples/make_samples.py" "$work/c" >/dev/null
mkdir -p "$work/d/OLD"
cp "$work/c/HOUSE.ICO" "$work/c/TREE.ICO" "$work/d/"

# The right pane goes to D: first (its drive list's second row). HOUSE, the third icon
# of the left pane's third row, is at (185, 199); the pointer is parked at the bottom
# edge before each shot, and every action has time to finish before the next.
cat >"$work/script.txt" <<SCRIPT
wait 1.2
shot $out/title.png
wait 3
click 594 38
wait 1
move 320 479
shot $out/main.png
click 300 50
wait 1
move 320 479
shot $out/delete-mode.png
click 315 85
wait 1
click 300 77
wait 1
click 200 215
wait 1
type abc
wait 0.3
move 320 479
shot $out/rename.png
key esc
wait 1.5
click 300 62
wait 1
click 340 80
wait 1.5
move 320 479
shot $out/colour.png
click 315 60
wait 2
click 300 96
wait 1
move 320 479
shot $out/help.png
click 320 70
wait 1
move 320 479
shot $out/help-topic.png
click 320 106
wait 1
drag 200 215 400 200
move 320 479
shot $out/overwrite.png
click 318 302
wait 2
SCRIPT
(cd "$work" && "$binary" --headless --drive C=c --drive D=d --script script.txt)
