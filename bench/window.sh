#!/usr/bin/env bash
# MORVANTE's window under Xvfb (no GPU: SDL's OpenGL renderer runs on Mesa's llvmpipe)
# beside Debian's DOSBox at its own prompt under the same Xvfb, and the targets:
#   - CPU as a share of one core, from the utime + stime of /proc/PID/stat (the process
#     and all its threads, never a parent's or a child's), over 10 s at rest, 10 s of
#     pointer moves at about 60 a second, and 10 s of such moves with an icon dragged
#     (for DOSBox, the same moves with the left button held);
#   - the peak memory of the process (VmHWM of /proc/PID/status, read just before it
#     ends) and its peak thread count (Threads, sampled every 50 ms over the whole run);
#   - the time from the exec to the window being mapped, seen as the X server's
#     MapNotify on the root window, over RUNS runs after one warm-up, the two programs
#     in turn.
# Each run is checked to be in the state it claims before it is timed: MORVANTE's main
# screen up (its pixels and the parked pointer), the drag showing the folder pointer on
# an icon and the drop copying that icon; DOSBox's welcome banner at its prompt.
# Prints one markdown table. DOSBox is optional: without it its column says so.
# Usage: bench/window.sh [--runs N] [--no-dosbox] [path/to/morvante]
#   --runs N       start-up runs of each program (default 7); the CPU intervals run once
#   --no-dosbox    leaves DOSBox out even when it is installed
#   SDL_FRAMEBUFFER_ACCELERATION=0 bench/window.sh   runs MORVANTE (only) with it
# Needs Xvfb, xdotool, ImageMagick (import, convert), python3 (scripts/install-deps);
# DOSBox with `apt-get install -y dosbox`.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root"

runs=7
binary=""
no_dosbox=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs)
      [ $# -ge 2 ] && [[ "$2" =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a number of runs" >&2; exit 2; }
      runs="$2"
      shift 2
      ;;
    --runs=*)
      runs="${1#--runs=}"
      [[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "--runs needs a number of runs" >&2; exit 2; }
      shift
      ;;
    --no-dosbox) no_dosbox=1; shift ;;
    -h | --help)
      sed -n '2,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//'
      exit 0
      ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) binary="$1"; shift ;;
  esac
done
if [ -z "$binary" ]; then
  for candidate in "$root/build/release/morvante" "$root"/build/*/morvante; do
    if [ -x "$candidate" ]; then binary="$candidate"; break; fi
  done
fi
binary="$(realpath -e -- "${binary:-$root/build/release/morvante}" 2>/dev/null)" ||
  { echo "no morvante binary found: give its path (a release build's, e.g. build/release/morvante)" >&2; exit 1; }
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/install-deps)" >&2; exit 1; }
done
dosbox=""
[ -z "$no_dosbox" ] && dosbox="$(command -v dosbox || true)"
fb_accel="${SDL_FRAMEBUFFER_ACCELERATION-}"
unset SDL_FRAMEBUFFER_ACCELERATION

work="$(mktemp -d)"
app_pid=""
sampler_pid=""
cleanup() {
  [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null || true
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
# shellcheck source=tests/shell/lib/xvfb.bash
source "$root/tests/shell/lib/xvfb.bash"
# shellcheck source=tests/shell/lib/screen.bash
source "$root/tests/shell/lib/screen.bash"
trap cleanup EXIT
start_xvfb

fail() {
  echo "window.sh: $*" >&2
  for log in "$work"/*.log; do [ -s "$log" ] && { echo "--- $log" >&2; tail -n 20 "$log" >&2; }; done
  exit 1
}

# Both programs get the same surroundings: SDL's dummy sound (this is what either gets
# on a machine without a sound card), and a scratch HOME for DOSBox's settings file and
# Mesa's shader cache, so that nothing outside the scratch directory is written.
mkdir -p "$work/home"
common_env=(HOME="$work/home" SDL_AUDIODRIVER=dummy)
morvante_env=("${common_env[@]}")
[ -n "$fb_accel" ] && morvante_env+=(SDL_FRAMEBUFFER_ACCELERATION="$fb_accel")

# The drive: the project's sample icons in C:\ and five more in C:\MORE.
python3 -B "$root/samples/make_samples.py" "$work/samples" >/dev/null
[ -f "$work/samples/APPLE.ICO" ] && [ -d "$work/samples/MORE" ] || fail "the sample icons were not written"
morvante_cmd=("$binary" --scale 1 --drive "C=$work/samples")
dosbox_cmd=("$dosbox")

clk_tck="$(getconf CLK_TCK)"
measure_s=10
moves_per_s=60

# cpu_ticks PID: utime + stime of the process, all its threads (live and ended), in
# clock ticks; fields 14 and 15 of /proc/PID/stat, counted after the command's name.
cpu_ticks() {
  local line rest
  read -r line <"/proc/$1/stat"
  rest="${line##*) }"
  # shellcheck disable=SC2086  # the fields are split on purpose
  set -- $rest
  echo $((${12} + ${13}))
}

# run_ns PID: the run time of the process's live threads in ns, from their schedstat.
run_ns() { cat "/proc/$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1 } END { printf "%.0f\n", ns }'; }

# status_field PID NAME: one figure of /proc/PID/status (kB for the memory figures).
status_field() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# sample_threads PID FILE: keeps the highest Threads of the process in FILE until the
# process is gone; reads the status file without starting a process for each sample.
sample_threads() {
  local pid="$1" file="$2" max=0 key value rest
  while [ -e "/proc/$pid/status" ]; do
    while read -r key value rest; do
      if [ "$key" = "Threads:" ]; then
        if [ "$value" -gt "$max" ]; then max="$value"; echo "$max" >"$file"; fi
        break
      fi
    done <"/proc/$pid/status" 2>/dev/null || true
    sleep 0.05
  done
}

# The xdotool commands of the moves: about 60 a second for 10 s round an ellipse over
# the window (W x H at X, Y), every move to a new pixel, one revolution each 2 s.
move_commands() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v n="$((measure_s * moves_per_s))" -v rate="$moves_per_s" 'BEGIN {
    pi = atan2(0, -1); step = 1 / rate
    for (i = 0; i < n; i++) {
      a = 2 * pi * i / (2 * rate)
      printf "mousemove\n%d\n%d\nsleep\n%.4f\n", x + w / 2 + 0.4 * w * cos(a), y + h / 2 + 0.4 * h * sin(a), step
    }
  }'
}

# measure_cpu KEY COMMAND...: the process's CPU over the time COMMAND runs, as a percent
# of one core, into cpu[KEY]; the wall time and the finer run-time figure into notes.
declare -A cpu=() wall=() fine=()
measure_cpu() {
  local key="$1" t0 t1 c0 c1 n0 n1
  shift
  kill -0 "$app_pid" 2>/dev/null || fail "$key: the process ended before the measurement"
  n0="$(run_ns "$app_pid")"
  c0="$(cpu_ticks "$app_pid")"
  t0="$EPOCHREALTIME"
  "$@"
  t1="$EPOCHREALTIME"
  c1="$(cpu_ticks "$app_pid")"
  n1="$(run_ns "$app_pid")"
  kill -0 "$app_pid" 2>/dev/null || fail "$key: the process ended during the measurement"
  cpu[$key]="$(awk -v c="$((c1 - c0))" -v hz="$clk_tck" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.2f", 100 * c / hz / (b - a) }')"
  fine[$key]="$(awk -v ns="$((n1 - n0))" -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", 100 * ns / 1e9 / (b - a) }')"
  wall[$key]="$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')"
}

# start_app NAME PATTERN ENV... -- COMMAND...: starts the program in the background, in
# its own scratch directory, checks that the pid is the program itself, waits for its
# window and sets WIN_X, WIN_Y, WIN_W, WIN_H; samples its threads.
start_app() {
  # shellcheck disable=SC2034  # SCREEN and WINDOW come with xdotool's --shell output
  local name="$1" pattern="$2" window X Y WIDTH HEIGHT SCREEN WINDOW
  shift 2
  local envs=()
  while [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  mkdir -p "$work/run-$name"
  (cd "$work/run-$name" && exec env "${envs[@]}" "$@" >"$work/$name.log" 2>&1) &
  app_pid=$!
  window="$(timeout 60 xdotool search --sync --onlyvisible --name "$pattern" | head -n1)" || true
  [ -n "$window" ] || fail "$name: no window appeared"
  local comm
  comm="$(cat "/proc/$app_pid/comm")"
  [ "$comm" = "$(basename "$1" | cut -c1-15)" ] || fail "$name: pid $app_pid is $comm, not the program"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  WIN_X="$X" WIN_Y="$Y" WIN_W="$WIDTH" WIN_H="$HEIGHT"
  rm -f "$work/$name.threads"
  sample_threads "$app_pid" "$work/$name.threads" &
  sampler_pid=$!
}

# end_app NAME: reads the peak memory just before the end, ends the process (TERM, then
# KILL after 5 s) and keeps the peak thread count.
declare -A hwm=() threads=()
end_app() {
  local name="$1"
  hwm[$name]="$(awk -v kb="$(status_field "$app_pid" VmHWM)" 'BEGIN { printf "%.1f", kb / 1024 }')"
  kill -TERM "$app_pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  kill "$sampler_pid" 2>/dev/null || true
  wait "$sampler_pid" 2>/dev/null || true
  sampler_pid=""
  threads[$name]="$(cat "$work/$name.threads" 2>/dev/null || echo "?")"
}

point() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }
# MORVANTE's pointers at (X, Y): the standard one's top row has one black pixel two to
# the right of the hot spot, white below it; the folder's top row is black from X - 5
# to X + 1.
wait_pointer() { wait_colour "$(($1 + 2))" "$2" 0 "$(($1 + 2))" "$(($2 + 1))" 15 "${3:-10}"; }
wait_folder() { wait_colour "$(($1 - 3))" "$2" 0 "$(($1 - 3))" "$(($2 + 1))" 15 "${3:-10}"; }

# ---- MORVANTE ----
echo "MORVANTE: $binary${fb_accel:+ with SDL_FRAMEBUFFER_ACCELERATION=$fb_accel} ..." >&2
start_app morvante '^MORVANTE$' "${morvante_env[@]}" -- "${morvante_cmd[@]}"
[ "$WIN_W" -eq 640 ] && [ "$WIN_H" -eq 480 ] || fail "MORVANTE's window is ${WIN_W}x$WIN_H, not 640 x 480"
# The main screen: the outer frame's corner, the first icon of the left pane, the
# pointer parked in the middle once the start-up is over.
what="MORVANTE's main screen" wait_colour 2 2 14 30 || fail "the main screen did not show"
what="MORVANTE's parked pointer" wait_pointer 317 224 30 || fail "the pointer was not parked on the main screen"
screen_shot "$work/main.png"
text_shown "$work/main.png" "DRV- C" 10 105 0 7 2>/dev/null || fail "the main screen does not show drive C:"
text_shown "$work/main.png" "APPLE" 29 148 0 8 2>/dev/null || fail "the left pane does not show APPLE first"
renderer="no OpenGL library loaded"
if grep -q 'swrast_dri\|libgallium\|llvmpipe' "/proc/$app_pid/maps"; then
  tasks=("/proc/$app_pid/task"/*)
  renderer="OpenGL on Mesa llvmpipe (its driver loaded; ${#tasks[@]} threads once the main screen showed)"
elif grep -q 'libGL' "/proc/$app_pid/maps"; then
  renderer="OpenGL (libGL loaded, no llvmpipe)"
fi
sleep 1

echo "  at rest ..." >&2
measure_cpu m_rest sleep "$measure_s"

echo "  pointer moves ..." >&2
[ "$(live_colour 2 2)" = 14 ] || fail "the main screen is not up before the moves"
mapfile -t moves < <(move_commands "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H")
measure_cpu m_moves xdotool "${moves[@]}"

# The right pane goes to C:\MORE (a click on its directory list's first name), so that
# a drag from the left pane has another directory to copy into.
point 450 29
xdotool mousedown 1 sleep 0.05 mouseup 1
point 400 464
what="MORVANTE's pointer after the click" wait_pointer 400 464 || fail "the pointer did not come back"
sleep 0.7
screen_shot "$work/more.png"
text_shown "$work/more.png" "DIR- MORE" 384 105 0 7 2>/dev/null || fail "the right pane did not go to C:\\MORE"

echo "  dragging an icon ..." >&2
point 40 130
xdotool mousedown 1
what="the folder pointer on APPLE" wait_folder 40 130 || fail "the press on APPLE did not become a drag"
measure_cpu m_drag xdotool "${moves[@]}"
point 500 430
what="the folder pointer at the drop" wait_folder 500 430 || fail "the drag ended before the drop"
xdotool mouseup 1
for _ in $(seq 1 100); do
  cmp -s "$work/samples/APPLE.ICO" "$work/samples/MORE/APPLE.ICO" && break
  sleep 0.1
done
cmp -s "$work/samples/APPLE.ICO" "$work/samples/MORE/APPLE.ICO" || fail "the drop did not copy APPLE.ICO into C:\\MORE"
sleep 1
end_app morvante

# ---- DOSBox ----
if [ -n "$dosbox" ]; then
  echo "DOSBox: $dosbox ..." >&2
  start_app dosbox '^DOSBox' "${common_env[@]}" -- "${dosbox_cmd[@]}"
  # The welcome banner's blue at its prompt, after the start-up's own commands.
  what="DOSBox's welcome banner" wait_rgb 300 100 0,0,170 30 || fail "DOSBox's prompt did not show"
  sleep 4
  xdotool getwindowname "$(xdotool search --onlyvisible --name '^DOSBox' | head -n1)" | grep -q 'Program: *DOSBOX' ||
    fail "DOSBox is not at its prompt"
  echo "  at rest ..." >&2
  measure_cpu d_rest sleep "$measure_s"
  mapfile -t dmoves < <(move_commands "$WIN_X" "$WIN_Y" "$WIN_W" "$WIN_H")
  echo "  pointer moves ..." >&2
  measure_cpu d_moves xdotool "${dmoves[@]}"
  echo "  moves with the left button held ..." >&2
  point "$((WIN_W / 2))" "$((WIN_H / 2))"
  xdotool mousedown 1
  measure_cpu d_drag xdotool "${dmoves[@]}"
  xdotool mouseup 1
  end_app dosbox
fi

# ---- Start to a visible window ----
# One X client watches the root window's SubstructureNotify; each run is timed from
# just before the fork and exec to the MapNotify of a window whose name matches. The
# programs run in turn, one warm-up each first; each run is killed once its window
# showed.
echo "start to a visible window, $runs runs each ..." >&2
start_specs=(morvante '^MORVANTE$' "$work/run-morvante" "${#morvante_env[@]}" "${morvante_env[@]}" "${#morvante_cmd[@]}" "${morvante_cmd[@]}")
[ -n "$dosbox" ] && start_specs+=(dosbox '^DOSBox' "$work/run-dosbox" "${#common_env[@]}" "${common_env[@]}" "${#dosbox_cmd[@]}" "${dosbox_cmd[@]}")
python3 - "$runs" "${start_specs[@]}" >"$work/start.txt" <<'EOF' || fail "the start-up timing failed"
import ctypes, ctypes.util, os, re, select, signal, statistics, subprocess, sys, time

runs, args = int(sys.argv[1]), sys.argv[2:]
programs = []
while args:
    name, pattern, cwd, n = args[0], args[1], args[2], int(args[3])
    env = dict(os.environ, **dict(a.split("=", 1) for a in args[4:4 + n]))
    args = args[4 + n:]
    m = int(args[0])
    programs.append((name, re.compile(pattern), cwd, env, args[1:1 + m]))
    args = args[1 + m:]

x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_void_p)]
x.XFree.argtypes = [ctypes.c_void_p]
# A window that went away before its name was read must not end this client.
handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = handler_type(lambda display, error: 0)
x.XSetErrorHandler.argtypes = [handler_type]
x.XSetErrorHandler(ignore_errors)

class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]

class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xmap", XMapEvent), ("pad", ctypes.c_long * 24)]

MAP_NOTIFY, SUBSTRUCTURE_NOTIFY_MASK = 19, 1 << 19
display = x.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the X display")
x.XSelectInput(display, x.XDefaultRootWindow(display), SUBSTRUCTURE_NOTIFY_MASK)
fd = x.XConnectionNumber(display)
event = XEvent()

def window_name(window):
    name = ctypes.c_void_p()
    if not x.XFetchName(display, window, ctypes.byref(name)) or not name.value:
        return ""
    text = ctypes.cast(name, ctypes.c_char_p).value.decode("latin-1")
    x.XFree(name)
    return text

def drain():
    x.XSync(display, 0)
    while x.XPending(display):
        x.XNextEvent(display, ctypes.byref(event))

def one_run(pattern, cwd, env, command):
    drain()
    mapped = []
    start = time.monotonic()
    child = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    try:
        while seen is None and time.monotonic() - start < 60 and child.poll() is None:
            select.select([fd], [], [], 0.005)
            while x.XPending(display):
                x.XNextEvent(display, ctypes.byref(event))
                if event.type == MAP_NOTIFY and not event.xmap.override_redirect:
                    mapped.append((time.monotonic() - start, event.xmap.window))
            # A name set just after the map still counts from the map.
            for when, window in mapped:
                if pattern.search(window_name(window)):
                    seen = when
                    break
    finally:
        child.kill()
        child.wait()
    time.sleep(0.3)
    if seen is None:
        sys.exit(f"no window matching {pattern.pattern} was mapped")
    return seen

times = {name: [] for name, *_ in programs}
for counted in [False] + [True] * runs:
    for name, pattern, cwd, env, command in programs:
        t = one_run(pattern, cwd, env, command)
        if counted:
            times[name].append(t)
for name, values in times.items():
    print(name, f"{min(values):.3f} {statistics.median(values):.3f} {max(values):.3f}")
EOF
declare -A start=()
while read -r name figures; do
  start[$name]="$figures"
done <"$work/start.txt"

# ---- The table ----
# ratio A B: A / B, or "-" without B.
ratio() { awk -v a="$1" -v b="${2:-}" 'BEGIN { if (b == "" || b + 0 == 0) print "-"; else printf "%.2f", a / b }'; }
# verdict FIGURE LIMIT [RATIO RATIO_LIMIT]: met / not met; a ratio limit without DOSBox
# is said to be unchecked.
verdict() {
  awk -v v="$1" -v lim="$2" -v r="${3-}" -v rlim="${4-}" 'BEGIN {
    ok = v + 0 <= lim + 0
    if (rlim != "" && r != "-") ok = ok && r + 0 <= rlim + 0
    s = ok ? "met" : "not met"
    if (rlim != "" && r == "-") s = s " (DOSBox part unchecked)"
    print s
  }'
}
dcol() { if [ -n "$dosbox" ]; then echo "$1"; else echo "not installed"; fi; }

if [ -n "$dosbox" ]; then
  dosbox_line="DOSBox: $dosbox ($(dpkg-query -W -f='${Version}' dosbox 2>/dev/null || echo "version unknown")) at its prompt, 640 x 400, with its own default settings"
else
  dosbox_line="DOSBox: not installed (apt-get install -y dosbox)"
fi
cat <<EOF

Window under Xvfb (1280 x 1024 x 24, no GPU); both programs with SDL_AUDIODRIVER=dummy.
MORVANTE: $binary --scale 1 (640 x 480), drive C: the sample icons${fb_accel:+, SDL_FRAMEBUFFER_ACCELERATION=$fb_accel};
renderer: $renderer.
$dosbox_line.
CPU: utime + stime of /proc/PID/stat of the process (all its threads), in ticks of
1/$clk_tck s, over each interval (10 s: one tick is 0.1 %). Ratio: MORVANTE / DOSBox.

EOF

declare -A dfig=()
for k in rest moves drag; do dfig[$k]="${cpu[d_$k]:-}"; done
r_rest="$(ratio "${cpu[m_rest]}" "${dfig[rest]}")"
r_moves="$(ratio "${cpu[m_moves]}" "${dfig[moves]}")"
r_drag="$(ratio "${cpu[m_drag]}" "${dfig[drag]}")"
r_hwm="$(ratio "${hwm[morvante]}" "${hwm[dosbox]:-}")"
r_thr="$(ratio "${threads[morvante]}" "${threads[dosbox]:-}")"
read -r ms_min ms_med ms_max <<<"${start[morvante]}"
ds_med=""
if [ -n "$dosbox" ]; then read -r ds_min ds_med ds_max <<<"${start[dosbox]}"; fi
r_start="$(ratio "$ms_med" "$ds_med")"

echo "| what is measured | MORVANTE | DOSBox | ratio | target | |"
echo "|---|---:|---:|---:|---|---|"
echo "| CPU at rest: % of one core over 10 s from 1 s after the main screen showed (DOSBox: 4 s after its prompt showed), no input | ${cpu[m_rest]} | $(dcol "${dfig[rest]}") | $r_rest | ≤ 0.2 % | $(verdict "${cpu[m_rest]}" 0.2) |"
echo "| CPU, pointer moving: % of one core over 10 s of xdotool moves, 60 a second round an ellipse over the window, no button | ${cpu[m_moves]} | $(dcol "${dfig[moves]}") | $r_moves | ≤ 3 % and ≤ 1/3 of DOSBox | $(verdict "${cpu[m_moves]}" 3 "$r_moves" 0.3334) |"
echo "| CPU, dragging: % of one core over the same 10 s of moves, left button held since a press on the icon APPLE that showed the folder pointer, dropped and copied after (DOSBox: left button held) | ${cpu[m_drag]} | $(dcol "${dfig[drag]}") | $r_drag | ≤ 3 % and ≤ 1/3 of DOSBox | $(verdict "${cpu[m_drag]}" 3 "$r_drag" 0.3334) |"
echo "| peak memory: VmHWM of the process in MiB, read just before it ended (after the three intervals) | ${hwm[morvante]} | $(dcol "${hwm[dosbox]:-}") | $r_hwm | ≤ 24 MiB | $(verdict "${hwm[morvante]}" 24) |"
echo "| peak threads: highest Threads of the process, sampled every 50 ms over the whole run | ${threads[morvante]} | $(dcol "${threads[dosbox]:-}") | $r_thr | ≤ 4 | $(verdict "${threads[morvante]}" 4) |"
echo "| start to visible window: s from the exec to the MapNotify of its window, median of $runs runs (min / max), after a warm-up | $ms_med ($ms_min / $ms_max) | $(dcol "${ds_med:+$ds_med ($ds_min / $ds_max)}") | $r_start | median ≤ 0.12 s | $(verdict "$ms_med" 0.12) |"
echo
echo "Intervals (s): MORVANTE rest ${wall[m_rest]}, moves ${wall[m_moves]}, drag ${wall[m_drag]}$( [ -n "$dosbox" ] && echo "; DOSBox rest ${wall[d_rest]}, moves ${wall[d_moves]}, drag ${wall[d_drag]}"); $((measure_s * moves_per_s)) moves in each."
echo "The same intervals by the live threads' run time (/proc/PID/task/*/schedstat), % of a core: MORVANTE rest ${fine[m_rest]}, moves ${fine[m_moves]}, drag ${fine[m_drag]}$( [ -n "$dosbox" ] && echo "; DOSBox rest ${fine[d_rest]}, moves ${fine[d_moves]}, drag ${fine[d_drag]}")."
