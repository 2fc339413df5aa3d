#!/usr/bin/env bash
# The sample icons and scripts/run: every sample is a 766-byte 32 x 32, 4-bit icon as
# icoutils and ImageMagick read it; the real binary shows them in its icon grid; and
# scripts/run, in a copy of the project whose cmake, install-deps and morvante are
# stand-ins, passes its arguments on unchanged or, without any, starts on the samples.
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
for icon in "${icons[@]}"; do
  file="$work/samples/$icon"
  [[ "$icon" =~ ^\./([A-Z]{1,8}/)?[A-Z]{1,8}\.ICO$ ]] || fail "$icon is not a DOS name NAME.ICO"
  [ "$(stat -c %s "$file")" -eq 766 ] || fail "$icon is $(stat -c %s "$file") bytes, not 766"
  listed="$(icotool -l "$file")"
  [ "$listed" = "--icon --index=1 --width=32 --height=32 --bit-depth=4 --palette-size=16" ] ||
    fail "icotool reads $icon as: $listed"
  read -r format size depth < <(identify -format '%m %wx%h %z\n' "ico:$file")
  [ "$format $size $depth" = "ICO 32x32 4" ] || fail "ImageMagick reads $icon as: $format $size $depth"
done
echo "PASS: ${#icons[@]} samples, each a 766-byte 32 x 32, 4-bit icon"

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
expected="$(printf '[--drive]\n[C=%s]\n[--drive]\n[D=%s]' "$samples" "$work/here")"
[ "$(run)" = "$expected" ] || fail "scripts/run without arguments passed on: $(run)"
[ "$(find "$samples" -name '*.ICO' | wc -l)" -eq 20 ] || fail "scripts/run did not make the 20 samples"
[ -z "$(find "$root/samples" -name __pycache__)" ] || fail "the generator left a byte-code cache in the sources"
# What the user did on drive C: stays until the generator changes.
rm "$samples/HOUSE.ICO"
run >/dev/null
[ ! -e "$samples/HOUSE.ICO" ] || fail "a second run undid the removal of HOUSE.ICO"
touch -d '+1 minute' "$root/samples/pictures.py"
run >/dev/null
[ -e "$samples/HOUSE.ICO" ] || fail "a changed generator did not make the samples anew"
echo "PASS: scripts/run alone starts on the samples as C: and the current directory as D:"
