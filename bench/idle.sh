#!/usr/bin/env bash
# The window's cost while the program idles in its main loop: starts morvante under
# Xvfb, lets the start-up finish, then reads the process's CPU time over 10 s and prints
# it as a share of one core. The aim is at most 0.5%. The time is the sum over its
# threads of /proc/<pid>/task/*/schedstat, in nanoseconds: utime and stime in
# /proc/<pid>/stat count in hundredths of a second, as coarse as the figure itself.
# Usage: bench/idle.sh [path/to/morvante] [seconds to let the start-up finish]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${1:-$root/build/release/morvante}"
# The program starts in a scratch directory (its drive C:), so a relative path to it is
# taken from here first.
binary="$(realpath -e -- "$binary" 2>/dev/null)" || { echo "no morvante binary at ${1:-$root/build/release/morvante}" >&2; exit 1; }
settle="${2:-8}"
measure=10

work="$(mktemp -d)"
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
# shellcheck source=tests/shell/lib/xvfb.bash
source "$root/tests/shell/lib/xvfb.bash"
trap cleanup EXIT
start_xvfb

mkdir "$work/c"
cd "$work/c"
SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$binary" --scale 1 ${IDLE_EXTRA_ARGS:-} >"$work/out.log" 2>&1 &
app_pid=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' >/dev/null; then
  echo "no MORVANTE window appeared:" >&2
  cat "$work/out.log" >&2
  exit 1
fi
sleep "$settle"
kill -0 "$app_pid" 2>/dev/null || { echo "morvante ended before the measurement" >&2; cat "$work/out.log" >&2; exit 1; }

cpu_ns() { cat "/proc/$app_pid"/task/*/schedstat | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }
before="$(cpu_ns)"
start_ns="$(date +%s%N)"
sleep "$measure"
after="$(cpu_ns)"
end_ns="$(date +%s%N)"
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=""

awk -v t="$((after - before))" -v ns="$((end_ns - start_ns))" 'BEGIN {
  cpu = t / 1e9; wall = ns / 1e9;
  printf "idle in the main loop: %.4f s of CPU in %.1f s = %.3f%% of one core (aim: at most 0.5%%)\n", cpu, wall, 100 * cpu / wall
}'
