#!/usr/bin/env bash
# The window's sound device is open only while tones play: a stand-in program
# (morvante-window-probe sound, beside morvante) plays a cue at 208 Hz, is silent for two
# seconds and plays one at 832 Hz. SDL's disk audio driver writes its file anew each
# time the device opens, so the file must hold the second cue alone, heard: square-wave
# half periods of 26 or 27 samples at 44100 Hz, and none of the first cue's 106.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
probe="$(dirname "$1")/morvante-window-probe"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
[ -x "$probe" ] || { echo "no $probe" >&2; exit 1; }
start_window_test

set +e
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  timeout 60 "$probe" sound >"$work/out.log" 2>&1
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "FAIL: the sound stand-in ended with status $status" >&2
  cat "$work/out.log" >&2
  exit 1
fi
# The lengths of the runs of samples at +4000, each once.
runs="$(od -An -v -td2 -w2 "$work/audio.raw" | awk '
  $1 == 4000 { n++; next }
  n > 0 { print n; n = 0 }
  END { if (n > 0) print n }' | sort -n -u | tr '\n' ' ')"
if [ "$runs" != "26 27 " ] && [ "$runs" != "27 " ] && [ "$runs" != "26 " ]; then
  echo "FAIL: the last opening of the device did not play the 832 Hz cue alone; half periods: $runs" >&2
  exit 1
fi
echo "PASS: the device opened again for the second cue and played it: half periods of $runs samples"
