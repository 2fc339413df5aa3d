#!/usr/bin/env bash
# Big folders against their floor: MORVANTE on one folder of 1,000 to 40,000 icons, from
# its start to two page-downs, beside bench/floor.c (one readdir of the folder and one
# fstatat of each entry, the least that any program showing sizes and dates does),
# run in turn in one run, with the ratio that MORVANTE's fixed work alone (its run on
# the three pages' 96 icons) makes beside the floor; the start of an empty C++ program
# with the shared C++ runtime beside an empty C program's; the status calls of the
# same run on 100,000 icons, counted by the kernel's tracepoints and under strace; and
# a left-drag copy into, and a delete in, a folder of 10,000 icons against the same run
# without the operation.
# Prints one markdown table whose second column says what each row measures. CPU is
# the process's own user + system time (all threads), read by bench/peak.c (wait4 of a
# child started with posix_spawn); medians of RUNS runs (default 11), the two commands
# of a pair in turn, A B A B ..., and the ratio the median of the pair-by-pair ratios.
# Every scripted run is checked, before it is timed, to reach the screen it claims.
# It asserts nothing about the figures.
# Usage: bench/big-folders.sh [build dir, default build/release]
#   SKIP_100K=1 leaves out the 100,000-icon rows (making the folder takes a while).
# Needs python3, cc and c++; perf (linux-perf) and strace for the status-call rows, which
# read n/a without them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath -e -- "${1:-$root/build/release}")"
morvante="$build/morvante"
[ -x "$morvante" ] || { echo "no morvante in $build" >&2; exit 1; }
runs="${RUNS:-11}"
cc="${CC:-cc}"
cxx="${CXX:-c++}"
for tool in python3 "$cc" "$cxx"; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$cc" -O2 -static -o "$work/peak" "$root/bench/peak.c" 2>/dev/null || "$cc" -O2 -o "$work/peak" "$root/bench/peak.c"
"$cc" -O2 -o "$work/floor" "$root/bench/floor.c"
"$cc" -O2 -o "$work/start-c" "$root/bench/start/empty.c"
"$cxx" -O2 -o "$work/start-cxx" "$root/bench/start/empty.cpp"

# The folders, copies of the project's sample icons, I00000.ICO on; "page3" holds only
# I00064 to I00095, the third page of every big folder, "p96" the three pages the
# page-down run shows and nothing more; "one" holds A.ICO only.
sizes=(1000 10000 20000 40000)
[ -n "${SKIP_100K:-}" ] || sizes+=(100000)
python3 "$root/samples/make_samples.py" "$work/samples" >/dev/null
python3 - "$work" "${sizes[@]}" <<'EOF'
import glob, os, shutil, sys
work, sizes = sys.argv[1], [int(n) for n in sys.argv[2:]]
samples = sorted(glob.glob(os.path.join(work, "samples", "*.ICO")))
data = [open(s, "rb").read() for s in samples]
folders = [(0, 32, "p32"), (64, 32, "page3"), (0, 96, "p96")] + [(0, n, f"p{n}") for n in sizes]
for first, count, folder in folders:
    os.makedirs(os.path.join(work, folder))
    for i in range(first, first + count):
        with open(os.path.join(work, folder, f"I{i:05d}.ICO"), "wb") as f:
            f.write(data[i % len(data)])
os.makedirs(os.path.join(work, "one"))
shutil.copyfile(samples[0], os.path.join(work, "one", "A.ICO"))
EOF
sleep 0.1  # past the host clock's tick, so that no directory read is doubted

# The main screen is up at about 3.2 s of program time; the left pane's DN button
# (50, 464) is clicked at 3.5 s and at 4.65 s, and the run ends at 5.8 s.
printf 'wait 3.5\nclick 50 464\nwait 0.5\nclick 50 464\nwait 0.5\n' >"$work/pagedown.txt"
awk 'NR == 2 { print "shot check-start.png" } { print } END { print "shot check-end.png" }' \
  "$work/pagedown.txt" >"$work/pagedown-check.txt"
# C: holds A.ICO (the left pane), D: 10,000 icons (the right pane, --right D). The copy
# drags A.ICO (40, 130) onto the right grid; the delete opens delete mode (300, 50),
# clicks the right pane's first icon, I00000 (360, 130), and closes it (300, 72). Each
# "without" script waits the same program time with the pointer moved the same way
# and no button pressed where the operation would be.
printf 'wait 3.5\ndrag 40 130 400 300 left\nwait 0.5\n' >"$work/copy.txt"
printf 'wait 3.5\nmove 40 130\nwait 0.4\nmove 400 300\nwait 0.3\nwait 1.5\nwait 0.5\n' >"$work/copy-without.txt"
printf 'wait 3.5\nclick 300 50\nwait 1\nclick 360 130\nwait 1.5\nclick 300 72\nwait 1\n' >"$work/delete.txt"
printf 'wait 3.5\nclick 300 50\nwait 1\nmove 360 130\nwait 0.65\nwait 1.5\nclick 300 72\nwait 1\n' >"$work/delete-without.txt"

grid() { python3 "$root/bench/png_region.py" "$@" | cut -d' ' -f1; }
left_grid() { grid 8 104 305 449 "$1"; }

declare -A value what
rows=()
add() {  # add NAME WHAT VALUE
  local known
  for known in "${rows[@]}"; do [ "$known" = "$1" ] && { value["$1"]="$3"; return; }; done
  rows+=("$1")
  what["$1"]="$2"
  value["$1"]="$3"
}
failed=0
check_failed() { echo "big-folders.sh: CHECK FAILED: $1" >&2; failed=1; }

# Pairs: the median CPU of A, of B, of the pair-by-pair ratio A / B and of the
# pair-by-pair difference A - B, one line.
# pair RUNS -- A ARGS -- B ARGS (an argument "@reset" in either runs the reset first)
pair() {
  python3 - "$work/peak" "$@" <<'EOF'
import statistics, subprocess, sys
peak, runs = sys.argv[1], int(sys.argv[2])
rest = sys.argv[4:]
split = rest.index("--")
commands = [rest[:split], rest[split + 1:]]
cpu = [[], []]
for _ in range(runs):
    for k, command in enumerate(commands):
        if command and command[0] == "@reset":
            subprocess.run(command[1:command.index("@run")], check=True)
            command = command[command.index("@run") + 1:]
        line = subprocess.run([peak] + command, stdout=subprocess.PIPE, check=True, text=True).stdout
        ms, _, status = line.split()
        if status != "0":
            sys.exit(f"big-folders.sh: exit status {status} from {' '.join(command)}")
        cpu[k].append(float(ms))
ratio = [a / b for a, b in zip(*cpu)]
difference = [a - b for a, b in zip(*cpu)]
print(f"{statistics.median(cpu[0]):.1f} {statistics.median(cpu[1]):.1f} {statistics.median(ratio):.2f} "
      f"{statistics.median(difference):.1f}")
EOF
}

# The size rows: MORVANTE and the floor on the folder, and on "p96", the four in turn,
# A B C D A B C D ...; the medians of A and B, of the pair-by-pair ratio A / B, and of
# the ratio of the fixed work alone: MORVANTE's run on the three pages alone (its
# process, the screens, the 96 icons it draws and their entries) plus what the floor
# spends on the folder's other entries, (C + B - D) / B, round by round: the ratio of a
# run whose every further entry cost it what it costs the floor. (Not quite a bound:
# the program reads the statuses in name order, which costs the kernel a little less
# than the floor's directory order.)
in_turn_with_p96() {  # in_turn_with_p96 RUNS FOLDER
  python3 - "$work/peak" "$1" "$morvante" "$work/floor" "$work/pagedown.txt" "$work/$2" "$work/p96" <<'EOF'
import statistics, subprocess, sys
peak, runs, morvante, floor, script, folder, p96 = sys.argv[1], int(sys.argv[2]), *sys.argv[3:]
commands = [[morvante, "--headless", "--drive", f"C={folder}", "--script", script], [floor, folder],
            [morvante, "--headless", "--drive", f"C={p96}", "--script", script], [floor, p96]]
cpu = [[] for _ in commands]
for _ in range(runs):
    for k, command in enumerate(commands):
        line = subprocess.run([peak] + command, stdout=subprocess.PIPE, check=True, text=True).stdout
        ms, _, status = line.split()
        if status != "0":
            sys.exit(f"big-folders.sh: exit status {status} from {' '.join(command)}")
        cpu[k].append(float(ms))
a, b, c, d = cpu
print(f"{statistics.median(a):.1f} {statistics.median(b):.1f} {statistics.median(x / y for x, y in zip(a, b)):.2f} "
      f"{statistics.median((z + y - w) / y for y, z, w in zip(b, c, d)):.2f}")
EOF
}

# Page one and page three as the grid shows them.
(cd "$work" && "$morvante" --headless --drive "C=$work/p32" --screenshot p32.png &&
  "$morvante" --headless --drive "C=$work/page3" --screenshot page3.png) >/dev/null 2>&1 ||
  { echo "big-folders.sh: $morvante failed on the 32-icon folders" >&2; exit 1; }
page1="$(left_grid "$work/p32.png")"
page3="$(left_grid "$work/page3.png")"
[ "$page1" != "$page3" ] || { echo "big-folders.sh: pages one and three look the same" >&2; exit 1; }

mkdir -p "$work/check96"
(cd "$work/check96" && "$morvante" --headless --drive "C=$work/p96" --script "$work/pagedown-check.txt") >/dev/null 2>&1 &&
  [ "$(left_grid "$work/check96/check-end.png")" = "$page3" ] ||
  { echo "big-folders.sh: on the 96 icons the page-down run does not end on the third page" >&2; exit 1; }

for n in "${sizes[@]}"; do
  label="$(echo "$n" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')"
  mkdir -p "$work/check$n"
  (cd "$work/check$n" && "$morvante" --headless --drive "C=$work/p$n" --script "$work/pagedown-check.txt") \
    >/dev/null 2>&1 || { check_failed "the $label-icon run failed"; continue; }
  [ "$(left_grid "$work/check$n/check-start.png")" = "$page1" ] ||
    { check_failed "$label icons: at 3.5 s the left grid is not page one of the main screen"; continue; }
  [ "$(left_grid "$work/check$n/check-end.png")" = "$page3" ] ||
    { check_failed "$label icons: after two page-downs the left grid is not the third page"; continue; }
  [ "$n" -le 40000 ] || continue
  read -r a b r fixed < <(in_turn_with_p96 "$runs" "p$n")
  add "$label icons: start + two page-downs (ms CPU)" "MORVANTE, both panes on the folder, the script checked to reach page three" "$a"
  add "$label icons: floor (ms CPU)" "bench/floor.c on the same folder, in turn with it" "$b"
  add "$label icons: ratio" "median of the pair-by-pair ratio (target: at most $([ "$n" -le 1000 ] && echo 2.0 || echo 1.2))" "$r"
  add "$label icons: ratio of the fixed work alone" "(MORVANTE on the 96 icons of the three pages alone + the floor on this folder - the floor on those 96) / the floor, the four in turn" "$fixed"
done

# The start of a process alone: what the shared C++ runtime that MORVANTE loads costs
# beyond the start of a C program such as the floor, in every run of MORVANTE above.
read -r a b r d < <(pair $((2 * runs)) -- "$work/start-cxx" -- "$work/start-c")
add "an empty C++ program (ms CPU)" "bench/start/empty.cpp, the start of a process with the shared C++ runtime (libstdc++, libm, libgcc_s) and nothing else ($((2 * runs)) runs)" "$a"
add "an empty C program (ms CPU)" "bench/start/empty.c, the start of a process as the floor's, in turn with it" "$b"
add "the shared C++ runtime's start (ms CPU)" "median of the pair-by-pair difference: part of MORVANTE's fixed work at every size above" "$d"

# Status calls: every call that reads a status (fstatat, fstat, statx, stat, lstat) in
# the page-down run on 100,000 icons, five runs each way; the table gives the least and
# the most, against N + 200.
if [ -z "${SKIP_100K:-}" ]; then
  events=syscalls:sys_enter_newfstatat,syscalls:sys_enter_newfstat,syscalls:sys_enter_statx,syscalls:sys_enter_newstat,syscalls:sys_enter_newlstat
  counts=()
  if command -v perf >/dev/null && perf stat -x, -e "$events" true >/dev/null 2>&1; then
    for _ in 1 2 3 4 5; do
      counts+=("$(cd "$work" && perf stat -x, -e "$events" "$morvante" --headless --drive "C=$work/p100000" \
        --script "$work/pagedown.txt" 2>&1 >/dev/null | awk -F, '$3 ~ /syscalls/ { n += $1 } END { print n }')")
    done
    add "100,000 icons: status calls, tracepoints" "the page-down run counted by the kernel's syscall tracepoints (perf stat), least and most of 5 runs (target: at most 100,200)" \
      "$(printf '%s\n' "${counts[@]}" | sort -n | sed -n '1p;$p' | paste -sd' ' | sed 's/ / to /')"
  else
    add "100,000 icons: status calls, tracepoints" "perf stat with syscall tracepoints" "n/a"
  fi
  counts=()
  if command -v strace >/dev/null; then
    for _ in 1 2 3 4 5; do
      (cd "$work" && strace -f -c -o "$work/strace.txt" -e trace=newfstatat,fstat,statx,stat,lstat \
        "$morvante" --headless --drive "C=$work/p100000" --script "$work/pagedown.txt") >/dev/null 2>&1
      counts+=("$(awk '$NF ~ /^(newfstatat|fstat|statx|stat|lstat)$/ { n += $4 } END { print n }' "$work/strace.txt")")
    done
    add "100,000 icons: status calls, strace" "the same run under strace -f -c, least and most of 5 runs (target: at most 100,200)" \
      "$(printf '%s\n' "${counts[@]}" | sort -n | sed -n '1p;$p' | paste -sd' ' | sed 's/ / to /')"
  else
    add "100,000 icons: status calls, strace" "strace" "n/a"
  fi
fi

# The copy and the delete in 10,000 icons: each checked first (the file arrives; the
# icon goes), then timed in turn with the run without it. Each run starts past the
# host clock's tick after the last change of the folder (the one before changed it as
# it ended), so that neither starts on a directory whose times it must doubt.
reset_d() {  # the folder as it was: A.ICO gone from it, I00000.ICO back
  rm -f "$work/p10000/A.ICO"
  cp "$work/samples/$(ls "$work/samples" | head -1)" "$work/p10000/I00000.ICO"
  cp "$work/samples/$(ls "$work/samples" | head -1)" "$work/one/A.ICO"
  sleep 0.03  # past the host clock's tick
}
reset_d
op=(--headless --drive "C=$work/one" --drive "D=$work/p10000" --right D)
(cd "$work" && "$morvante" "${op[@]}" --script "$work/copy.txt") >/dev/null 2>&1 && [ -f "$work/p10000/A.ICO" ] ||
  check_failed "the copy into 10,000 icons did not arrive"
reset_d
(cd "$work" && "$morvante" "${op[@]}" --script "$work/delete.txt") >/dev/null 2>&1 && [ ! -e "$work/p10000/I00000.ICO" ] ||
  check_failed "the delete in 10,000 icons did not delete I00000.ICO"
reset_d
read -r a b r d < <(pair $((2 * runs)) -- @reset bash -c "rm -f '$work/p10000/A.ICO'; sleep 0.03" @run "$morvante" "${op[@]}" --script "$work/copy.txt" \
  -- @reset sleep 0.03 @run "$morvante" "${op[@]}" --script "$work/copy-without.txt")
add "10,000 icons: left-drag copy into (ms CPU)" "C: one icon, D: 10,000 on the right, the drag of A.ICO onto D: ($((2 * runs)) runs)" "$a"
add "10,000 icons: the same without the drag (ms CPU)" "the same program time, the pointer moved, no button, in turn with it" "$b"
add "10,000 icons: the copy's own CPU (ms)" "median of the pair-by-pair difference (target: at most 3)" "$d"
sample="$work/samples/$(ls "$work/samples" | head -1)"
read -r a b r d < <(pair $((2 * runs)) -- @reset bash -c "cp '$sample' '$work/p10000/I00000.ICO'; sleep 0.03" @run "$morvante" "${op[@]}" --script "$work/delete.txt" \
  -- @reset sleep 0.03 @run "$morvante" "${op[@]}" --script "$work/delete-without.txt")
add "10,000 icons: delete in (ms CPU)" "delete mode, a click on D:'s first icon, CLOSE ($((2 * runs)) runs)" "$a"
add "10,000 icons: the same without the click (ms CPU)" "the same program time, the pointer moved there, no button, in turn with it" "$b"
add "10,000 icons: the delete's own CPU (ms)" "median of the pair-by-pair difference (target: at most 3)" "$d"

echo "| row | what it measures | $(basename "$(dirname "$build")")/$(basename "$build") |"
echo "|---|---|---:|"
for name in "${rows[@]}"; do echo "| $name | ${what[$name]} | ${value[$name]} |"; done
exit "$failed"
