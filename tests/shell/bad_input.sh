#!/usr/bin/env bash
# Bad input that asks for much work is refused in one line with status 2 while memory
# is limited to 512 MiB: a script of one 16 MiB type line, and a script of 16 MiB of
# one-word commands. Both once ran the parse out of memory, which ended the process on
# an uncaught exception. The sanitizer build cannot start under such a limit (its
# shadow memory alone is larger): there the test says so and passes.
set -uo pipefail
binary="$(realpath -e -- "$1")" || { echo "no morvante binary at $1" >&2; exit 1; }
limit_kib=$((512 * 1024))

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

if ! (ulimit -v "$limit_kib" && "$binary" --version >/dev/null 2>&1); then
  echo "SKIP: $binary does not start under a limit of $limit_kib KiB (a sanitizer build)"
  exit 0
fi

# 16 MiB less a little, so that the file itself is under the 16 MiB a script may have.
size=$((16 * 1024 * 1024 - 64))
{ printf 'type '; head -c "$((size - 6))" /dev/zero | tr '\0' 'a'; printf '\n'; } >long-type.txt
yes up | head -c "$size" >many-actions.txt

failed=0
check() {
  local script="$1" expected="$2"
  (ulimit -v "$limit_kib" && exec "$binary" --headless --script "$script") >out 2>err
  local status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l <err)" -ne 1 ] || ! grep -qF -- "$expected" err || [ -s out ]; then
    echo "FAIL ($script): status $status, stderr:" >&2
    head -c 400 err >&2
    failed=1
  else
    echo "PASS ($script): $(cat err)"
  fi
}
check long-type.txt "--script: long-type.txt line 1: the line is longer than 4096 characters"
check many-actions.txt "--script: many-actions.txt line 100001: the script has more than 100000 actions"
exit "$failed"
