#!/usr/bin/env bash
# The window plays each tone at its place on the note player's time line: the warning
# (cue 4: 208 Hz for 11 steps of 1/400 s, silence for 1 + 24 steps, 208 Hz for 11 steps,
# silence for 1) is heard as two beeps of 11 steps whose onsets are 36 steps (90 ms)
# apart, within a step either way, however the sound device's buffers fall.
#
# SDL's disk audio driver records the samples the window gave the device (44100 Hz,
# signed 16-bit, one channel); the beeps are found by their sample positions in that
# file, so the check does not depend on how fast the test runs. Each run below plays
# the warning in another way:
#   - morvante without a mouse: the missing-mouse screen plays it twice, the second
#     time on a device that is open and silent;
#   - the sound stand-in (morvante-window-probe sound): a warning, two seconds of
#     silence, and a warning two octaves higher on the device opened anew; the disk
#     driver writes its file anew at each opening, so it holds the second warning only.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"
probe="$(dirname "$1")/morvante-window-probe"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
[ -x "$probe" ] || { echo "no $probe" >&2; exit 1; }
start_window_test

# What is played | beeps recorded | the command.
runs=(
  "the missing-mouse screen's two warnings|4|$binary --scale 1 --no-mouse"
  "the stand-in's warning on a device opened anew|2|$probe sound"
)

failed=0
for run in "${runs[@]}"; do
  IFS='|' read -r what beeps command <<<"$run"
  rm -f "$work/audio.raw"
  set +e
  # shellcheck disable=SC2086  # the command is words
  SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
    timeout 120 $command >"$work/out.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $what: the run ended with status $status" >&2
    cat "$work/out.log" >&2
    failed=1
    continue
  fi
  # Each beep is a run of non-zero samples (the square wave never passes through 0).
  # A step is 44100 / 400 = 110.25 samples: each beep must last 11 steps and start 36
  # steps after the one before it in its warning, each within a step.
  report="$(od -An -v -td2 -w2 "$work/audio.raw" | awk -v want="$beeps" '
    { s = $1 }
    s != 0 && prev == 0 { on[++n] = NR - 1 }
    s == 0 && prev != 0 { off[n] = NR - 1 }
    { prev = s }
    function near(got, steps) { d = got - steps * 110.25; return d >= -110.25 && d <= 110.25 }
    END {
      if (prev != 0) off[n] = NR
      if (n != want) { printf "%d beeps recorded, expected %d\n", n, want; exit }
      for (i = 1; i <= n; i++) {
        printf "beep %d: at sample %d, %d samples long", i, on[i], off[i] - on[i]
        if (!near(off[i] - on[i], 11)) printf " (BAD: not 11 steps, 1213 samples)"
        if (i % 2 == 0) {
          printf ", %.2f ms after beep %d", (on[i] - on[i - 1]) / 44.1, i - 1
          if (!near(on[i] - on[i - 1], 36)) printf " (BAD: not 36 steps, 90 ms)"
        }
        printf "\n"
      }
    }')"
  if [ -z "$report" ] || grep -q -e BAD -e expected <<<"$report"; then
    echo "FAIL: $what:" >&2
    echo "$report" >&2
    failed=1
  else
    echo "PASS: $what: each beep 11 steps, the second of a warning 36 steps after the first"
    echo "$report"
  fi
done
exit "$failed"
