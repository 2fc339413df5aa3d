#!/usr/bin/env bash
# The layers: program modules include only platform/ and other program modules, never
# pc/ or host/; pc/ includes nothing of platform/, the program or SDL; only host/
# includes SDL.
set -uo pipefail
source_dir="$2"
cd "$source_dir"

program="morvante grafprin makescrn mice panes showicon iconops settings toolbox"
failed=0
report() {
  if [ -n "$2" ]; then
    echo "FAIL: $1" >&2
    echo "$2" >&2
    failed=1
  fi
}
sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null; }

# shellcheck disable=SC2086
report "program modules include pc/ or host/ headers" \
  "$(sources $program | xargs -r grep -nE '#[[:space:]]*include[[:space:]]*["<](pc|host)/' || true)"
dirs_of_program="$(echo "$program" | sed 's/ /|/g')"
report "pc/ includes platform/, the program or host/" \
  "$(sources pc | xargs -r grep -nE "#[[:space:]]*include[[:space:]]*[\"<](platform|host|$dirs_of_program)/" || true)"
report "platform/ includes host/ or the program" \
  "$(sources platform | xargs -r grep -nE "#[[:space:]]*include[[:space:]]*[\"<](host|$dirs_of_program)/" || true)"
# shellcheck disable=SC2086
report "SDL included outside host/" \
  "$(sources pc platform $program bench | xargs -r grep -nE '#[[:space:]]*include[[:space:]]*[<"](SDL2?/)?SDL[^">]*[">]' || true)"
[ "$failed" -eq 0 ] && echo "PASS: the layers hold"
exit "$failed"
