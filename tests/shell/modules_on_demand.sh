#!/usr/bin/env bash
# The modules are loaded only when a run needs them. The window front end and SDL only
# for a window run; the PNG writer, libpng and zlib only to write a screenshot:
# --version, --help and headless runs that write none load neither. A screenshot or a
# script's shot loads the PNG writer and writes the picture. A binary whose window front
# end is missing says so in one line with exit status 2 when asked for a window; one
# whose PNG writer is missing runs as before and, asked for a screenshot, says so in one
# line with exit status 2 and leaves no file. Installed with cmake --install, the
# executable finds both modules under lib/morvante/.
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
is_png() { [ "$(head -c 8 "$1" 2>/dev/null | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ]; }
# A refusal as it should be: the exit status wanted, one line on stderr that says what
# it should, and no file left where one was asked for (when one is named).
one_line_failure() {  # one_line_failure WHAT WANT SAYS [FILE]
  if [ "$status" -ne "$2" ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "$3" "$work/err" ||
    { [ -n "${4:-}" ] && [ -e "$4" ]; }; then
    fail "$1 gave status $status and: $(cat "$work/err")"
  else
    echo "PASS: $1: $(cat "$work/err")"
  fi
}

for pattern in 'sdl' 'libpng\|libz\.'; do
  if ldd "$binary" | grep -qi "$pattern"; then
    fail "the executable itself needs $(ldd "$binary" | grep -i "$pattern")"
  fi
done

mkdir "$work/c"
head -c 766 /dev/zero >"$work/c/A.ICO"
printf 'wait 0.5\nclick 300 30\n' >"$work/script.txt"
printf 'wait 3.5\nshot %s/shot.png\nwait 0.5\n' "$work" >"$work/shot.txt"
runs=("--version" "--help" "--headless --drive C=$work/c" "--headless --drive C=$work/c --script $work/script.txt")
for args in "${runs[@]}"; do
  # shellcheck disable=SC2086
  LD_DEBUG=libs "$binary" $args >"$work/out" 2>"$work/libs"
  status=$?
  if [ "$status" -ne 0 ]; then
    fail "morvante $args ended with status $status"
  elif grep -qi "libSDL" "$work/libs"; then
    fail "morvante $args loaded SDL: $(grep -i 'calling init:.*sdl' "$work/libs" | head -n1)"
  elif grep -qE "calling init:.*(libpng|libz\.|morvante-png)" "$work/libs"; then
    fail "morvante $args loaded the PNG writer: $(grep -E 'calling init:.*(libpng|libz\.|morvante-png)' "$work/libs" | head -n1)"
  elif ! grep -q "calling init:.*libc.so" "$work/libs"; then
    fail "LD_DEBUG=libs showed no libraries for morvante $args"
  else
    echo "PASS: morvante $args loads neither SDL nor libpng"
  fi
done

# A screenshot at the end and a shot on the way, each a PNG.
LD_DEBUG=libs "$binary" --headless --drive "C=$work/c" --script "$work/shot.txt" --screenshot "$work/end.png" \
  >"$work/out" 2>"$work/libs"
status=$?
if [ "$status" -ne 0 ] || ! is_png "$work/end.png" || ! is_png "$work/shot.png"; then
  fail "a run with screenshots gave status $status: $(grep -v '^ *[0-9]*:' "$work/libs" | head -n3)"
elif ! grep -q "calling init:.*morvante-png.so" "$work/libs" || ! grep -q "calling init:.*libpng" "$work/libs"; then
  fail "a run with screenshots did not load the PNG writer and libpng"
else
  echo "PASS: screenshots load the PNG writer and are PNG files"
fi

# The same executable without its modules beside it or under ../lib/morvante.
mkdir -p "$work/alone/bin"
cp "$binary" "$work/alone/bin/morvante"
DISPLAY="${DISPLAY:-:0}" "$work/alone/bin/morvante" --drive "C=$work/c" >"$work/out" 2>"$work/err"
status=$?
[ -s "$work/out" ] && fail "a missing window front end wrote to stdout: $(cat "$work/out")"
one_line_failure "a missing window front end" 2 "window front end cannot be loaded"
"$work/alone/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
  fail "without its PNG writer, a run with no screenshot gave status $status and: $(cat "$work/err")"
"$work/alone/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" --screenshot "$work/alone.png" \
  >"$work/out" 2>"$work/err"
status=$?
one_line_failure "a missing PNG writer" 2 "the PNG writer cannot be loaded" "$work/alone.png"

# Installed: both modules load from lib/morvante/ under the prefix; without a display
# it is the window front end itself that refuses, with its no-display line.
if ! cmake --install "$(dirname "$binary")" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  fail "cmake --install failed: $(cat "$work/install.log")"
else
  for module in morvante-window.so morvante-png.so; do
    [ -f "$work/prefix/lib/morvante/$module" ] ||
      fail "cmake --install put no lib/morvante/$module: $(cat "$work/install.log")"
  done
  # The sanitizer build's D-Bus leak when no X server answers, as in the no-display test.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    "$work/prefix/bin/morvante" --drive "C=$work/c" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || ! grep -q "no display" "$work/err"; then
    fail "the installed morvante gave status $status and: $(cat "$work/err")"
  else
    echo "PASS: installed, the window front end loads from lib/morvante/: $(cat "$work/err")"
  fi
  "$work/prefix/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" \
    --screenshot "$work/installed.png" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 0 ] || ! is_png "$work/installed.png"; then
    fail "the installed morvante's screenshot gave status $status and: $(cat "$work/err")"
  else
    echo "PASS: installed, the PNG writer loads from lib/morvante/"
  fi
fi
exit "$failed"
