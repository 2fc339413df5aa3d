# Sourced by the window tests and the idle benchmark: starts Xvfb on a free display
# (Xvfb picks it and reports it through -displayfd) and stops it on exit.
# Sets DISPLAY and XVFB_PID; needs $work, a scratch directory.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed (scripts/install-deps)" >&2; return 1; }
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    if [ -s "$work/display" ]; then
      DISPLAY=":$(head -n1 "$work/display")"
      export DISPLAY
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
}

# The start every window test shares: a scratch directory ($work), the pid of the run
# under test ($app_pid, which the test sets; killed at exit), the tools named (each must
# be installed), Xvfb, and the sanitizer build's leak check off: the X, D-Bus and Mesa
# libraries that SDL loads keep some allocations to the end of the process, behind
# frames of code that is gone by then, so their leak reports cannot be suppressed by
# name. Our own code is checked for leaks by the in-process tests; here only the leak
# check is off, every other check stays. At exit a test's own window_test_cleanup, when
# it defines one, runs first; KEEP_WORK=1 keeps the scratch directory.
start_window_test() {
  work="$(mktemp -d)"
  app_pid=""
  trap end_window_test EXIT
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)" >&2; exit 1; }
  done
  start_xvfb
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
}

end_window_test() {
  if declare -F window_test_cleanup >/dev/null; then window_test_cleanup; fi
  if [ -n "${app_pid:-}" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  stop_xvfb
  if [ -n "${KEEP_WORK:-}" ]; then echo "kept $work" >&2; else rm -rf "$work"; fi
}
