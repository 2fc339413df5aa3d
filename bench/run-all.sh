#!/usr/bin/env bash
# Every benchmark in one table: the Google Benchmark cases of morvante_bench, the whole
# process timings (start-up, a headless run on an empty folder and on 32 icons, the
# 32-icon page with its screenshot, the folders of 10,000 and 20,000 icons with two
# page-downs), the host calls per icon drawn,
# bench/montage.sh's ratio against ImageMagick and bench/idle.sh's idle window.
# Prints one markdown table whose second column says what each row measures; with a
# second build directory, a column for each build (the process timings run the two in
# turn; the scripts and Google Benchmark one after the other).
# Process figures are medians of RUNS runs (default 11) of the whole process's own CPU
# (user + system, all threads) and its own peak resident set, as the kernel accounts
# them for a child of bench/peak.c (compiled here with cc), a small program that starts
# the measured one directly: a child of a bigger process (Python) would carry that
# process's resident set into its peak. The method is checked first against `true`
# (about 1 MiB) and a C program that writes 50 MiB (bench/touch_mib.c), and every
# scripted run is checked, before it is timed, to reach the screen it claims.
# Usage: bench/run-all.sh [build dir, default build/release] [baseline build dir]
#   SKIP_IDLE=1 leaves out the idle window (it needs Xvfb and takes 20 s a build).
# Exit status 1, after the table, when a check failed (its rows then read "CHECK FAILED")
# or a measured run did not exit with status 0 (its cells read "EXIT-N").
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds=("$(realpath -e -- "${1:-$root/build/release}")")
labels=("${1:-build/release}")
if [ $# -ge 2 ]; then
  builds+=("$(realpath -e -- "$2")")
  labels+=("$2")
fi
runs="${RUNS:-11}"
cc="${CC:-cc}"
for tool in python3 "$cc"; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The icon folders: 32 for the page, 10,000 and 20,000 for the big folder, copies of
# the project's sample icons (766 bytes, 32 x 32, 16 colours), I00000.ICO on; "page3"
# holds only I00064 to I00095, the same files as the third page of the big folders.
python3 "$root/samples/make_samples.py" "$work/samples" >/dev/null
python3 - "$work" <<'EOF'
import glob, os, shutil, sys
work = sys.argv[1]
samples = sorted(glob.glob(os.path.join(work, "samples", "*.ICO")))
for first, count, folder in ((0, 0, "empty"), (0, 32, "p32"), (0, 10000, "p10k"), (0, 20000, "p20k"), (64, 32, "page3")):
    os.makedirs(os.path.join(work, folder))
    for i in range(first, first + count):
        shutil.copyfile(samples[i % len(samples)], os.path.join(work, folder, f"I{i:05d}.ICO"))
EOF
# Two page-downs: the main screen is up at about 3.2 s of program time; the left pane's
# DN button (50, 464) is clicked at 3.5 s and at 4.65 s (a click is down, 0.05 s, up,
# 0.6 s), and the run ends at 5.8 s. The checking copy takes a shot just before the
# first click and one at the end, which the timed runs do not.
printf 'wait 3.5\nclick 50 464\nwait 0.5\nclick 50 464\nwait 0.5\n' >"$work/pagedown.txt"
awk 'NR == 2 { print "shot check-start.png" } { print } END { print "shot check-end.png" }' \
  "$work/pagedown.txt" >"$work/pagedown-check.txt"

# The measuring program and the program of known size.
"$cc" -O2 -static -o "$work/peak" "$root/bench/peak.c" 2>/dev/null ||
  "$cc" -O2 -o "$work/peak" "$root/bench/peak.c"
"$cc" -O2 -o "$work/touch_mib" "$root/bench/touch_mib.c"
sleep 0.1  # past the host clock's tick, so that no directory read is doubted

declare -A value what
rows=()
row() {  # row NAME: a row of the table, in the order of the first call
  local known=""
  for known in "${rows[@]}"; do [ "$known" = "$1" ] && return; done
  rows+=("$1")
}
add() { row "$1"; value["$1|$2"]="$3"; }  # add NAME COLUMN VALUE
describe() { row "$1"; what["$1"]="$2"; }  # describe NAME TEXT: what the row measures

# For each build, the median own CPU ms (user + system, all threads) and the median own
# peak resident set MiB of `runs` runs of the command given, its "@" standing for the
# build's morvante: one line a build. Each run is a child of bench/peak.c, which prints
# the kernel's accounting of it (wait4). The builds run in turn, A B A B ..., so that the
# machine's drift touches them alike. A build whose run exits with a status other than 0
# reads "EXIT-N" (and the benchmark ends with status 1).
process() {
  python3 - "$work/peak" "$runs" "${#builds[@]}" "${builds[@]}" "$@" <<'EOF'
import os, statistics, subprocess, sys
peak, runs, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
builds, command = sys.argv[4:4 + n], sys.argv[4 + n:]
cpu, rss, bad = [[] for _ in builds], [[] for _ in builds], [None for _ in builds]
for _ in range(runs):
    for k, build in enumerate(builds):
        if bad[k]:
            continue
        args = [os.path.join(build, "morvante") if a == "@" else a for a in command]
        line = subprocess.run([peak] + args, stdout=subprocess.PIPE, check=True, text=True).stdout
        ms, kib, status = line.split()
        if status != "0":
            print(f"run-all.sh: RUN FAILED: exit status {status} from {' '.join(args)}", file=sys.stderr)
            open(os.path.join(os.path.dirname(peak), "run-failed"), "w").close()
            bad[k] = f"EXIT-{status}"
            continue
        cpu[k].append(float(ms))
        rss[k].append(int(kib) / 1024)
for k in range(len(builds)):
    if bad[k]:
        print(bad[k], bad[k])
    else:
        print(f"{statistics.median(cpu[k]):.1f} {statistics.median(rss[k]):.1f}")
EOF
}

# The left pane's icon grid (x 8 to 305, y 104 to 449: the caption bar and eight rows of
# icons and names, short of where the parked pointer shows) of each PNG given, as a
# digest of its colours: one line "DIGEST FILE" each.
grid() { python3 "$root/bench/png_region.py" 8 104 305 449 "$@"; }

# Where the scripted and the 32-icon runs get, for each build, before anything is timed:
# - the 32-icon run (no script: it ends when the start-up is over) shows page one of
#   its folder, I00000 to I00031, in the left grid of its screenshot;
# - the page-down script, on 10,000 and on 20,000 icons, shows that same page one at
#   3.5 s, just before its first click (the main screen is up), and at its end the same
#   left grid as a run on "page3", which holds only I00064 to I00095: the third page;
#   that grid differs from page one's, or the check could not tell them apart.
# Each failure is printed and its rows are not timed.
declare -A failed=()
fail() {  # fail ROW COLUMN WHY
  echo "run-all.sh: CHECK FAILED for \"$1\" with ${labels[$2]}: $3" >&2
  failed["$1"]=1
  value["$1|$2"]="CHECK FAILED"
}
check_states() {
  local column build morvante folder page1 page3 start end
  for column in "${!builds[@]}"; do
    build="${builds[$column]}"
    morvante="$build/morvante"
    mkdir -p "$work/check$column"
    (cd "$work/check$column" &&
      "$morvante" --headless --drive "C=$work/p32" --screenshot p32.png &&
      "$morvante" --headless --drive "C=$work/page3" --screenshot page3.png) >/dev/null 2>&1 ||
      { echo "run-all.sh: $morvante failed on the 32-icon folders" >&2; exit 1; }
    page1="$(grid "$work/check$column/p32.png" | cut -d' ' -f1)"
    page3="$(grid "$work/check$column/page3.png" | cut -d' ' -f1)"
    [ "$page1" != "$page3" ] ||
      { echo "run-all.sh: pages one and three show the same left grid: the check cannot tell them apart" >&2; exit 1; }
    for folder in p10k p20k; do
      local row="process: ${folder/p10k/10,000} icons, two page-downs (ms CPU)"
      row="${row/p20k/20,000}"
      mkdir -p "$work/check$column/$folder"
      (cd "$work/check$column/$folder" &&
        "$morvante" --headless --drive "C=$work/$folder" --script "$work/pagedown-check.txt") >/dev/null 2>&1 ||
        { fail "$row" "$column" "the run failed"; continue; }
      start="$(grid "$work/check$column/$folder/check-start.png" | cut -d' ' -f1)"
      end="$(grid "$work/check$column/$folder/check-end.png" | cut -d' ' -f1)"
      [ "$start" = "$page1" ] ||
        fail "$row" "$column" "at 3.5 s the left grid is not page one of the main screen"
      [ "$end" = "$page3" ] ||
        fail "$row" "$column" "after two page-downs the left grid is not the third page, I00064 to I00095"
    done
  done
}

# Host calls per icon drawn: the opens of the icon files, every call on the descriptors
# they return up to their close, and a look at the directory just before such an open,
# over the 64 icons the two panes draw.
calls_per_icon() {
  command -v strace >/dev/null || { echo "n/a"; return; }
  (cd "$work" && strace -o "$work/trace" "$1/morvante" --headless --drive "C=$work/p32" >/dev/null 2>&1) || true
  awk '
    /^open(at2?)?\(.*\.ICO"/ { calls += 1 + look; look = 0; if (match($0, /= [0-9]+$/)) held[substr($0, RSTART + 2)] = 1; next }
    { look = /^newfstatat\(3, "",/ }
    match($0, /^[a-z0-9_]+\([0-9]+/) {
      fd = substr($0, RSTART, RLENGTH); sub(/^[a-z0-9_]+\(/, "", fd)
      if (fd in held) { calls++; if (/^close\(/) delete held[fd] }
    }
    END { printf "%.2f\n", calls / 64 }' "$work/trace"
}

# The add_process rows time what check_states saw; a row whose check failed is not timed.
echo "checking where the runs get ..." >&2
check_states

# add_process NAME [PEAK NAME] -- ARGS: the CPU (and the peak) of each build for ARGS;
# NAME "-" for the peak alone.
add_process() {
  local name="$1" peak="" column=0 cpu rss
  shift
  if [ "$1" != "--" ]; then peak="$1"; shift; fi
  shift
  if [ -n "${failed[$name]+x}" ]; then
    for column in "${!builds[@]}"; do
      [ -n "${value[$name|$column]+x}" ] || add "$name" "$column" "not timed"
      [ -n "$peak" ] && add "$peak" "$column" "not timed"
    done
    return 0
  fi
  while read -r cpu rss; do
    [ "$name" != - ] && add "$name" "$column" "$cpu"
    [ -n "$peak" ] && add "$peak" "$column" "$rss"
    column=$((column + 1))
  done < <(cd "$work" && process "$@")
}
cpu_what="the process's own CPU, user + system, all threads; median of $runs runs"
peak_what="the process's own peak resident set (ru_maxrss of a child of bench/peak.c); median of $runs runs"
clicks_what="script: clicks on the left DN (50, 464) at 3.5 s and 4.65 s of program time (main screen at 3.2 s), end at 5.8 s; checked: left grid on page one (I00000-I00031) at 3.5 s, page three (I00064-I00095) at the end"
echo "measuring the processes ..." >&2
describe "peak check: true (MiB peak)" "the method on \`true\` (should read about 1 MiB): $peak_what"
add_process - "peak check: true (MiB peak)" -- true
describe "peak check: 50 MiB written (MiB peak)" "the method on bench/touch_mib.c writing 50 MiB (should read 50 MiB + about 1 MiB)"
add_process - "peak check: 50 MiB written (MiB peak)" -- "$work/touch_mib" 50
describe "process: --version (ms CPU)" "$cpu_what"
describe "process: --version (MiB peak)" "$peak_what"
add_process "process: --version (ms CPU)" "process: --version (MiB peak)" -- @ --version
describe "process: headless, empty folder: the start (ms CPU)" "no script: the start-up to the main screen, then the end; $cpu_what"
add_process "process: headless, empty folder: the start (ms CPU)" -- @ --headless --drive "C=$work/empty"
describe "process: headless, 32 icons (ms CPU)" "the same on 32 icons (I00000-I00031: page one in the checks); $cpu_what"
add_process "process: headless, 32 icons (ms CPU)" -- @ --headless --drive "C=$work/p32"
describe "process: 32 icons with --screenshot (ms CPU)" "the same, then the PNG of the main screen; $cpu_what"
add_process "process: 32 icons with --screenshot (ms CPU)" -- @ --headless --drive "C=$work/p32" --screenshot "$work/s.png"
describe "process: 10,000 icons, two page-downs (ms CPU)" "$clicks_what; $cpu_what"
describe "process: 10,000 icons, two page-downs (MiB peak)" "the same runs: $peak_what"
add_process "process: 10,000 icons, two page-downs (ms CPU)" "process: 10,000 icons, two page-downs (MiB peak)" -- \
  @ --headless --drive "C=$work/p10k" --script "$work/pagedown.txt"
describe "process: 20,000 icons, two page-downs (ms CPU)" "the same script and checks on 20,000 icons; $cpu_what"
describe "process: 20,000 icons, two page-downs (MiB peak)" "the same runs: $peak_what"
add_process "process: 20,000 icons, two page-downs (ms CPU)" "process: 20,000 icons, two page-downs (MiB peak)" -- \
  @ --headless --drive "C=$work/p20k" --script "$work/pagedown.txt"

# The method itself: `true` must read at most 1.6 MiB, 50 MiB written between 50 and 52.
for column in "${!builds[@]}"; do
  python3 - "${value[peak check: true (MiB peak)|$column]}" "${value[peak check: 50 MiB written (MiB peak)|$column]}" <<'EOF' ||
import sys
floor, fifty = (float(v) for v in sys.argv[1:3])
sys.exit(not (floor <= 1.6 and 50 <= fifty <= 52))
EOF
    fail "peak check: 50 MiB written (MiB peak)" "$column" \
      "true reads ${value[peak check: true (MiB peak)|$column]} MiB and 50 MiB written ${value[peak check: 50 MiB written (MiB peak)|$column]} MiB: the peaks are not the programs' own"
done

for column in "${!builds[@]}"; do
  build="${builds[$column]}"
  binary="$build/morvante"
  echo "measuring $build ..." >&2
  describe "process: 20,000 / 10,000" "the 20,000 icons' CPU over the 10,000 icons'"
  add "process: 20,000 / 10,000" "$column" "$(python3 - \
    "${value[process: 20,000 icons, two page-downs (ms CPU)|$column]}" \
    "${value[process: 10,000 icons, two page-downs (ms CPU)|$column]}" <<'EOF'
import sys
try:
    print(f"{float(sys.argv[1]) / float(sys.argv[2]):.2f}")
except ValueError:
    print("not timed")
EOF
)"
  describe "host calls per icon drawn" "strace of the headless 32-icon run: opens of the icons, calls on them to the close, a directory look before an open; over the 64 icons of both panes"
  add "host calls per icon drawn" "$column" "$(calls_per_icon "$build")"

  if command -v montage >/dev/null; then
    "$root/bench/montage.sh" "$binary" "$runs" >"$work/montage" 2>&1 || true
    describe "montage.sh: morvante, 32 icons (ms wall)" "bench/montage.sh: wall time of the whole 32-icon --screenshot run; median of $runs runs"
    describe "montage.sh: montage, 32 icons (ms wall)" "wall time of ImageMagick's montage of the same 32 icons into one PNG, in turn with it"
    describe "montage.sh: montage / morvante" "median of the pair-by-pair ratio of the two (aim: at least 6)"
    add "montage.sh: morvante, 32 icons (ms wall)" "$column" "$(awk '/^morvante/ { print $(NF-4) }' "$work/montage")"
    add "montage.sh: montage, 32 icons (ms wall)" "$column" "$(awk '/^montage of/ { print $(NF-1) }' "$work/montage")"
    add "montage.sh: montage / morvante" "$column" "$(awk '/^montage \// { print $(NF-4) }' "$work/montage")"
  fi
  if [ -z "${SKIP_IDLE:-}" ] && command -v Xvfb >/dev/null; then
    "$root/bench/idle.sh" "$binary" >"$work/idle" 2>&1 || true
    describe "idle.sh: idle window (% of a core)" "bench/idle.sh: the window idling under Xvfb, CPU of its threads over 10 s as a share of one core (aim: at most 0.5%)"
    add "idle.sh: idle window (% of a core)" "$column" "$(grep -o '= [0-9.]*%' "$work/idle" | tr -d '= %')"
  fi

  if [ -x "$build/bench/morvante_bench" ]; then
    "$build/bench/morvante_bench" --benchmark_format=json --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true >"$work/gb.json" 2>/dev/null || true
    while read -r figure name; do
      describe "$name" "morvante_bench case (bench/README.md): median CPU of 3 repetitions, its thread's (the process's for process_time)"
      add "$name" "$column" "$figure"
    done < <(python3 - "$work/gb.json" <<'EOF'
import json, sys
for b in json.load(open(sys.argv[1])).get("benchmarks", []):
    if b.get("aggregate_name") != "median":
        continue
    print(f"{b['cpu_time']:.3g} {b['run_name']} ({b['time_unit']} CPU)")
EOF
)
  fi
done

{
  header="| benchmark | what it measures |"
  rule="|---|---|"
  for column in "${!builds[@]}"; do
    header+=" ${labels[$column]} |"
    rule+="---:|"
  done
  echo "$header"
  echo "$rule"
  for row in "${rows[@]}"; do
    line="| $row | ${what[$row]:-} |"
    for column in "${!builds[@]}"; do line+=" ${value[$row|$column]:-} |"; done
    echo "$line"
  done
}
if [ ${#failed[@]} -gt 0 ]; then
  echo "run-all.sh: CHECK FAILED: ${!failed[*]}" >&2
  exit 1
fi
[ ! -e "$work/run-failed" ] || { echo "run-all.sh: a measured run failed (EXIT-N in the table)" >&2; exit 1; }
