#!/usr/bin/env bash
# The web build's figures: the page's load to the main screen in headless Chromium, the
# site's size gzipped, and the page's renderer at rest as a share of a core (Chromium's
# own accounting of its processes' CPU time). Medians of RUNS loads (default 5).
#   bench/web.sh [SITE [MORVANTE]]   (default build/web/site, build/release/morvante)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
site="${1:-$root/build/web/site}"
morvante="${2:-$root/build/release/morvante}"
[ -f "$site/morvante.wasm" ] || { echo "web.sh: no web build in $site (scripts/web --build-only)" >&2; exit 2; }
[ -x "$morvante" ] || { echo "web.sh: no native build at $morvante" >&2; exit 2; }

echo "| figure | value | target |"
echo "|---|---:|---:|"
total=0
for f in morvante.wasm morvante.js morvante-page.js index.html; do
  size=$(gzip -9 -c "$site/$f" | wc -c)
  total=$((total + size))
  echo "| $f gzipped (bytes) | $size | |"
done
echo "| the site gzipped (KiB) | $(awk "BEGIN { printf \"%.1f\", $total / 1024 }") | ≤ 1024 |"
/usr/bin/python3 -B "$root/bench/web_page.py" "$site" "$morvante" "${RUNS:-5}"
