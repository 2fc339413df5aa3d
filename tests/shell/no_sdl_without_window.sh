#!/usr/bin/env bash
# The window front end and SDL are loaded only for a window run: --version, --help and
# headless runs load no SDL library at all, and a binary whose window front end is
# missing says so in one line with exit status 2 when asked for a window. Installed with
# cmake --install, the executable finds its window front end under lib/morvante/.
# Arguments: the morvante binary, the source directory.
set -uo pipefail
binary="$1"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
fail() {
  echo "FAIL: $1" >&2
  failed=1
}

if ldd "$binary" | grep -qi sdl; then
  fail "the executable itself needs SDL: $(ldd "$binary" | grep -i sdl)"
fi

printf 'wait 0.5\nclick 300 30\n' >"$work/script.txt"
mkdir "$work/c"
runs=("--version" "--help" "--headless --drive C=$work/c" "--headless --drive C=$work/c --script $work/script.txt")
for args in "${runs[@]}"; do
  # shellcheck disable=SC2086
  LD_DEBUG=libs "$binary" $args >"$work/out" 2>"$work/libs"
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "morvante $args ended with status $status"
  elif grep -qi "libSDL" "$work/libs"; then
    fail "morvante $args loaded SDL: $(grep -i 'calling init:.*sdl' "$work/libs" | head -n1)"
  elif ! grep -q "calling init:.*libc.so" "$work/libs"; then
    fail "LD_DEBUG=libs showed no libraries for morvante $args"
  else
    echo "PASS: morvante $args loads no SDL"
  fi
done

# The same executable without its window front end beside it or under ../lib/morvante.
mkdir -p "$work/alone/bin"
cp "$binary" "$work/alone/bin/morvante"
DISPLAY="${DISPLAY:-:0}" "$work/alone/bin/morvante" --drive "C=$work/c" >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 2 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "window front end cannot be loaded" "$work/err" ||
  [ -s "$work/out" ]; then
  fail "a missing window front end gave status $status and: $(cat "$work/err")"
else
  echo "PASS: a missing window front end: $(cat "$work/err")"
fi

# Installed: the window front end loads from lib/morvante/ under the prefix; without a
# display it is the front end itself that refuses, with its no-display line.
if ! cmake --install "$(dirname "$binary")" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  fail "cmake --install failed: $(cat "$work/install.log")"
elif [ ! -f "$work/prefix/lib/morvante/morvante-window.so" ]; then
  fail "cmake --install put no lib/morvante/morvante-window.so: $(cat "$work/install.log")"
else
  # The sanitizer build's D-Bus leak when no X server answers, as in the no-display test.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$work/prefix/bin/morvante" --drive "C=$work/c" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q "no display" "$work/err"; then
    fail "the installed morvante gave status $status and: $(cat "$work/err")"
  else
    echo "PASS: installed, the window front end loads from lib/morvante/: $(cat "$work/err")"
  fi
fi
exit "$failed"
