#!/usr/bin/env bash
# The whole process of a headless screenshot of a drive of 32 icons against ImageMagick's
# montage of the same 32 files into one picture: both read 32 icon files, lay them out
# and write one PNG. Makes the icons (32 x 32, 16 colours, 766 bytes, with ImageMagick's
# convert), then runs the two in turn, A B A B ..., each from its start to its exit, and
# prints the median of each and the median of the pair-by-pair ratio montage / morvante.
# The aim is at least 6.
# Usage: bench/montage.sh [path/to/morvante] [runs, default 21]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="$(realpath -e -- "${1:-$root/build/release/morvante}" 2>/dev/null)" ||
  { echo "no morvante binary at ${1:-$root/build/release/morvante}" >&2; exit 1; }
runs="${2:-21}"
for tool in convert montage; do
  command -v "$tool" >/dev/null || { echo "$tool (ImageMagick) is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/icons"
# A square of one VGA colour with a disc of another, a different pair and size each.
colours=(black navy green teal maroon purple olive silver gray blue lime aqua red fuchsia yellow white)
for i in $(seq 0 31); do
  icon="$work/icons/ICON$i.ICO"
  convert -size 32x32 "xc:${colours[i % 16]}" -fill "${colours[(i * 7 + 3) % 16]}" \
    -draw "circle 16 16 16 $((3 + i % 12))" -colors 16 "$icon"
  [ "$(stat -c %s "$icon")" -eq 766 ] || { echo "convert made $icon of $(stat -c %s "$icon") bytes, not 766" >&2; exit 1; }
done

a=("$binary" --headless --drive "C=$work/icons" --screenshot "$work/morvante.png")
b=(montage "$work/icons"/*.ICO -tile 8x4 -geometry +4+4 "$work/montage.png")

# Microseconds of one whole run of the command given, its output thrown away. Both
# commands write a new file each run: the last run's picture is removed first, outside
# the time, for opening it again with O_TRUNC makes the file system free (and, mounted
# with discard, discard) the blocks of the file written a moment before, about half a
# millisecond on the machines measured, the same for both commands and a cost of running
# them again and again, not of either program.
run_us() {
  rm -f "$work/morvante.png" "$work/montage.png"
  local start="$EPOCHREALTIME" end
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end="$EPOCHREALTIME"
  echo $(( (${end/./} - ${start/./}) ))
}

run_us "${a[@]}" >/dev/null  # warm-up: the files and libraries in the page cache
run_us "${b[@]}" >/dev/null
for _ in $(seq "$runs"); do
  echo "$(run_us "${a[@]}") $(run_us "${b[@]}")"
done >"$work/times"

awk -v runs="$runs" '
  function median(v, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  { a[NR] = $1; b[NR] = $2; r[NR] = $2 / $1 }
  END {
    printf "morvante --headless --screenshot, 32 icons: median %6.1f ms of %d runs\n", median(a, NR) / 1000, runs
    printf "montage of the same 32 icons:               median %6.1f ms\n", median(b, NR) / 1000
    printf "montage / morvante, pair by pair:           median %6.2f (aim: at least 6)\n", median(r, NR)
  }' "$work/times"
