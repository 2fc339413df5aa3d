#!/usr/bin/env bash
# --library as the desktop entry starts it, headless, in an install prefix of its own
# (the binary in PREFIX/bin, the samples in PREFIX/share/morvante/samples) and a home
# folder of its own: the first start makes the library with the samples, a run that
# saves the background colour writes MORVINFO.DAT there and nothing at the top of the
# home folder, a second start leaves the library as it is, and XDG_DATA_HOME moves it.
# Without --library the same run writes MORVINFO.DAT into the current directory, as
# every plain run of morvante does.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"
source_dir="$2"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix="$work/prefix"
mkdir -p "$prefix/bin" "$work/home"
# A copy, not a link: the binary finds the samples from the place of its own file.
cp "$binary" "$prefix/bin/morvante"
python3 -B "$source_dir/samples/make_samples.py" "$prefix/share/morvante/samples"

# The colour chooser (BKGRD COLOR), one step on, then SAVE.
cat >"$work/save.txt" <<'SCRIPT'
wait 20
click 300 62
wait 1
click 340 80
wait 1
click 315 40
wait 1.5
SCRIPT
start() { (cd "$work/home" && env -u XDG_DATA_HOME HOME="$work/home" "$@"); }

start "$prefix/bin/morvante" --library --trash --headless --script "$work/save.txt"
library="$work/home/.local/share/morvante/icons"
[ -d "$library" ] || fail "no library at $library"
[ "$(cd "$library" && find . -name '*.ICO' | sort)" = "$(cd "$prefix/share/morvante/samples" && find . -name '*.ICO' | sort)" ] ||
  fail "the library does not hold the samples: $(cd "$library" && find . | sort | tr '\n' ' ')"
for icon in $(cd "$prefix/share/morvante/samples" && find . -name '*.ICO'); do
  cmp -s "$prefix/share/morvante/samples/$icon" "$library/$icon" || fail "$icon in the library differs from the sample"
done
[ -s "$library/MORVINFO.DAT" ] || fail "SAVE wrote no MORVINFO.DAT into the library"
[ "$(ls -A "$work/home")" = ".local" ] || fail "the top of the home folder holds: $(ls -A "$work/home" | tr '\n' ' ')"
echo "PASS: the first --library start makes the library with the samples; SAVE writes into it, not the home folder"

# A second start leaves the library as the user left it.
rm "$library/HOUSE.ICO"
start "$prefix/bin/morvante" --library --headless
[ ! -e "$library/HOUSE.ICO" ] || fail "a second start put HOUSE.ICO back into the library"
[ -s "$library/MORVINFO.DAT" ] || fail "a second start lost MORVINFO.DAT"
echo "PASS: a second start leaves the library as it is"

# XDG_DATA_HOME moves the library; D: is still the home folder, which the script's
# screenshot need not show: the library's place is what counts.
(cd "$work/home" && HOME="$work/home" XDG_DATA_HOME="$work/data" "$prefix/bin/morvante" --library --headless)
[ "$(cd "$work/data/morvante/icons" && find . -name '*.ICO' | wc -l)" -eq 20 ] ||
  fail "no library of 20 samples under XDG_DATA_HOME"
echo "PASS: XDG_DATA_HOME/morvante/icons is the library when XDG_DATA_HOME is set"

# Without --library, C: is the current directory: the home folder here.
rm -rf "$work/home/.local"
start "$prefix/bin/morvante" --headless --script "$work/save.txt"
[ "$(ls -A "$work/home")" = "MORVINFO.DAT" ] || fail "without --library the home folder holds: $(ls -A "$work/home")"
echo "PASS: without --library C: is the current directory, where SAVE writes MORVINFO.DAT"
