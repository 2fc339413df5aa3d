#!/usr/bin/env bash
# The window's picture, pixel for pixel, on both ways to the screen: the window's own
# surface (SDL_FRAMEBUFFER_ACCELERATION=0) and a renderer (=1, SDL's software one
# here), each at --scale 1 and 2. The main screen over a drive with a few icons, the
# pointer parked on the bottom strip, taken from the X display, must equal the headless
# screenshot of the same files with the pointer at the same place, each of its pixels a
# scale x scale block at scale 2.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
start_window_test xdotool import convert compare

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

make_icon() {
  local byte
  byte="$(printf '\\%03o' $((($2 << 4) | $2)))"
  { printf '\0\0\1\0\1'; head -c 121 /dev/zero; head -c 512 /dev/zero | tr '\0' "$byte"; head -c 128 /dev/zero; } >"$1"
}
c="$work/c"
mkdir -p "$c/SUB"
for n in 1 2 4 9 12 14; do make_icon "$c/I$n.ICO" "$n"; done

park_x=400 park_y=464
printf 'wait 5\nmove %s %s\nwait 0.5\nshot %s\n' "$park_x" "$park_y" "$work/headless.png" >"$work/script.txt"
"$binary" --headless --drive "C=$c" --script "$work/script.txt" || fail "the headless run"

for path in 0 1; do
  for scale in 1 2; do
    what="the picture through $([ "$path" = 0 ] && echo "the window's surface" || echo "a renderer") at --scale $scale"
    SDL_FRAMEBUFFER_ACCELERATION="$path" SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
      "$binary" --scale "$scale" --drive "C=$c" >"$work/out.log" 2>&1 &
    app_pid=$!
    if ! window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" ||
       [ -z "$window" ]; then
      cat "$work/out.log" >&2
      fail "$what: no window appeared"
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq $((640 * scale)) ] && [ "$HEIGHT" -eq $((480 * scale)) ] ||
      fail "$what: the window is ${WIDTH}x$HEIGHT"
    # The title's 2.5 s and the start-up's pauses, with room for the sanitizer build;
    # the start-up parks the pointer, so it is moved only then.
    sleep 7
    xdotool mousemove "$((X + park_x * scale))" "$((Y + park_y * scale))"
    sleep 1
    import -silent -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage -depth 8 "$work/window.png"
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=""
    convert "$work/headless.png" -sample "$((scale * 100))%" -depth 8 "$work/expected.png"
    differing="$(compare -metric AE "$work/expected.png" "$work/window.png" null: 2>&1 || true)"
    [ "$differing" = 0 ] || fail "$what: $differing pixels differ from the headless screenshot"
    echo "PASS: $what"
  done
done
