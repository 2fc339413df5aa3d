#!/usr/bin/env bash
# libpng is loaded only to write a screenshot: --version, --help and headless runs that
# write none load neither libpng nor zlib; a --screenshot or a script's shot loads the
# PNG writer module and writes the picture. A binary whose PNG writer is missing runs as
# before and, asked for a screenshot, says so in one line with exit status 2 and leaves
# no file. Installed with cmake --install, the executable finds its PNG writer under
# lib/morvante/.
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

if ldd "$binary" | grep -qE 'libpng|libz\.'; then
  fail "the executable itself needs libpng or zlib: $(ldd "$binary" | grep -E 'libpng|libz\.')"
fi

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
  elif grep -qE "calling init:.*(libpng|libz\.|morvante-png)" "$work/libs"; then
    fail "morvante $args loaded the PNG writer: $(grep -E 'calling init:.*(libpng|libz\.|morvante-png)' "$work/libs" | head -n1)"
  elif ! grep -q "calling init:.*libc.so" "$work/libs"; then
    fail "LD_DEBUG=libs showed no libraries for morvante $args"
  else
    echo "PASS: morvante $args loads no libpng"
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

# The same executable without its PNG writer beside it or under ../lib/morvante.
mkdir -p "$work/alone/bin"
cp "$binary" "$work/alone/bin/morvante"
"$work/alone/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] && [ ! -s "$work/err" ] ||
  fail "without its PNG writer, a run with no screenshot gave status $status and: $(cat "$work/err")"
"$work/alone/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" --screenshot "$work/alone.png" \
  >"$work/out" 2>"$work/err"
status=$?
if [ "$status" -ne 2 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || ! grep -q "the PNG writer cannot be loaded" "$work/err" ||
  [ -e "$work/alone.png" ]; then
  fail "a missing PNG writer gave status $status and: $(cat "$work/err")"
else
  echo "PASS: a missing PNG writer: $(cat "$work/err")"
fi

# Installed: the PNG writer loads from lib/morvante/ under the prefix.
if ! cmake --install "$(dirname "$binary")" --prefix "$work/prefix" >"$work/install.log" 2>&1; then
  fail "cmake --install failed: $(cat "$work/install.log")"
elif [ ! -f "$work/prefix/lib/morvante/morvante-png.so" ]; then
  fail "cmake --install put no lib/morvante/morvante-png.so: $(cat "$work/install.log")"
else
  "$work/prefix/bin/morvante" --headless --drive "C=$work/c" --script "$work/script.txt" \
    --screenshot "$work/installed.png" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 0 ] || ! is_png "$work/installed.png"; then
    fail "the installed morvante gave status $status and: $(cat "$work/err")"
  else
    echo "PASS: installed, the PNG writer loads from lib/morvante/"
  fi
fi
exit "$failed"
