#!/usr/bin/env bash
# A window run ended from outside ends with the status the program set for a close:
# a stand-in (morvante-window-probe key, beside morvante) waits for a key as a failure
# screen does; SIGTERM and Ctrl+C (SIGINT) then end it with 0 by default and with the
# status it set, and a key still ends it with the program's own status.
# Arguments: the morvante binary, the source directory.
set -euo pipefail
probe="$(dirname "$1")/morvante-window-probe"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
[ -x "$probe" ] || { echo "no $probe" >&2; exit 1; }
start_window_test xdotool

failed=0
# check WHAT EXPECTED-STATUS PROBE-ARGUMENT... -- ACTION: ACTION is "key" or a signal name.
check() {
  local what="$1" expected="$2" action="$3"
  shift 3
  SDL_RENDER_DRIVER=software "$probe" key "$@" >"$work/out.log" 2>&1 &
  app_pid=$!
  local window
  if ! window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" || [ -z "$window" ]; then
    echo "FAIL ($what): no MORVANTE window appeared" >&2
    cat "$work/out.log" >&2
    failed=1
    kill -KILL "$app_pid" 2>/dev/null || true
    app_pid=""
    return
  fi
  sleep 0.5
  if [ "$action" = key ]; then
    xdotool windowfocus --sync "$window" key space 2>/dev/null || true
  else
    kill "-$action" "$app_pid"
  fi
  local status=0
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$app_pid" 2>/dev/null; then
    echo "FAIL ($what): still running" >&2
    kill -KILL "$app_pid" 2>/dev/null || true
  fi
  wait "$app_pid" || status=$?
  app_pid=""
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL ($what): exit status $status, expected $expected" >&2
    cat "$work/out.log" >&2
    failed=1
  else
    echo "PASS ($what): exit status $status"
  fi
}

check "SIGTERM, no close status set" 0 TERM
check "SIGTERM, close status 1" 1 TERM 1
check "Ctrl+C, close status 1" 1 INT 1
check "a key ends the program with its own status" 7 key 1
exit "$failed"
