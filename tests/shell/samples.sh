#!/usr/bin/env bash
# The sample icons and scripts/run: every sample is a 766-byte 32 x 32, 4-bit icon as
# icoutils and ImageMagick read it; the real binary shows them in its icon grid; and
# scripts/run, in a copy of the project whose cmake, install-deps and morvante are
# stand-ins, passes its arguments on unchanged or, without any, starts on the samples
# as C: and the second sample folder as D:, which the real binary then shows with the
# right pane on D: and a full first page of its forty icons.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"
source_dir="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for tool in icotool identify convert; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps test)" >&2; exit 1; }
done
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

python3 -B "$source_dir/samples/make_samples.py" "$work/samples"
mapfile -t icons < <(cd "$work/samples" && find . -type f | sort)
[ "${#icons[@]}" -eq 20 ] || fail "${#icons[@]} sample files, expected 20: ${icons[*]}"
[ -n "$(find "$work/samples" -mindepth 2 -name '*.ICO')" ] || fail "no sample in a subdirectory"
# With a second folder: the same twenty, and forty more there.
python3 -B "$source_dir/samples/make_samples.py" "$work/samples" "$work/samples-2"
mapfile -t second < <(cd "$work" && find samples-2 -type f | sort)
[ "${#second[@]}" -eq 40 ] || fail "${#second[@]} files in the second folder, expected 40"
[ "$(cd "$work/samples" && find . -type f | wc -l)" -eq 20 ] || fail "the second folder changed the first"
# A picture the same both ways round (SMILEY, STAR) is the same turned over.
[ "$(md5sum "$work/samples-2"/* | cut -d' ' -f1 | sort -u | wc -l)" -eq 40 ] || fail "two of the forty samples are alike"
for icon in "${icons[@]}" "${second[@]/#/../}"; do
  file="$work/samples/$icon"
  [[ "$icon" =~ ^\./([A-Z]{1,8}/)?[A-Z]{1,8}\.ICO$ || "$icon" =~ ^\.\./samples-2/[A-Z_]{1,8}\.ICO$ ]] ||
    fail "$icon is not a DOS name NAME.ICO"
  [ "$(stat -c %s "$file")" -eq 766 ] || fail "$icon is $(stat -c %s "$file") bytes, not 766"
  listed="$(icotool -l "$file")"
  [ "$listed" = "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16" ] ||
    fail "icotool reads $icon as: $listed"
  read -r format size depth < <(identify -format '%m %wx%h %z\n' "ico:$file")
  [ "$format $size $depth" = "ICO 32x32 4" ] || fail "ImageMagick reads $icon as: $format $size $depth"
done
echo "PASS: ${#icons[@]} + ${#second[@]} samples, each a 766-byte 32 x 32, 4-bit icon"

# The headless start-up on the samples: both panes show C:, whose 15 icons fill the
# first 15 places of the grid (4 to a row from x 33, rows 42 pixels apart from y 115).
# Each of them must differ from the pane's background in a good part of its 32 x 32
# pixels; the 16th place, with no icon, must not differ in any.
(cd "$work" && "$binary" --headless --drive "C=$work/samples" --screenshot "$work/start.png")
hex_of() { convert "$work/start.png" -crop "1x1+$1+$2" +repage -depth 8 txt:- | awk 'NR == 2 { print $3 }'; }
background="$(hex_of 300 440)"
for place in $(seq 0 15); do
  x=$((33 + 76 * (place % 4)))
  y=$((115 + 42 * (place / 4)))
  differing="$(convert "$work/start.png" -crop "32x32+$x+$y" +repage -depth 8 txt:- |
    awk -v bg="$background" 'NR > 1 && $3 != bg { n++ } END { print n + 0 }')"
  if [ "$place" -lt 15 ]; then
    [ "$differing" -ge 100 ] || fail "place $place at $x,$y: only $differing pixels differ from the background"
  else
    [ "$differing" -eq 0 ] || fail "the empty place at $x,$y has $differing pixels not of the background"
  fi
done
echo "PASS: the grid shows the 15 icons of C: and nothing in the 16th place"

# A copy of scripts/run and the generator, with stand-ins that record their arguments.
root="$work/root"
mkdir -p "$root/scripts" "$root/samples" "$root/build/release" "$work/bin" "$work/here"
cp "$source_dir/scripts/run" "$root/scripts/"
cp "$source_dir"/samples/*.py "$root/samples/"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$work/install-deps.log" >"$root/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
chmod +x "$root/scripts/install-deps" "$work/bin/cmake"
run() { (cd "$work/here" && PATH="$work/bin:$PATH" "$root/scripts/run" "$@"); }

ln -s "$binary" "$root/build/release/morvante"
[ "$(run --version)" = "$("$binary" --version)" ] || fail "scripts/run --version printed: $(run --version)"
[ "$(sort -u "$work/install-deps.log")" = "run" ] || fail "install-deps was asked for: $(cat "$work/install-deps.log")"
echo "PASS: scripts/run --version prints the version, installing only the run group"

rm "$root/build/release/morvante"
printf '#!/bin/sh\nprintf "[%%s]\\n" "$@"\n' >"$root/build/release/morvante"
chmod +x "$root/build/release/morvante"
[ "$(run --scale 2 "two words" "")" = "$(printf '[--scale]\n[2]\n[two words]\n[]')" ] ||
  fail "scripts/run passed on: $(run --scale 2 "two words" "")"
[ ! -e "$root/build/release/samples" ] || fail "scripts/run with arguments made the samples"
echo "PASS: scripts/run passes its arguments on unchanged"

samples="$root/build/release/samples"
expected="$(printf '[--drive]\n[C=%s]\n[--drive]\n[D=%s-2]\n[--right]\n[D]' "$samples" "$samples")"
[ "$(run)" = "$expected" ] || fail "scripts/run without arguments passed on: $(run)"
[ "$(find "$samples" -name '*.ICO' | wc -l)" -eq 20 ] || fail "scripts/run did not make the 20 samples"
[ "$(find "$samples-2" -name '*.ICO' | wc -l)" -eq 40 ] || fail "scripts/run did not make the 40 samples of D:"
[ -z "$(find "$root/samples" -name __pycache__)" ] || fail "the generator left a byte-code cache in the sources"
# What the user did on drive C: stays until the generator changes.
rm "$samples/HOUSE.ICO"
run >/dev/null
[ ! -e "$samples/HOUSE.ICO" ] || fail "a second run undid the removal of HOUSE.ICO"
touch -d '+1 minute' "$root/samples/pictures.py"
run >/dev/null
[ -e "$samples/HOUSE.ICO" ] || fail "a changed generator did not make the samples anew"
[ -z "$(ls -A "$work/here")" ] || fail "scripts/run wrote into the current directory: $(ls -A "$work/here")"
echo "PASS: scripts/run alone starts on the samples as C: and the second sample folder as D:, never the current directory"

# The real binary with what scripts/run passed on: the left pane shows the 15 icons of
# C:, the right pane D: with all 32 places of its first page filled (4 to a row from
# x 348); the pointer is parked in the gap between the panes.
mapfile -t passed < <(run | sed 's/^\[\(.*\)\]$/\1/')
(cd "$work/here" && "$binary" --headless "${passed[@]}" --screenshot "$work/run.png")
filled() {
  convert "$work/run.png" -crop "32x32+$1+$2" +repage -depth 8 txt:- |
    awk -v bg="$background" 'NR > 1 && $3 != bg { n++ } END { print n + 0 }'
}
for place in $(seq 0 31); do
  x=$((348 + 76 * (place % 4)))
  y=$((115 + 42 * (place / 4)))
  [ "$(filled "$x" "$y")" -ge 100 ] || fail "the right pane's place $place at $x,$y shows no icon"
  if [ "$place" -lt 16 ]; then
    x=$((33 + 76 * (place % 4)))
    left="$(filled "$x" "$y")"
    if [ "$place" -lt 15 ]; then [ "$left" -ge 100 ]; else [ "$left" -eq 0 ]; fi ||
      fail "the left pane's place $place at $x,$y has $left pixels of an icon"
  fi
done
echo "PASS: from scripts/run's command, the left pane shows C: and the right pane a full page of D:"
