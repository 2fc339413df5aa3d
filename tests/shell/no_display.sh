#!/usr/bin/env bash
# Without a display the window front end refuses in one line that suggests --headless,
# with exit status 2: when DISPLAY is unset, when it names no X server, and when SDL
# could only give a window nobody sees (its offscreen or dummy driver).
set -uo pipefail
binary="$1"

# In the sanitizer build: when SDL fails to reach an X server, the D-Bus library it has
# started keeps an allocation to the end of the process, out of reach of a suppression
# by name (as in the window test). Only the leak check is off; our own code is checked
# for leaks by the in-process tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
check() {
  local what="$1"
  shift
  env -u DISPLAY -u WAYLAND_DISPLAY "$@" "$binary" >"$work/out" 2>"$work/err"
  local status=$?
  local lines
  lines="$(wc -l <"$work/err")"
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q "no display" "$work/err" || ! grep -q -- "--headless" "$work/err" ||
    [ -s "$work/out" ]; then
    echo "FAIL ($what): status $status, stderr:" >&2
    cat "$work/err" >&2
    failed=1
  else
    echo "PASS ($what): $(cat "$work/err")"
  fi
}
check "no DISPLAY" env -u SDL_VIDEODRIVER
check "offscreen driver" env SDL_VIDEODRIVER=offscreen
check "dummy driver" env SDL_VIDEODRIVER=dummy
# A DISPLAY with no X server behind it: SDL would go on to Wayland, whose library
# complains on stderr, before it falls back to its offscreen driver.
check "DISPLAY without a server" env -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY=:987
exit "$failed"
