#!/usr/bin/env bash
# The README's commands work as written. Every line of the README's ```sh blocks (the
# Quick start, the commands after it, the script example) runs, in the order the README
# shows it, from the root of a fresh copy of the source tree (the files git knows of, as
# they are in the working tree), with the binary under test and the files beside it in
# that copy's build/release, where the Quick start puts them. The commands run without
# a display and with a home folder of their own, so nothing outside the copy and that
# home is touched. A line that ends in a backslash goes on on the next one.
#
# Skipped, each by its exact text, and the test fails when one is no longer in the
# README (so that this list stays the README's):
#   scripts/run    builds the release again, then opens the window: it needs a display
#   scripts/test   builds the release and the sanitizer builds again and runs every
#                  test, this one among them
#   the three window examples of the section "Command line": they open the window, so
#                  they need a display (and the user's own folders)
# Any other command that wants a window fails here (there is no display), so a new one
# must be added to this list, with its reason.
set -euo pipefail
binary="$1"
source_dir="$2"
build_dir="$(cd "$(dirname "$binary")" && pwd)"
readme="$source_dir/README.md"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

skipped=("scripts/run" "scripts/test"
  'build/release/morvante "$HOME/icons" "$HOME" --right D'
  'build/release/morvante --library --trash'
  'build/release/morvante --drive C="$HOME/icons" --floppy A --read-only C')

# The commands: the lines of every ```sh block, continuation lines joined.
commands=()
in_block=0
pending=""
while IFS= read -r line || [ -n "$line" ]; do
  if [ "$in_block" -eq 0 ]; then
    [ "$line" = '```sh' ] && in_block=1
    continue
  fi
  if [ "$line" = '```' ]; then
    [ -z "$pending" ] || { echo "FAIL: README.md: a command ends in a backslash at its block's end: $pending" >&2; exit 1; }
    in_block=0
    continue
  fi
  if [ "${line%\\}" != "$line" ]; then
    pending+="${line%\\}"
    continue
  fi
  line="$pending$line"
  pending=""
  trimmed="${line#"${line%%[![:space:]]*}"}"
  [ -z "$trimmed" ] || [ "${trimmed:0:1}" = "#" ] || commands+=("$trimmed")
done <"$readme"
[ "$in_block" -eq 0 ] || { echo "FAIL: README.md: a \`\`\`sh block is not closed" >&2; exit 1; }
[ "${#commands[@]}" -gt 0 ] || { echo "FAIL: README.md has no \`\`\`sh block of commands" >&2; exit 1; }

for s in "${skipped[@]}"; do
  found=0
  for c in "${commands[@]}"; do [ "$c" = "$s" ] && found=1; done
  [ "$found" -eq 1 ] || { echo "FAIL: '$s' is skipped here but no longer in the README's commands" >&2; exit 1; }
done

# A fresh copy of the tree: the files git knows of (tracked and new, not ignored), or
# every file but the build folder where the source is no git work tree.
copy="$work/tree"
mkdir -p "$copy"
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$source_dir/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$source_dir" --null -T - -cf - | tar -C "$copy" -xf -
else
  tar -C "$source_dir" --exclude=./build -cf - . | tar -C "$copy" -xf -
fi
# The build under test in the place the Quick start builds to: each of its files linked,
# but not the sample icons that scripts/run makes, which a fresh build does not have.
mkdir -p "$copy/build/release"
for f in "$build_dir"/* "$build_dir"/.[!.]*; do
  [ -e "$f" ] || continue
  case "$(basename "$f")" in samples | samples-2 | samples.made) continue ;; esac
  ln -s "$f" "$copy/build/release/"
done

home="$work/home"
mkdir -p "$home"
failed=0
for c in "${commands[@]}"; do
  skip=0
  for s in "${skipped[@]}"; do [ "$c" = "$s" ] && skip=1; done
  if [ "$skip" -eq 1 ]; then
    echo "skipped: $c"
    continue
  fi
  if (cd "$copy" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
        bash -o pipefail -c "$c") >"$work/out.log" 2>&1; then
    echo "ran: $c"
  else
    status=$?
    cat "$work/out.log" >&2
    echo "FAIL: the README's command failed with status $status: $c" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1

# What the README says these commands leave: the demo's pictures and tones, its note of
# the overwrite prompt (G, 392 Hz: the demo's clicks came after the title), the sample
# folders as they began, the installed program, the package where the README says.
check() { "$@" >/dev/null || { echo "FAIL: after the README's commands: $*" >&2; failed=1; }; }
for f in end.png demo-overwrite.png demo-help.png tones.txt; do check test -s "$copy/$f"; done
check grep -qx '392 18' "$copy/tones.txt"
check test ! -e "$copy/build/icons/MORE/HOUSE.ICO"
check test -f "$copy/build/icons/HOUSE.ICO"
check "$home/.local/bin/morvante" --version
check test -f "$home/.local/share/man/man1/morvante.1.gz"
check test -n "$(find "$copy/build/package" -maxdepth 1 -name 'morvante_*.deb' 2>/dev/null)"
[ "$failed" -eq 0 ] && echo "PASS: the README's commands run as written"
exit "$failed"
