#!/usr/bin/env bash
# A real process killed by strace at each host call by which a copy onto a free name, a
# copy over a present name answered Y and the colour's SAVE change files: afterwards
# every name holds its old whole bytes or its new whole bytes, and the next run ends
# normally and leaves no hidden file of a create behind.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
binary="$1"

command -v strace >/dev/null || { echo "strace is not installed (scripts/install-deps test)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A 766-byte icon of one colour byte.
icon() { head -c 766 /dev/zero | tr '\0' "$1"; }

fixture() {
  rm -rf "$work/c" "$work/d"
  mkdir -p "$work/c" "$work/d"
  icon 'a' >"$work/c/A.ICO"
  icon 'b' >"$work/c/APPLE.ICO"
  icon 'z' >"$work/d/apple.ico"
  printf ' 3 \r\n' >"$work/c/MORVINFO.DAT"
}

# The files of both drives, hidden files of creates left out: name and checksum.
state() {
  (cd "$work" && find c d -type f ! -name '.morvante-*.part' -exec md5sum {} + | sort -k2)
}

run() {  # script text, then any command to run morvante under
  local script="$1"
  shift
  printf 'wait 4\nclick 594 39\nwait 1\n%swait 1\n' "$script" >"$work/script.txt"
  # The shell's own word on a killed child goes too.
  (cd "$work" && timeout 60 "$@" "$binary" --headless --drive C="$work/c" --drive D="$work/d" \
     --script script.txt >/dev/null 2>&1) 2>/dev/null
}

declare -A scripts=(
  [copy]=$'drag 40 130 400 200 left\n'
  [replace]=$'drag 120 130 400 200 left\nclick 318 283\nwait 1\n'
  [save]=$'click 300 62\nwait 1\nclick 290 80\nwait 1\nclick 300 40\nwait 1\n'
)
calls=(pwrite64 fchmod utimensat fdatasync renameat2 linkat fsync unlinkat)

kills=0
for op in copy replace save; do
  fixture
  before="$(state)"
  run "${scripts[$op]}" || fail "$op: the run without a kill failed"
  after="$(state)"
  [ "$before" != "$after" ] || fail "$op changed nothing"
  for call in "${calls[@]}"; do
    for k in 1 2; do
      fixture
      status=0
      run "${scripts[$op]}" strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$k" ||
        status=$?
      [ "$status" -ne 0 ] && kills=$((kills + 1))
      found="$(state)"
      [ "$found" = "$before" ] || [ "$found" = "$after" ] ||
        fail "$op killed at $call #$k (status $status) left:"$'\n'"$found"
      run "" || fail "$op killed at $call #$k: the next run failed"
      [ "$(state)" = "$found" ] || fail "$op killed at $call #$k: the next run changed the files"
      left="$(find "$work/c" "$work/d" -name '.morvante-*.part')"
      [ -z "$left" ] || fail "$op killed at $call #$k: left behind after the next run: $left"
    done
  done
done
[ "$kills" -gt 10 ] || fail "only $kills runs were killed: the kill points missed the operations"
echo "PASS: $kills kills, every name old or whole, nothing left behind"
