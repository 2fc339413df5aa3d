#!/usr/bin/env bash
# The layers: program modules include only platform/ and other program modules, never
# pc/ or host/, and among themselves only modules below them in the order below; pc/
# includes nothing of platform/, the program or SDL; only host/ includes SDL.
set -uo pipefail
source_dir="$2"
cd "$source_dir"

# The program modules from the bottom up: each may include only the ones before it;
# names/ holds only the named numbers that every module speaks in. screentext/ sits on
# mice/ because the dialog kit's wait for a click polls the mouse.
program="names grafprin toolbox showicon mice screentext state panes makescrn iconops settings morvante"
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
# Every include of a program module by another must point down the order.
upward=""
rank=0
declare -A rank_of
for module in $program; do
  rank_of[$module]=$rank
  rank=$((rank + 1))
done
for module in $program; do
  while IFS=: read -r file line target; do
    [ -n "$target" ] || continue
    if [ "$target" != "$module" ] && [ "${rank_of[$target]}" -ge "${rank_of[$module]}" ]; then
      upward+="$file:$line: $module includes $target, which is not below it"$'\n'
    fi
  done < <(sources "$module" | xargs -r grep -nE "#[[:space:]]*include[[:space:]]*\"($dirs_of_program)/" |
    sed -E "s|^([^:]*):([0-9]+):.*include[[:space:]]*\"([a-z]+)/.*|\1:\2:\3|")
done
report "program modules include a module that is not below them" "$upward"
[ "$failed" -eq 0 ] && echo "PASS: the layers hold"
exit "$failed"
