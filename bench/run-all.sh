#!/usr/bin/env bash
# Every benchmark in one table: the Google Benchmark cases of morvante_bench, the whole
# process timings (start-up, a headless run on an empty folder and on 32 icons, the
# 32-icon page with its screenshot, the folders of 10,000 and 20,000 icons with two
# page-downs), the host calls per icon drawn,
# bench/montage.sh's ratio against ImageMagick and bench/idle.sh's idle window.
# Prints one markdown table; with a second build directory, a column for each build (the
# process timings run the two in turn; the scripts and Google Benchmark one after the other).
# Process figures are medians of RUNS runs (default 11) of the whole process's
# CPU (user + system, all threads) and maximum resident set, as the kernel accounts them.
# Usage: bench/run-all.sh [build dir, default build/release] [baseline build dir]
#   SKIP_IDLE=1 leaves out the idle window (it needs Xvfb and takes 20 s a build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
builds=("$(realpath -e -- "${1:-$root/build/release}")")
labels=("${1:-build/release}")
if [ $# -ge 2 ]; then
  builds+=("$(realpath -e -- "$2")")
  labels+=("$2")
fi
runs="${RUNS:-11}"
for tool in python3; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The icon folders: 32 for the page, 10,000 and 20,000 for the big folder, copies of
# the project's sample icons (766 bytes, 32 x 32, 16 colours).
python3 "$root/samples/make_samples.py" "$work/samples" >/dev/null
python3 - "$work" <<'EOF'
import glob, os, shutil, sys
work = sys.argv[1]
samples = sorted(glob.glob(os.path.join(work, "samples", "*.ICO")))
for count, folder in ((0, "empty"), (32, "p32"), (10000, "p10k"), (20000, "p20k")):
    os.makedirs(os.path.join(work, folder))
    for i in range(count):
        shutil.copyfile(samples[i % len(samples)], os.path.join(work, folder, f"I{i:05d}.ICO"))
EOF
printf 'wait 1\nclick 50 464\nwait 0.5\nclick 50 464\nwait 0.5\n' >"$work/pagedown.txt"
sleep 0.1  # past the host clock's tick, so that no directory read is doubted

# For each build, the median user + system ms and the median max RSS MiB of `runs` runs
# of the command given, its "@" standing for the build's morvante, from the kernel's
# accounting of each finished child (wait4), all threads counted: one line a build. The
# builds run in turn, A B A B ..., so that the machine's drift touches them alike.
process() {
  python3 - "$runs" "${#builds[@]}" "${builds[@]}" "$@" <<'EOF'
import os, statistics, subprocess, sys
runs, n = int(sys.argv[1]), int(sys.argv[2])
builds, command = sys.argv[3:3 + n], sys.argv[3 + n:]
cpu, rss = [[] for _ in builds], [[] for _ in builds]
for _ in range(runs):
    for k, build in enumerate(builds):
        args = [os.path.join(build, "morvante") if a == "@" else a for a in command]
        child = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(child.pid, 0)
        cpu[k].append(1000 * (usage.ru_utime + usage.ru_stime))
        rss[k].append(usage.ru_maxrss / 1024)
for k in range(len(builds)):
    print(f"{statistics.median(cpu[k]):.1f} {statistics.median(rss[k]):.1f}")
EOF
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

declare -A value
rows=()
add() {  # add NAME COLUMN VALUE
  local key="$1|$2"
  [ -z "${value[$key]+x}" ] && [ "$2" = 0 ] && rows+=("$1")
  value[$key]="$3"
}

# add_process NAME [PEAK NAME] -- ARGS: the CPU (and the peak) of each build for ARGS.
add_process() {
  local name="$1" peak="" column=0 cpu rss
  shift
  if [ "$1" != "--" ]; then peak="$1"; shift; fi
  shift
  while read -r cpu rss; do
    add "$name" "$column" "$cpu"
    [ -n "$peak" ] && add "$peak" "$column" "$rss"
    column=$((column + 1))
  done < <(cd "$work" && process "$@")
}
echo "measuring the processes ..." >&2
add_process "process: --version (ms CPU)" -- @ --version
add_process "process: headless, empty folder: the start (ms CPU)" -- @ --headless --drive "C=$work/empty"
add_process "process: headless, 32 icons (ms CPU)" -- @ --headless --drive "C=$work/p32"
add_process "process: 32 icons with --screenshot (ms CPU)" -- @ --headless --drive "C=$work/p32" --screenshot "$work/s.png"
add_process "process: 10,000 icons, two page-downs (ms CPU)" "process: 10,000 icons, two page-downs (MiB peak)" -- \
  @ --headless --drive "C=$work/p10k" --script "$work/pagedown.txt"
add_process "process: 20,000 icons, two page-downs (ms CPU)" -- @ --headless --drive "C=$work/p20k" --script "$work/pagedown.txt"

for column in "${!builds[@]}"; do
  build="${builds[$column]}"
  binary="$build/morvante"
  echo "measuring $build ..." >&2
  add "process: 20,000 / 10,000" "$column" \
    "$(python3 -c "print(f'{${value[process: 20,000 icons, two page-downs (ms CPU)|$column]} / ${value[process: 10,000 icons, two page-downs (ms CPU)|$column]}:.2f}')")"
  add "host calls per icon drawn" "$column" "$(calls_per_icon "$build")"

  if command -v montage >/dev/null; then
    "$root/bench/montage.sh" "$binary" "$runs" >"$work/montage" 2>&1 || true
    add "montage.sh: morvante, 32 icons (ms wall)" "$column" "$(awk '/^morvante/ { print $(NF-4) }' "$work/montage")"
    add "montage.sh: montage, 32 icons (ms wall)" "$column" "$(awk '/^montage of/ { print $(NF-1) }' "$work/montage")"
    add "montage.sh: montage / morvante" "$column" "$(awk '/^montage \// { print $(NF-4) }' "$work/montage")"
  fi
  if [ -z "${SKIP_IDLE:-}" ] && command -v Xvfb >/dev/null; then
    "$root/bench/idle.sh" "$binary" >"$work/idle" 2>&1 || true
    add "idle.sh: idle window (% of a core)" "$column" "$(grep -o '= [0-9.]*%' "$work/idle" | tr -d '= %')"
  fi

  if [ -x "$build/bench/morvante_bench" ]; then
    "$build/bench/morvante_bench" --benchmark_format=json --benchmark_repetitions=3 \
      --benchmark_report_aggregates_only=true >"$work/gb.json" 2>/dev/null || true
    while read -r figure name; do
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
  header="| benchmark |"
  rule="|---|"
  for column in "${!builds[@]}"; do
    header+=" ${labels[$column]} |"
    rule+="---:|"
  done
  echo "$header"
  echo "$rule"
  for row in "${rows[@]}"; do
    line="| $row |"
    for column in "${!builds[@]}"; do line+=" ${value[$row|$column]:-} |"; done
    echo "$line"
  done
}
