#!/usr/bin/env bash
# The real binary in its window under Xvfb: wait for the window, click the exit area
# (screen pixel 300, 30 at scale 1) with one fast click and expect exit status 0.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
start_window_test xdotool

mkdir "$work/c"
cd "$work/c"
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$binary" --scale 1 >"$work/out.log" 2>&1 &
app_pid=$!

if ! window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" || [ -z "$window" ]; then
  echo "FAIL: no MORVANTE window appeared" >&2
  cat "$work/out.log" >&2
  exit 1
fi
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window $window at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || { echo "FAIL: the window is not 640 x 480 at --scale 1" >&2; exit 1; }

# Once the start-up is over (the title's 2.5 s and the rest take well under ten
# seconds, also in the sanitizer build), one fast click on the exit area must end the
# program: xdotool sends the press and the release at once, so both reach the window
# between two polls of the mouse, and the front end must still let a poll see the press.
sleep 10
xdotool mousemove "$((X + 300))" "$((Y + 30))" click 1 || true
for _ in $(seq 1 100); do
  if ! kill -0 "$app_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: the program did not end after a click on the exit area" >&2
  cat "$work/out.log" >&2
  exit 1
fi
set +e
wait "$app_pid"
status=$?
set -e
app_pid=""
if [ "$status" -ne 0 ]; then
  echo "FAIL: exit status $status, expected 0" >&2
  cat "$work/out.log" >&2
  exit 1
fi
echo "PASS: the exit area ended the program with status 0"

# Without a mouse the program shows its missing-mouse screen, plays cue 4 twice and
# ends by itself. SDL's disk audio driver records what the window played: the square
# wave of 208 Hz at the window's amplitude.
set +e
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  timeout 120 "$binary" --scale 1 --no-mouse --tones "$work/tones.txt" >"$work/out.log" 2>&1
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "FAIL: --no-mouse in the window ended with status $status" >&2
  cat "$work/out.log" >&2
  exit 1
fi
expected="$(printf '208 11\n0 1\n0 24\n208 11\n0 1\n208 11\n0 1\n0 24\n208 11\n0 1')"
if [ "$(cat "$work/tones.txt")" != "$expected" ]; then
  echo "FAIL: the tones file does not hold cue 4 twice:" >&2
  cat "$work/tones.txt" >&2
  exit 1
fi
levels="$(od -An -v -td2 -w2 "$work/audio.raw" | tr -d ' ' | sort -n -u | tr '\n' ' ')"
if [ "$levels" != "-4000 0 4000 " ]; then
  echo "FAIL: the recorded sound is not a square wave of silence and +-4000: $levels" >&2
  exit 1
fi
echo "PASS: the missing-mouse screen played cue 4 twice, heard as a square wave"
