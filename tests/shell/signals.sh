#!/usr/bin/env bash
# SIGHUP, SIGTERM and Ctrl+C (SIGINT) end a run of either front end as closing the
# window does, with status 0, and only once the file operation in progress is over. In
# each case a left drag copies A.ICO from C: to D: while strace holds the copy's write
# (DOS writes with pwrite64) for 1.5 s; the signal comes half a second into that. The
# run must then end within seconds with D: holding A.ICO whole or nothing at all: no
# part file, and (headless) not B.ICO, which the script copies next when the run goes on.
# Arguments: the morvante binary, the source directory. KEEP_WORK=1 keeps the scratch
# directory. A hangup that is ignored when the run starts (nohup) stays ignored.
set -euo pipefail
binary="$1"
source_dir="$2"

# shellcheck source=tests/shell/lib/xvfb.bash
source "$source_dir/tests/shell/lib/xvfb.bash"
# shellcheck source=tests/shell/lib/screen.bash
source "$source_dir/tests/shell/lib/screen.bash"
start_window_test xdotool import convert strace

# make_icon FILE INDEX: a 766-byte icon whose every pixel has the icon colour INDEX
# (9 shows as screen colour 12, 12 as 9).
make_icon() {
  local byte
  byte="$(printf '\\%03o' $((($2 << 4) | $2)))"
  { printf '\0\0\1\0\1'; head -c 121 /dev/zero; head -c 512 /dev/zero | tr '\0' "$byte"; head -c 128 /dev/zero; } >"$1"
}

# The headless run: the right pane to D:, then A.ICO and B.ICO dragged there in turn.
cat >"$work/copy.txt" <<'EOF'
wait 4
click 594 39
wait 1
drag 40 130 400 200 left
wait 1
drag 116 130 400 200 left
wait 30
EOF

# The same first copy in the window, through the X server.
point() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
wait_folder() { wait_colour "$(($1 - 3))" "$2" 0 "$(($1 - 3))" "$(($2 + 1))" 15 30; }
window_copy() {
  local window
  window="$(timeout 60 xdotool search --sync --onlyvisible --name '^MORVANTE$' | head -n1)" || true
  [ -n "$window" ] || { echo "no MORVANTE window appeared" >&2; return 1; }
  eval "$(xdotool getwindowgeometry --shell "$window")"
  WIN_X="$X" WIN_Y="$Y"
  wait_colour 2 2 14 33 115 12 30 || return 1 # the main screen, A.ICO first on the left
  point 594 39
  xdotool mousedown 1 sleep 0.05 mouseup 1
  wait_colour 348 115 15 30 || return 1 # D:, empty, on the right
  sleep 0.7 # the grid's pause before the program reads the mouse again
  point 40 130
  xdotool mousedown 1
  wait_folder 40 130 || return 1
  point 500 430
  wait_folder 500 430 || return 1
  xdotool mouseup 1
}

# stop_run: the run under test ended at once, the program and the strace in front of it.
stop_run() {
  if [ -s "$work/pid" ]; then kill -KILL "$(cat "$work/pid")" 2>/dev/null || true; fi
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
# shellcheck disable=SC2317  # end_window_test calls it
window_test_cleanup() {
  xdotool mouseup 1 2>/dev/null || true
  if [ -n "$app_pid" ]; then stop_run; fi
}

failed=0
fail() {
  echo "FAIL ($what): $*" >&2
  [ -s "$work/out.log" ] && cat "$work/out.log" >&2
  failed=1
}

# check SIGNAL FRONT-END [ignored]: with "ignored", the run starts with the signal
# ignored (as under nohup) and must go on to the end of its script.
check() {
  local signal="$1" front="$2" ignored="${3:-}"
  what="SIG$signal, $front${ignored:+, ignored from the start}"
  # Whatever the shell that runs this test ignores, the signal starts at its default.
  local start=(env "--default-signal=$signal")
  [ -n "$ignored" ] && start=(env "--ignore-signal=$signal")
  local c="$work/$signal-$front$ignored/c" d="$work/$signal-$front$ignored/d" trace="$work/$signal-$front$ignored/trace"
  mkdir -p "$c" "$d"
  make_icon "$c/A.ICO" 9
  make_icon "$c/B.ICO" 12
  rm -f "$work/pid"
  local args=(--drive "C=$c" --drive "D=$d")
  if [ "$front" = headless ]; then
    args+=(--headless --script "$work/copy.txt")
  else
    args+=(--scale 1)
  fi
  # The shell in front of the program leaves its pid (the program's, after the exec).
  # shellcheck disable=SC2016  # $$ and $@ are the inner shell's
  SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "${start[@]}" \
    strace -f --seccomp-bpf -y -o "$trace" -e trace=pwrite64 -e inject=pwrite64:delay_enter=1500000 \
    sh -c 'echo $$ >"$0"; exec "$@"' "$work/pid" "$binary" "${args[@]}" >"$work/out.log" 2>&1 &
  app_pid=$!
  if [ "$front" = window ] && ! window_copy; then
    fail "the drag in the window"
    stop_run
    return
  fi
  local seen=""
  for _ in $(seq 1 300); do
    if grep -qF "<$d/" "$trace" 2>/dev/null; then seen=1; break; fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$seen" ]; then
    fail "the copy's write to D: never came"
    stop_run
    return
  fi
  sleep 0.5
  kill "-$signal" "$(cat "$work/pid")"
  for _ in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  local status=0
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "still running 10 s after the signal"
    stop_run
    return
  fi
  wait "$app_pid" || status=$?
  app_pid=""
  local left
  left="$(cd "$d" && ls -A)"
  if [ -n "$ignored" ]; then
    if [ "$status" -ne 0 ] || [ "$(echo "$left" | tr '\n' ' ')" != "A.ICO B.ICO " ]; then
      fail "status $status, D: holds $(echo "$left" | tr '\n' ' '); expected the whole script, both copies"
    else
      echo "PASS ($what): the run went on, status 0, D: holds both copies"
    fi
    return
  fi
  if [ "$status" -ne 0 ]; then
    fail "exit status $status, expected 0"
  elif [ -n "$left" ] && [ "$left" != A.ICO ]; then
    fail "D: holds $(echo "$left" | tr '\n' ' '), not A.ICO alone"
  elif [ -n "$left" ] && ! cmp -s "$c/A.ICO" "$d/A.ICO"; then
    fail "D:\\A.ICO is not the whole copy ($(stat -c %s "$d/A.ICO") bytes)"
  else
    echo "PASS ($what): status 0, D: holds ${left:-nothing}"
  fi
}

for signal in HUP TERM INT; do
  for front in headless window; do
    check "$signal" "$front"
  done
done
# A hangup ignored from the start (nohup) stays ignored.
check HUP headless ignored
exit "$failed"
