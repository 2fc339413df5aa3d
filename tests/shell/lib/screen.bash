# Sourced by the window tests that look at the program's screen: screenshots of the
# MORVANTE window taken from the X display, read as palette indices of the main screen's
# palette, and waits for the screen to show a colour. The window runs at --scale 1, so a
# pixel of the window is a pixel of the program's 640 x 480 screen.
# Needs DISPLAY, WIN_X and WIN_Y (the window's top left corner on the X screen), $work
# (a scratch directory) and $source_dir (for the font).

# The main screen's palette as 8-bit RGB (each 6-bit DAC value v shows as (v*255+31)/63),
# and the palette index of each of those colours.
declare -A screen_index_of=()
# shellcheck disable=SC2054  # each element is one "r,g,b" triple
_screen_dac=(0,0,0 0,0,44 0,32,0 22,32,32 40,0,0 50,10,57 53,53,25 30,30,30
             37,37,37 0,0,35 0,63,0 25,43,60 50,0,3 63,23,23 49,43,8 50,50,50)
for _i in "${!_screen_dac[@]}"; do
  IFS=, read -r _r _g _b <<<"${_screen_dac[$_i]}"
  screen_index_of["$(((_r * 255 + 31) / 63)),$(((_g * 255 + 31) / 63)),$(((_b * 255 + 31) / 63))"]=$_i
done
unset _i _r _g _b
# The same table as one line for awk: "r,g,b=index r,g,b=index ...".
_screen_table=""
for _k in "${!screen_index_of[@]}"; do _screen_table+="$_k=${screen_index_of[$_k]} "; done
unset _k

# screen_shot FILE: the window's 640 x 480 pixels as a PNG.
screen_shot() {
  import -silent -window root -crop "640x480+$WIN_X+$WIN_Y" +repage -depth 8 "$1"
}

# The palette index of the one pixel of a txt: listing on standard input; "?" for a
# colour outside the palette.
_screen_txt_index() {
  local rgb
  rgb="$(_screen_txt_rgb)"
  echo "${screen_index_of[$rgb]:-?}"
}

# dac_rgb R G B: the 8-bit "r,g,b" that 6-bit DAC values show as, for screens with a
# palette of their own.
dac_rgb() { echo "$((($1 * 255 + 31) / 63)),$((($2 * 255 + 31) / 63)),$((($3 * 255 + 31) / 63))"; }

# The one pixel of a txt: listing on standard input as "r,g,b".
_screen_txt_rgb() {
  grep -v '^#' | head -n1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'
}

# rgb_at FILE X Y: the pixel (X, Y) of a screenshot as "r,g,b".
rgb_at() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | _screen_txt_rgb; }

# wait_rgb X Y R,G,B [SECONDS]: polls the window until (X, Y) shows that colour.
wait_rgb() {
  local limit="${4:-10}" got=""
  local end=$((SECONDS + limit))
  while :; do
    got="$(import -silent -window root -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" -depth 8 txt:- | _screen_txt_rgb)"
    [ "$got" = "$3" ] && return 0
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAIL: ${what:-the screen}: ($1, $2) still shows $got after ${limit} s, expected $3" >&2
      return 1
    fi
    sleep 0.05
  done
}

# colour_at FILE X Y: the palette index of the pixel (X, Y) of a screenshot.
colour_at() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | _screen_txt_index
}

# live_colour X Y: the palette index that the window shows at (X, Y) now.
live_colour() {
  import -silent -window root -crop "1x1+$((WIN_X + $1))+$((WIN_Y + $2))" -depth 8 txt:- | _screen_txt_index
}

# wait_colour X Y INDEX [X Y INDEX]... [SECONDS]: polls the window until every (X, Y)
# shows its INDEX in the same screenshot; fails with a message naming the variable what
# (when set) after SECONDS (default 10).
wait_colour() {
  local points=() limit=10 x y want got bad
  while [ $# -ge 3 ]; do
    points+=("$1" "$2" "$3")
    shift 3
  done
  [ $# -eq 1 ] && limit="$1"
  local end=$((SECONDS + limit))
  while :; do
    if [ ${#points[@]} -eq 3 ]; then
      got="$(live_colour "${points[0]}" "${points[1]}")"
      bad=""
      [ "$got" = "${points[2]}" ] || bad="(${points[0]}, ${points[1]}) still shows colour $got, expected ${points[2]}"
    else
      screen_shot "${work:?}/poll.png"
      bad=""
      for ((i = 0; i < ${#points[@]}; i += 3)); do
        x="${points[i]}" y="${points[i + 1]}" want="${points[i + 2]}"
        got="$(colour_at "${work:?}/poll.png" "$x" "$y")"
        [ "$got" = "$want" ] || { bad="($x, $y) still shows colour $got, expected $want"; break; }
      done
    fi
    [ -z "$bad" ] && return 0
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAIL: ${what:-the screen}: $bad after ${limit} s" >&2
      screen_shot "${work:?}/timeout.png" 2>/dev/null || true
      return 1
    fi
    sleep 0.05
  done
}

# area_digest FILE X1 Y1 X2 Y2: a digest of the pixels of a rectangle, ends included.
area_digest() {
  convert "$1" -crop "$(($4 - $2 + 1))x$(($5 - $3 + 1))+$2+$3" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}

# wait_area X1 Y1 X2 Y2 DIGEST [SECONDS]: polls the window until the rectangle's pixels
# have the digest that area_digest gave.
wait_area() {
  local limit="${6:-10}"
  local end=$((SECONDS + limit))
  while :; do
    screen_shot "${work:?}/poll.png"
    [ "$(area_digest "${work:?}/poll.png" "$1" "$2" "$3" "$4")" = "$5" ] && return 0
    if [ "$SECONDS" -ge "$end" ]; then
      echo "FAIL: ${what:-the screen}: ($1,$2)-($3,$4) is not as expected after ${limit} s" >&2
      cp "${work:?}/poll.png" "${work:?}/timeout.png"
      return 1
    fi
    sleep 0.05
  done
}

# text_shown FILE TEXT X Y FACE SHADOW [DY]: true when the screenshot shows TEXT in the
# PC's 8 x 8 font with its top left at (X, Y): every pixel of a character in colour FACE,
# and every pixel DY rows (default 1) below one that the face does not cover in SHADOW.
# Pixels that are neither are not looked at. Reads the font from $source_dir/tools.
text_shown() {
  local file="$1" text="$2" x="$3" y="$4" face="$5" shadow="$6" dy="${7:-1}"
  convert "$file" -crop "$((8 * ${#text}))x$((8 + dy))+$x+$y" -depth 8 txt:- |
    awk -v text="$text" -v face="$face" -v shadow="$shadow" -v dy="$dy" -v table="$_screen_table" \
        -v font="${source_dir:?}/tools/pc-font-8x8.txt" '
      function hex(s,   i, v) { v = 0; for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", toupper(substr(s, i, 1))) - 1; return v }
      function bit(code, row, col,   b) {
        if (row < 0 || row > 7) return 0
        b = glyph[code, row]
        return int(b / 2 ^ (7 - col)) % 2
      }
      BEGIN {
        for (i = 32; i < 127; i++) ord[sprintf("%c", i)] = i
        while ((getline line < font) > 0) {
          if (line ~ /^#/) continue
          n = split(line, f, " ")
          for (r = 0; r < 8; r++) glyph[hex(f[1]), r] = hex(f[r + 2])
        }
        n = split(table, t, " ")
        for (i = 1; i <= n; i++) { split(t[i], kv, "="); idx[kv[1]] = kv[2] }
        bad = 0
      }
      /^#/ { next }
      {
        split($1, p, /[,:]/); px = p[1] + 0; py = p[2] + 0
        v = $2; gsub(/[()]/, "", v); split(v, ch, ","); rgb = ch[1] "," ch[2] "," ch[3]
        c = (rgb in idx) ? idx[rgb] : "?"
        code = ord[substr(text, int(px / 8) + 1, 1)]; col = px % 8
        if (bit(code, py, col)) want = face
        else if (bit(code, py - dy, col)) want = shadow
        else next
        if (c != want) { bad++; if (bad <= 3) printf "  (%d, %d) of the text shows %s, expected %s\n", px, py, c, want > "/dev/stderr" }
      }
      END { exit bad > 0 }'
}
