#!/usr/bin/env bash
# The window's sound on time, measured: cue 4 (two beeps of 11 steps whose onsets are
# 36 steps, 90 ms, apart) as the window gives it to the device, and how soon a tone
# reaches the device after the program asks for it.
#   - Rhythm: the window under Xvfb with SDL's disk audio driver, which records the
#     samples handed to the device; the beeps are found by their sample positions.
#     Runs of `morvante --no-mouse` (the missing-mouse screen plays the cue twice, the
#     second time on an open, silent device) and of the window probe's `sound` (the
#     cue on a device opened anew).
#   - Latency: morvante-sound-latency (host::Audio alone under the disk driver), from
#     the Play call to the device's callback that takes the tone's first sample.
# Usage: bench/window_sound.sh [--runs N] [BUILD_DIR]   (default build/release)
# Needs Xvfb (scripts/install-deps); builds nothing; asserts nothing.
set -euo pipefail
runs=5
build=build/release
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    *) build="$1"; shift ;;
  esac
done
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
binary="$build/morvante"
probe="$build/morvante-window-probe"
latency="$build/morvante-sound-latency"
for f in "$binary" "$probe" "$latency"; do [ -x "$f" ] || { echo "no $f (build the release first)" >&2; exit 2; }; done

work="$(mktemp -d)"
# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
trap 'stop_xvfb; rm -rf "$work"' EXIT
start_xvfb

# The onsets of the beeps in a recording, in samples, one a line.
onsets() { od -An -v -td2 -w2 "$1" | awk '{ s = $1 } s != 0 && prev == 0 { print NR - 1 } { prev = s }'; }

gaps=()
for i in $(seq 1 "$runs"); do
  for command in "$binary --scale 1 --no-mouse" "$probe sound"; do
    rm -f "$work/audio.raw"
    # shellcheck disable=SC2086  # the command is words
    SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
      timeout 120 $command >/dev/null 2>&1 || true
    mapfile -t on < <(onsets "$work/audio.raw")
    for ((k = 1; k < ${#on[@]}; k += 2)); do gaps+=("$(awk -v d=$((on[k] - on[k - 1])) 'BEGIN { printf "%.2f", d / 44.1 }')"); done
  done
done
read -r gap_min gap_max < <(printf '%s\n' "${gaps[@]}" | sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { print lo, hi }')

"$latency" "$runs" 2>/dev/null >"$work/latency.txt"
closed="$(awk '/^closed/ { print $2 }' "$work/latency.txt" | sort -n | tail -n1)"
open="$(awk '/^open and silent/ { print $4 }' "$work/latency.txt" | sort -n | tail -n1)"

met() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v >= lo && v <= hi) ? "met" : "not met" }'; }
echo
echo "| what is measured | figure | target | |"
echo "|---|---:|---|---|"
echo "| cue 4: the second beep's onset after the first's, ms, smallest / largest of ${#gaps[@]} cues (disk driver, $runs runs each way) | $gap_min / $gap_max | 90 ± 2.5 | $( [ "$(met "$gap_min" 87.5 92.5)" = met ] && met "$gap_max" 87.5 92.5 || echo "not met") |"
echo "| a tone's first sample in the device after Play, ms, largest of $runs, the tone opening the device | $closed | ≤ 30 | $(met "$closed" 0 30) |"
echo "| the same on an open, silent device, ms, largest of $runs | $open | ≤ 30 | $(met "$open" 0 30) |"
