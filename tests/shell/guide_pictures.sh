#!/usr/bin/env bash
# The user guide's pictures stay true: made anew by docs/make-screenshots.sh with the
# binary under test, each shows pixel for pixel what the committed one in docs/ shows.
set -euo pipefail
binary="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
command -v compare >/dev/null || { echo "ImageMagick is not installed (scripts/install-deps test)" >&2; exit 1; }

"$source_dir/docs/make-screenshots.sh" "$binary" "$work"
failed=0
for committed in "$source_dir"/docs/*.png; do
  name="$(basename "$committed")"
  made="$work/$name"
  if [ ! -f "$made" ]; then
    echo "FAIL: docs/make-screenshots.sh made no $name" >&2
    failed=1
    continue
  fi
  differing="$(compare -metric AE "$committed" "$made" null: 2>&1 || true)"
  if [ "$differing" != "0" ]; then
    echo "FAIL: docs/$name differs from the program in $differing pixels (run docs/make-screenshots.sh $binary docs)" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "PASS: the guide's pictures show the program as it is"
exit "$failed"
