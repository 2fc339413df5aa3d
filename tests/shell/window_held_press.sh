#!/usr/bin/env bash
# A press held still reaches the program while the button is still down. The program
# reads the mouse state of its poll before the current one, so it acts on a press only
# when the poll after the one that brought it returns; an idle window's poll sleeps
# until input comes, and must not do so right after a poll that brought news, or a
# press held without motion would wait unseen for its release. The stand-in
# (morvante-window-probe press) polls as the program does, never reads the clock, and
# ends with status 0 once it sees the left button down.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
probe="$(dirname "$1")/morvante-window-probe"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
window_test_cleanup() { xdotool mouseup 1 2>/dev/null || true; }
[ -x "$probe" ] || { echo "no $probe" >&2; exit 1; }
start_window_test xdotool

SDL_RENDER_DRIVER=software "$probe" press >"$work/out.log" 2>&1 &
app_pid=$!
if ! window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" || [ -z "$window" ]; then
  echo "FAIL: no MORVANTE window appeared" >&2
  cat "$work/out.log" >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove "$((X + 100))" "$((Y + 100))"
sleep 1
xdotool mousedown 1
for _ in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "FAIL: a press held still for 5 s did not reach the program" >&2
  exit 1
fi
status=0
wait "$app_pid" || status=$?
app_pid=""
xdotool mouseup 1
[ "$status" -eq 0 ] || { echo "FAIL: the probe ended with status $status" >&2; cat "$work/out.log" >&2; exit 1; }
echo "PASS: a press held still reached the program"
