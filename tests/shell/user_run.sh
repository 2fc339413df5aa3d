#!/usr/bin/env bash
# A user's whole run in the real window under Xvfb, driven only through the X server
# (xdotool's pointer motion, buttons and keys), with the binary as `cmake --install`
# lays it out: the title, then enter a subdirectory, page its grid, copy and move icons
# by dragging them to the other pane with the overwrite prompt answered N and Y, delete
# one in delete mode, rename one by typing, step the background colour and save it, read
# a help topic, and leave by the exit area with status 0. After each step the files on
# disk and the window's pixels are checked.
# Between two steps the test waits for the screen to show the step's result; where the
# program then still pauses before it reads the mouse again (the pauses of the grid's
# redraw, the prompt, the modes), it waits those pauses out from that moment.
# Arguments: the morvante binary, the source directory. KEEP_WORK=1 keeps the scratch
# directory with its screenshots.
set -euo pipefail
binary="$1"
source_dir="$2"
build_dir="$(cd "$(dirname "$binary")" && pwd)"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
# shellcheck source=tests/shell/lib/screen.bash
source "$source_dir/tests/shell/lib/screen.bash"
start_window_test xdotool import convert

fail() {
  echo "FAIL: $*" >&2
  [ -s "$work/out.log" ] && cat "$work/out.log" >&2
  exit 1
}

# The installed layout: the binary in bin/, its window module in lib/morvante/.
cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "cmake --install"; }
[ -x "$work/prefix/bin/morvante" ] && [ -f "$work/prefix/lib/morvante/morvante-window.so" ] ||
  fail "the install lacks bin/morvante or lib/morvante/morvante-window.so"

# make_icon FILE INDEX: a 766-byte icon whose every pixel has the icon colour INDEX. The
# screen shows icon colour 1 as 4, 2 as 2, 4 as 1, 5 as 5, 9 as 12, 10 as 10, 12 as 9
# and 13 as 13.
make_icon() {
  local byte
  byte="$(printf '\\%03o' $((($2 << 4) | $2)))"
  { printf '\0\0\1\0\1'; head -c 121 /dev/zero; head -c 512 /dev/zero | tr '\0' "$byte"; head -c 128 /dev/zero; } >"$1"
  touch -d '2020-01-02 03:04:06' "$1"
}

# Drive C: the root with the icons I34, I35 and OLD and the directories EMPTY and MANY;
# MANY holds 40 icons, I01 to I32 in colour 2 and I33 to I40 in colours of their own.
c="$work/c"
mkdir -p "$c/EMPTY" "$c/MANY" "$work/orig"
for n in $(seq -w 1 32); do make_icon "$c/MANY/I$n.ICO" 2; done
make_icon "$c/MANY/I33.ICO" 1
make_icon "$c/MANY/I34.ICO" 4
make_icon "$c/MANY/I35.ICO" 5
for n in 36 37 38 39 40; do make_icon "$c/MANY/I$n.ICO" 10; done
make_icon "$c/I34.ICO" 9
make_icon "$c/I35.ICO" 12
make_icon "$c/OLD.ICO" 13
cp -p "$c/I34.ICO" "$work/orig/ROOT_I34.ICO"
cp -p "$c/MANY/I35.ICO" "$work/orig/MANY_I35.ICO"
cp -p "$c/OLD.ICO" "$work/orig/OLD.ICO"

cd "$work"
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$work/prefix/bin/morvante" --scale 1 --drive "C=$c" \
  >"$work/out.log" 2>&1 &
app_pid=$!

if ! window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" || [ -z "$window" ]; then
  fail "no MORVANTE window appeared"
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq 640 ] && [ "$HEIGHT" -eq 480 ] || fail "the window is ${WIDTH}x$HEIGHT, not 640 x 480 at --scale 1"
WIN_X="$X"
WIN_Y="$Y"

# Pointer motion and buttons in screen pixels of the program; a click is a press held
# for 50 ms, as a hand gives it.
point() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
click() {
  local button=1
  [ "${3:-left}" = right ] && button=3
  point "$1" "$2"
  xdotool mousedown "$button" sleep 0.05 mouseup "$button"
}
# The standard pointer shown at (X, Y): its top row's one black pixel two to the right
# of the hot spot, white below it; the folder's top row is black from X - 5 to X + 1.
wait_pointer() { wait_colour "$(($1 + 2))" "$2" 0 "$(($1 + 2))" "$(($2 + 1))" 15; }
wait_folder() { wait_colour "$(($1 - 3))" "$2" 0 "$(($1 - 3))" "$(($2 + 1))" 15; }
# The pointer parked on the bottom strip, where nothing is checked, and a screenshot.
park_x=400 park_y=464
shot() {
  point "$park_x" "$park_y"
  wait_pointer "$park_x" "$park_y"
  screen_shot "$work/$1.png"
}
# What the program still waits after a redraw of a grid before it reads the mouse: the
# grid's 0.3 s and the main loop's 0.1 s, with room for a slow build.
settle() { sleep "${1:-0.7}"; }

expect_colour() {
  local got
  got="$(colour_at "$work/$1.png" "$2" "$3")"
  [ "$got" = "$4" ] || fail "$what: ($2, $3) shows colour $got, expected $4"
}
expect_text() {
  text_shown "$work/$1.png" "$2" "$3" "$4" "$5" "$6" "${7:-1}" || fail "$what: \"$2\" is not shown at ($3, $4)"
}
same_file() { cmp -s "$1" "$2" || fail "$what: $1 is not the same as $2"; }

# The title in its own palette: the plaque's face, its black rim, a pixel of each bird
# (the right one the mirror image of the left) and the maker's name.
what="the title"
wait_rgb 135 170 "$(dac_rgb 24 23 22)" 20
screen_shot "$work/title.png"
[ "$(rgb_at "$work/title.png" 5 5)" = "$(dac_rgb 37 37 37)" ] || fail "$what: the background"
[ "$(rgb_at "$work/title.png" 129 200)" = "0,0,0" ] || fail "$what: the plaque's rim"
[ "$(rgb_at "$work/title.png" 153 166)" = "$(dac_rgb 45 4 0)" ] || fail "$what: the left bird"
[ "$(rgb_at "$work/title.png" 487 166)" = "$(dac_rgb 45 4 0)" ] || fail "$what: the right bird"
[ "$(rgb_at "$work/title.png" 204 170)" = "$(dac_rgb 45 4 0)" ] || fail "$what: \"KORRINDALE\""
echo "PASS: the title"

# The main screen once the start-up is over: both panes on C:\, the pointer parked at
# (317, 224).
what="the main screen"
wait_colour 2 2 14 20
wait_colour 33 115 12
wait_pointer 317 224
shot s0
expect_colour s0 0 0 8
expect_colour s0 5 300 7      # the outer frame's face
expect_colour s0 300 440 15    # the left icon area in the background colour
expect_colour s0 322 103 0     # the right icon area's frame
expect_colour s0 319 300 0     # the divider
expect_text s0 "EXIT PROGRM" 273 32 0 7
expect_text s0 "DELETE ICON" 273 46 0 7
expect_text s0 "RENAME ICON" 273 74 0 7
expect_text s0 "EMPTY" 73 26 0 8
expect_text s0 "MANY" 73 36 0 8
expect_text s0 "DRV- C" 10 105 0 7
expect_colour s0 348 115 12    # I34, I35 and OLD on the right
expect_colour s0 424 115 9
expect_colour s0 500 115 13
expect_text s0 "I34" 352 148 0 8
dialog_before="$(area_digest "$work/s0.png" 236 0 402 100)"
echo "PASS: the main screen"

# 1. MANY, the second name of the left directory list, entered by a click on it.
what="entering MANY"
click 90 39
wait_colour 33 115 2
settle
shot s1
expect_text s1 "DIR- MANY" 68 105 0 7
expect_text s1 "." 73 26 0 8
expect_text s1 ".." 73 36 0 8
expect_text s1 "I01" 37 148 0 8
expect_colour s1 261 409 2     # icon 32 in the last cell
expect_colour s1 348 115 12    # the right pane stays on C:\
echo "PASS: entering a directory"

# 2. The left pane's page-down button: icons 33 to 40 on the second page.
what="paging down"
click 55 464
wait_colour 33 115 4
settle
shot s2
expect_colour s2 109 115 1
expect_colour s2 185 115 5
expect_colour s2 261 157 10    # I40, the eighth
expect_colour s2 33 199 15     # nothing after it
expect_text s2 "I33" 37 148 0 8
echo "PASS: paging the grid"

# drag X1 Y1 X2 Y2 BUTTON: a press held until the drag shows the folder pointer, the
# pointer moved to the drop point, the button let go there.
drag() {
  local button=1
  [ "$5" = right ] && button=3
  point "$1" "$2"
  xdotool mousedown "$button"
  wait_folder "$1" "$2"
  point "$3" "$4"
  wait_folder "$3" "$4"
  xdotool mouseup "$button"
}
drop_x=500 drop_y=430

# 3a. A left drag of I33 to the right pane copies it to C:\ with its date and time.
what="the copy of I33"
drag 40 130 "$drop_x" "$drop_y" left
wait_colour 348 115 4
settle
shot s3
same_file "$c/I33.ICO" "$c/MANY/I33.ICO"
[ "$(stat -c %Y "$c/I33.ICO")" = "$(stat -c %Y "$c/MANY/I33.ICO")" ] || fail "$what: the copy has another time"
expect_colour s3 424 115 12
expect_colour s3 500 115 9
expect_colour s3 576 115 13
expect_colour s3 33 115 4      # the source pane keeps its icons
echo "PASS: a left drag copies"

# The overwrite prompt for NAME with the left pane's file in LEFT and the right pane's in
# RIGHT (screen colours); once its pause is over, a click on the answer at (X, Y).
answer_prompt() {
  wait_colour 229 241 7
  wait_pointer "$drop_x" "$drop_y"
  screen_shot "$work/prompt.png"
  local shot_name=prompt
  expect_colour "$shot_name" 228 240 0
  expect_text "$shot_name" "SAME FILE NAME EXISTS!" 232 249 0 7
  expect_text "$shot_name" "OVERWRITE THE FILE?" 243 265 0 7
  expect_colour "$shot_name" 309 277 8
  expect_text "$shot_name" "Y" 315 280 0 8
  expect_text "$shot_name" "N" 315 299 0 8
  expect_colour "$shot_name" 252 278 "$2"
  expect_colour "$shot_name" 353 278 "$3"
  expect_text "$shot_name" "$1" 271 317 0 8
  # The prompt's note, its 0.3 s pause and the wait for the buttons to be up.
  sleep 0.7
  click "$4" "$5"
}

# 3b. A left drag of I34 meets C:\I34.ICO: N leaves both files and the screen as they were.
what="the copy of I34 refused"
prompt_before="$(area_digest "$work/s3.png" 228 240 409 330)"
drag 116 130 "$drop_x" "$drop_y" left
answer_prompt I34 1 12 318 302
point "$park_x" "$park_y"
wait_area 228 240 409 330 "$prompt_before"
same_file "$c/I34.ICO" "$work/orig/ROOT_I34.ICO"
[ -f "$c/MANY/I34.ICO" ] || fail "$what: MANY\\I34.ICO is gone"
settle 0.3
echo "PASS: N in the overwrite prompt leaves both files"

# 3c. A right drag of I35 meets C:\I35.ICO: Y moves MANY's I35 over it.
what="the move of I35 over C:\\I35.ICO"
drag 192 130 "$drop_x" "$drop_y" right
answer_prompt I35 5 9 318 283
wait_colour 500 115 5
settle
shot s4
same_file "$c/I35.ICO" "$work/orig/MANY_I35.ICO"
[ ! -e "$c/MANY/I35.ICO" ] || fail "$what: MANY\\I35.ICO is still there"
expect_colour s4 185 115 10    # I36 moved up into the third cell
expect_colour s4 261 157 15
echo "PASS: a right drag moves over a file after Y"

# 4. Delete mode: DELETE ICON, a click on I33 in the right pane, CLOSE from y 70.
what="delete mode"
click 300 49
point "$park_x" "$park_y"
wait_colour 281 80 7
wait_pointer "$park_x" "$park_y"
screen_shot "$work/m1.png"
expect_colour m1 241 9 14
expect_text m1 "TO DELETE ICONS" 258 14 0 8
expect_text m1 "  WHEN  DONE" 258 66 0 8
expect_text m1 " CLOSE" 286 82 0 7
# The mode's 0.3 s pause after the pointer shows.
sleep 0.5
click 360 130
wait_colour 348 115 12
[ ! -e "$c/I33.ICO" ] || fail "$what: C:\\I33.ICO is still there"
[ -f "$c/MANY/I33.ICO" ] || fail "$what: MANY\\I33.ICO went too"
# The grid's 0.3 s, the deletion's 0.4 s and the mode's 0.1 s.
sleep 1.2
click 300 72
point "$park_x" "$park_y"
wait_area 236 0 402 100 "$dialog_before"
settle 0.4
shot s5
expect_colour s5 424 115 5
expect_colour s5 500 115 13
expect_colour s5 576 115 15
echo "PASS: delete mode"

# 5. Rename mode: RENAME ICON, a click on OLD, "a1bx", Backspace, Enter: C:\A1B.ICO,
# first in the sorted grid, and the mode over by itself.
what="rename mode"
click 300 77
point "$park_x" "$park_y"
wait_colour 281 80 7
wait_pointer "$park_x" "$park_y"
screen_shot "$work/r1.png"
expect_text r1 "TO RENAME AN ICON" 251 14 0 8
expect_text r1 " NOW TO CANCEL." 255 66 0 8
sleep 0.5
click 512 130
# The cursor alone in colour 1 on the field: the field has flashed (colours 1 to 4 over
# all of it) and the keyboard has been emptied.
wait_colour 290 92 7 282 92 1
screen_shot "$work/r2.png"
expect_text r2 "Type 8 letters(max)" 244 14 0 8
expect_text r2 "key to quit setup." 249 74 0 8
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool type --delay 60 a1bx
wait_colour 314 92 15
screen_shot "$work/r3.png"
expect_text r3 "A1BX_" 282 85 15 0
xdotool key BackSpace
wait_colour 306 92 15
xdotool key Return
wait_colour 348 115 13
point "$park_x" "$park_y"
wait_area 236 0 402 100 "$dialog_before"
settle 0.4
shot s6
same_file "$c/A1B.ICO" "$work/orig/OLD.ICO"
[ ! -e "$c/OLD.ICO" ] || fail "$what: OLD.ICO is still there"
expect_text s6 "A1B" 352 148 0 8
expect_colour s6 424 115 12
expect_colour s6 500 115 5
echo "PASS: rename mode"

# 6. The colour chooser: BKGRD COLOR, UP from 15 to 0 (the step wraps round), SAVE:
# MORVINFO.DAT in the root of C:, the current directory at start-up.
what="the colour chooser"
click 300 63
point "$park_x" "$park_y"
wait_colour 241 9 14 281 36 7
wait_pointer "$park_x" "$park_y"
screen_shot "$work/k1.png"
expect_text k1 "CHANGE" 293 14 0 8
expect_text k1 "BACKGROUND COLOR" 257 22 0 8
expect_text k1 "  SAVE" 283 38 0 7
expect_text k1 " CLOSE" 286 58 0 7
expect_text k1 "UP" 283 78 0 7
expect_text k1 "DN" 333 78 0 7
expect_text k1 "15" 307 78 0 8
click 290 81
point "$park_x" "$park_y"
# Both areas filled with the new colour, then both grids drawn on it, the right last.
wait_colour 600 440 0 300 440 0 348 115 13
screen_shot "$work/k2.png"
expect_text k2 "0" 307 78 0 8
expect_colour k2 33 115 4      # the left pane's icons on the new colour
expect_colour k2 80 115 0
[ ! -e "$c/MORVINFO.DAT" ] || fail "$what: MORVINFO.DAT written before SAVE"
# The right grid's 0.3 s and the step's 0.1 s.
settle
click 300 41
point "$park_x" "$park_y"
wait_area 236 0 402 100 "$dialog_before"
[ "$(od -An -tx1 "$c/MORVINFO.DAT" 2>/dev/null | tr -d ' \n')" = "2030200d0a" ] ||
  fail "$what: MORVINFO.DAT holds $(od -An -tx1 "$c/MORVINFO.DAT" 2>/dev/null), expected 20 30 20 0d 0a"
[ ! -e "$work/MORVINFO.DAT" ] || fail "$what: MORVINFO.DAT written into the host's current directory"
settle 0.4
shot s7
expect_colour s7 300 440 0
expect_colour s7 600 440 0
expect_colour s7 348 115 13
echo "PASS: the colour chooser saved colour 0"

# 7. Help: HELP ME! (pressed at y 96, below the hit rows of the menu's last topic, so
# that the press does not pick it), the RENAME ICON topic, CLOSE below the dialog.
what="the help"
help_before="$(area_digest "$work/s7.png" 236 0 402 113)"
click 300 96
point "$park_x" "$park_y"
wait_colour 270 15 8 241 9 14
wait_pointer "$park_x" "$park_y"
screen_shot "$work/h1.png"
expect_text h1 "BKGRD COLOR" 274 16 0 7
expect_text h1 "RENAME ICON" 274 50 0 7
expect_text h1 " COPY ICON" 274 84 0 7
expect_text h1 "H" 250 34 0 8
expect_text h1 "P" 380 70 0 8
click 320 53
point "$park_x" "$park_y"
wait_colour 290 102 15 289 101 7
wait_pointer "$park_x" "$park_y"
screen_shot "$work/h2.png"
expect_text h2 "TO RENAME AN ICON" 244 19 15 1
expect_text h2 "FOLLOW THE PROMPTS." 244 79 15 1
expect_text h2 "CLOSE" 299 103 12 7
expect_colour h2 270 15 7      # the menu's buttons are gone
click 320 107
point "$park_x" "$park_y"
wait_area 236 0 402 113 "$help_before"
settle 0.4
echo "PASS: a help topic opened and closed"

# 8. The exit area ends the run with status 0.
what="the exit"
click 300 30
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after a click on the exit area"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
echo "PASS: the exit area ended the run with status 0"
