#!/usr/bin/env bash
# shellcheck disable=SC2317  # the case_ functions are called by name
# Checks that a build does what the baseline build did: the same headless scripts on
# fresh copies of the same files give byte-identical screenshots, tones files, exit
# statuses, messages and resulting file trees. It builds the baseline commit and the
# commit to compare (each checked out with `git worktree add` into a scratch directory,
# each built with the release preset outside the source tree), runs every case below with
# both binaries and prints one line per case. Exit status 0 only when every case is the
# same and every script reached the state it is there for; 1 otherwise; 2 for bad usage.
#
# Usage: tools/same-as-before.sh [options] [BASELINE [CANDIDATE]]
#   BASELINE            commit of the behaviour to keep (default 0ebb403)
#   CANDIDATE           commit to compare with it (default HEAD)
#   --working-tree      compare the working tree as it is, uncommitted changes
#                       included, instead of a CANDIDATE commit
#   --old-binary FILE   take this morvante binary as the baseline instead of building
#   --new-binary FILE   take this morvante binary as the candidate instead of building
#   --work DIR          keep the builds, fixture and runs in DIR (default: a scratch
#                       directory removed at the end)
#   --jobs N            build jobs (default 12)
#   --only NAME         run only the cases whose names contain NAME
#   --list              list the cases and what each covers, then end
set -euo pipefail

repo="$(git -C "$(dirname "${BASH_SOURCE[0]}")" rev-parse --show-toplevel)"
baseline=0ebb403
candidate=HEAD
working_tree=0
old_binary=""
new_binary=""
work=""
jobs=12
only=""
list=0

usage() {
  sed -n '/^# Usage:/,/^set -euo/p' "${BASH_SOURCE[0]}" | sed '$d; s/^# \{0,1\}//' >&"${2:-2}"
  exit "${1:-2}"
}

positional=()
while [ $# -gt 0 ]; do
  case "$1" in
    --working-tree) working_tree=1 ;;
    --old-binary) [ $# -ge 2 ] || usage; old_binary="$(realpath "$2")"; shift ;;
    --new-binary) [ $# -ge 2 ] || usage; new_binary="$(realpath "$2")"; shift ;;
    --work) [ $# -ge 2 ] || usage; work="$2"; shift ;;
    --jobs) [ $# -ge 2 ] || usage; jobs="$2"; shift ;;
    --only) [ $# -ge 2 ] || usage; only="$2"; shift ;;
    --list) list=1 ;;
    -h | --help) usage 0 1 ;;
    -*) echo "same-as-before: unknown option $1" >&2; usage ;;
    *) positional+=("$1") ;;
  esac
  shift
done
[ ${#positional[@]} -le 2 ] || usage
[ ${#positional[@]} -ge 1 ] && baseline="${positional[0]}"
[ ${#positional[@]} -ge 2 ] && candidate="${positional[1]}"
[[ "$jobs" =~ ^[0-9]+$ ]] || usage

# ---------------------------------------------------------------------------------------
# The cases. Each sets OPTS (extra command-line options), SETUP (commands run in the
# fresh copy of the drives before the run), SCRIPT (the headless script; `@park` parks
# the pointer at the bottom edge so that it covers nothing) and CHECKS (what the run must
# show for the script to have reached what it is there for; checked on both builds'
# results):
#   differs A B / same A B   shots A and B (names without .png; `end` is --screenshot)
#   has PATH FROM            PATH of the run's drives holds the bytes of FROM of the fixture
#   unchanged PATH           PATH holds the fixture's bytes, mode and time
#   gone PATH                PATH is not there
#   bytes PATH TEXT          PATH holds exactly TEXT (printf escapes)
#   warned / silent          the tones hold the warning cue / are empty
#   status N                 the exit status
# Drives: C: the sample icons (fifteen, and MORE with five); D: HOUSE.ICO (the tree's
# picture, so that it differs from C:'s HOUSE) and the read-only LOCKED.ICO; E: 40 icons
# and one long host name, for paging. The right pane's grid on D: has HOUSE, LOCKED.
# Icon k of a grid (from 1) lies at x = 29 (left) or 344 (right) + 76 * ((k-1) % 4),
# y = 115 + 42 * ((k-1) / 4), 32 pixels square; the main screen shows from about 2.6 s
# of program time, so every script waits 4 s first.
# ---------------------------------------------------------------------------------------
cases=(title exit copy-left move-right overwrite-yes overwrite-no space-warning
       read-only-file read-only-drive delete rename rename-taken colour-save colour-close
       colour-read help paging drives)

start='wait 4
@park
shot main'
to_d='click 594 38
wait 1'

case_title() {
  DESC="the title, then the main screen (C: in both panes)"
  SCRIPT='wait 1.2
shot title
wait 1
shot fade
wait 2
@park
shot main'
  CHECKS=("differs title main" "differs fade main" "same main end" "silent" "status 0")
}
case_exit() {
  DESC="EXIT PROGRM ends the run with status 0"
  SCRIPT="$start
click 300 25
wait 2"
  CHECKS=("status 0" "silent")
}
case_copy-left() {
  DESC="left-button drag of APPLE from C: to D: copies it with its time"
  SCRIPT="$start
$to_d
@park
shot before
drag 40 130 400 200 left
@park
shot after"
  CHECKS=("differs main before" "differs before after" "has d/APPLE.ICO c/APPLE.ICO" "unchanged c/APPLE.ICO" "silent")
}
case_move-right() {
  DESC="right-button drag of BELL from C: to D: moves it"
  SCRIPT="$start
$to_d
@park
shot before
drag 116 130 400 200 right
@park
shot after"
  CHECKS=("differs before after" "has d/BELL.ICO c/BELL.ICO" "gone c/BELL.ICO" "silent")
}
case_overwrite-yes() {
  DESC="HOUSE dragged onto D:'s HOUSE, the prompt answered Y"
  SCRIPT="$start
$to_d
@park
shot before
drag 192 214 400 200 left
shot prompt
click 318 283
wait 1
@park
shot after"
  CHECKS=("differs before prompt" "differs before after" "has d/HOUSE.ICO c/HOUSE.ICO" "unchanged c/HOUSE.ICO")
}
case_overwrite-no() {
  DESC="HOUSE dragged onto D:'s HOUSE, the prompt answered N"
  SCRIPT="$start
$to_d
@park
shot before
drag 192 214 400 200 left
shot prompt
click 318 302
wait 1
@park
shot after"
  CHECKS=("differs before prompt" "same before after" "unchanged d/HOUSE.ICO" "unchanged c/HOUSE.ICO")
}
case_space-warning() {
  DESC="a 2 GB file dragged to C: (more than the most free space DOS reports): the warning box"
  # A sparse file: the free space DOS reports never passes 2,147,450,880 bytes, so a
  # file this large plus the 5000 spare bytes never fits, on any host disk. The command
  # line has no free-space option.
  SETUP='truncate -s 2147480000 d/ZZBIG.ICO && touch -d "2001-02-03 04:05:08" d/ZZBIG.ICO d'
  SCRIPT="$start
$to_d
@park
shot before
drag 507 130 200 300 left
shot warning
wait 3
@park
shot after"
  CHECKS=("differs before warning" "same before after" "gone c/ZZBIG.ICO" "warned")
}
case_read-only-file() {
  DESC="right-button drag of the read-only LOCKED from D: to C: changes nothing"
  SCRIPT="$start
$to_d
@park
shot before
drag 431 130 200 300 right
@park
shot after"
  CHECKS=("same before after" "gone c/LOCKED.ICO" "unchanged d/LOCKED.ICO" "warned")
}
case_read-only-drive() {
  DESC="a copy onto the write-protected D: (--read-only D) changes nothing"
  OPTS=(--read-only D)
  SCRIPT="$start
$to_d
@park
shot before
drag 40 130 400 200 left
@park
shot after"
  CHECKS=("same before after" "gone d/APPLE.ICO" "warned")
}
case_delete() {
  DESC="delete mode: CUP deleted by a click, then CLOSE"
  SCRIPT="$start
click 300 50
wait 1
@park
shot mode
click 40 172
wait 1.5
@park
shot deleted
click 300 72
wait 1
@park
shot closed"
  CHECKS=("differs main mode" "differs mode deleted" "differs main closed" "gone c/CUP.ICO" "unchanged c/APPLE.ICO")
}
case_rename() {
  DESC="rename mode: CLOCK renamed by typing abc, backspace, d, Enter"
  SCRIPT="$start
click 300 77
wait 1
@park
shot mode
click 268 130
wait 1.5
type abc
key backspace
type d
wait 0.3
@park
shot form
key enter
wait 2
@park
shot renamed"
  CHECKS=("differs main mode" "differs mode form" "differs main renamed" "has c/ABD.ICO c/CLOCK.ICO" "gone c/CLOCK.ICO")
}
case_rename-taken() {
  DESC="rename mode: APPLE renamed to TREE, a name taken: both stay"
  SCRIPT="$start
click 300 77
wait 1
click 40 130
wait 1.5
type tree
wait 0.3
@park
shot form
key enter
wait 2
@park
shot after"
  CHECKS=("differs main form" "same main after" "unchanged c/APPLE.ICO" "unchanged c/TREE.ICO")
}
case_colour-save() {
  DESC="colour chooser: DN, DN, UP, then SAVE writes MORVINFO.DAT"
  SCRIPT="$start
click 300 62
wait 1
@park
shot chooser
click 340 80
wait 0.5
click 340 80
wait 0.5
click 290 80
wait 0.5
@park
shot stepped
click 315 41
wait 1
@park
shot saved"
  CHECKS=("differs main chooser" "differs chooser stepped" "differs main saved" 'bytes c/MORVINFO.DAT \x2014\x20\r\n')
}
case_colour-close() {
  DESC="colour chooser: UP, then CLOSE puts the colour back and writes nothing"
  SCRIPT="$start
click 300 62
wait 1
click 290 80
wait 0.5
@park
shot stepped
click 315 60
wait 1
@park
shot closed"
  CHECKS=("differs main stepped" "same main closed" "gone c/MORVINFO.DAT")
}
case_colour-read() {
  DESC="a MORVINFO.DAT of colour 9 read at the start"
  SETUP='printf " 9 \r\n" >c/MORVINFO.DAT && touch -d "2001-02-03 04:05:08" c/MORVINFO.DAT c'
  SCRIPT="$start"
  CHECKS=("bytes c/MORVINFO.DAT \x209\x20\r\n" "status 0")
}
case_help() {
  DESC="the help menu and each of its five topics, each closed with CLOSE"
  SCRIPT="$start
click 300 96
wait 1
@park
shot menu"
  local y n=1
  for y in 19 36 53 70 87; do
    [ "$n" -gt 1 ] && SCRIPT+=$'\nclick 300 96\nwait 1'
    SCRIPT+="
click 320 $y
wait 1
@park
shot topic$n
click 320 106
wait 1
@park
shot closed$n"
    n=$((n + 1))
  done
  CHECKS=("differs main menu" "differs menu topic1" "differs topic1 topic2" "differs topic4 topic5" "same main closed1" "same main closed5")
}
case_paging() {
  DESC="E: with 41 icons: the right grid paged down and up, the left one down on C:"
  SCRIPT="$start
click 594 49
wait 1
@park
shot page1
click 615 464
wait 1
@park
shot page2
click 615 464
wait 1
@park
shot page3
click 585 464
wait 1
@park
shot back
click 55 464
wait 1
@park
shot left"
  CHECKS=("differs main page1" "differs page1 page2" "same page2 page3" "same page1 back" "same back left")
}
case_drives() {
  DESC="MORE entered, drive changes, an empty diskette A: refused, B: holding E:'s folder"
  OPTS=(--floppy A --floppy B=drives/e)
  # The drive column reads A, B, C, D, E.
  SCRIPT="$start
click 100 29
wait 1
@park
shot more
click 46 69
wait 1
@park
shot e
click 46 29
wait 1
@park
shot a
click 46 39
wait 1
@park
shot b
click 594 59
wait 1
@park
shot d"
  CHECKS=("differs main more" "differs more e" "same e a" "differs a b" "differs b d")
}

if [ "$list" = 1 ]; then
  for c in "${cases[@]}"; do
    DESC="" OPTS=() SETUP="" SCRIPT="" CHECKS=()
    "case_$c"
    printf '%-16s %s\n' "$c" "$DESC"
  done
  exit 0
fi

# ---------------------------------------------------------------------------------------
# Scratch directory, worktrees, builds.
# ---------------------------------------------------------------------------------------
keep_work=1
if [ -z "$work" ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/same-as-before.XXXXXX")"
  keep_work=0
fi
mkdir -p "$work"
work="$(cd "$work" && pwd)"
worktrees=()
cleanup() {
  local w
  for w in "${worktrees[@]}"; do git -C "$repo" worktree remove --force "$w" >/dev/null 2>&1 || true; done
  [ "$keep_work" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

"$repo/scripts/install-deps" run

# check_out COMMIT DIR: the commit checked out, detached, into DIR.
check_out() {
  local commit
  commit="$(git -C "$repo" rev-parse --verify --quiet "$1^{commit}")" || {
    echo "same-as-before: no commit $1" >&2
    exit 2
  }
  # A worktree left at this place by an earlier run that was stopped goes first.
  git -C "$repo" worktree remove --force "$2" >/dev/null 2>&1 || rm -rf "$2"
  git -C "$repo" worktree add --force --detach --quiet "$2" "$commit"
  worktrees+=("$2")
}

# build SOURCE_DIR BUILD_DIR NAME: the release preset's morvante; prints its path.
build() {
  local log="$work/build-$3.log"
  echo "building $3 in $2" >&2
  if ! { (cd "$1" && cmake --preset release -B "$2") && cmake --build "$2" -j"$jobs" --target morvante; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "same-as-before: the $3 build failed (log: $log)" >&2
    exit 1
  fi
  echo "$2/morvante"
}

old_label="the given binary"
if [ -z "$old_binary" ]; then
  check_out "$baseline" "$work/src-old"
  old_label="$baseline ($(git -C "$work/src-old" log -1 --format=%h))"
  old_binary="$(build "$work/src-old" "$work/build-old" baseline)"
fi
if [ -n "$new_binary" ]; then
  new_label="the given binary"
elif [ "$working_tree" = 1 ]; then
  new_label="the working tree"
  new_binary="$(build "$repo" "$work/build-new" "working tree")"
else
  check_out "$candidate" "$work/src-new"
  new_label="$candidate ($(git -C "$work/src-new" log -1 --format=%h))"
  new_binary="$(build "$work/src-new" "$work/build-new" candidate)"
fi
for b in "$old_binary" "$new_binary"; do
  [ -x "$b" ] || { echo "same-as-before: no binary $b" >&2; exit 2; }
done

# ---------------------------------------------------------------------------------------
# The fixture: made once, copied afresh for every run. Every entry has a fixed time
# (whole, even seconds: DOS keeps times in steps of 2 s) so that the times the program
# copies from it are the same in every run.
# ---------------------------------------------------------------------------------------
export TZ=UTC LC_ALL=C
umask 022
fixture="$work/fixture"
rm -rf "$fixture"
mkdir -p "$fixture/d" "$fixture/e"
python3 -B "$repo/samples/make_samples.py" "$fixture/c" >/dev/null
cp "$fixture/c/TREE.ICO" "$fixture/d/HOUSE.ICO"
cp "$fixture/c/FISH.ICO" "$fixture/d/LOCKED.ICO"
samples=("$fixture"/c/*.ICO)
for n in $(seq 1 40); do
  cp "${samples[$(((n - 1) % ${#samples[@]}))]}" "$fixture/e/$(printf 'I%02d.ICO' "$n")"
done
cp "$fixture/c/MORE/SUN.ICO" "$fixture/e/Long Name Icon.ico"
find "$fixture" -exec touch -h -d '2001-02-03 04:05:06' {} +
# One odd second, which a DOS time cannot hold: a copy's time is what DOS made of it.
touch -d '1999-12-31 23:59:59' "$fixture/c/APPLE.ICO"
chmod 444 "$fixture/d/LOCKED.ICO"

# ---------------------------------------------------------------------------------------
# Runs and comparisons.
# ---------------------------------------------------------------------------------------
# run_case SIDE BINARY: the current case with one binary in $work/runs/SIDE/CASE.
run_case() {
  local dir="$work/runs/$1/$case_name" status=0
  rm -rf "$dir"
  mkdir -p "$dir/shots"
  cp -a "$fixture" "$dir/drives"
  (cd "$dir/drives" && eval "$SETUP")
  # Anything stamped from now on got its time from the host's clock during the run.
  date +%s >"$dir/started"
  sed -e 's|^@park$|move 320 479|' -e 's|^shot \(.*\)$|shot shots/\1.png|' <<<"$SCRIPT" >"$dir/script.txt"
  (cd "$dir" && timeout 300 "$2" --headless --drive C=drives/c --drive D=drives/d --drive E=drives/e \
    "${OPTS[@]}" --script script.txt --screenshot shots/end.png --tones tones.txt >stdout.txt 2>stderr.txt) ||
    status=$?
  echo "$status" >"$dir/status"
  # The tree: path, type, mode, size, link target, and the time unless the host's clock
  # set it in the run (a SAVE, a directory that changed): those are not the program's.
  local started
  started="$(cat "$dir/started")"
  (cd "$dir/drives" && find . -mindepth 1 -printf '%P\t%y\t%m\t%s\t%T@\t%TY-%Tm-%Td %TT\t%l\n') |
    awk -F'\t' -v s="$started" 'BEGIN { OFS = "\t" } {
      print $1, $2, $3, $4, ($5 + 0 >= s - 1 ? "(the clock of the run)" : $6), $7
    }' | sort -t $'\t' -k1,1 >"$dir/tree.txt"
}

# check SIDE WORDS...: one of CHECKS on one side's run; prints what failed.
check() {
  local side="$1" dir="$work/runs/$1/$case_name"
  shift
  local verb="$1" a="${2:-}" b="${3:-}"
  case "$verb" in
    differs) cmp -s "$dir/shots/$a.png" "$dir/shots/$b.png" && echo "$side: shots $a and $b are the same" ;;
    same) cmp -s "$dir/shots/$a.png" "$dir/shots/$b.png" || echo "$side: shots $a and $b differ" ;;
    has) cmp -s "$dir/drives/$a" "$fixture/$b" || echo "$side: $a does not hold $b" ;;
    unchanged)
      cmp -s "$dir/drives/$a" "$fixture/$a" &&
        [ "$(stat -c '%a %Y' "$dir/drives/$a")" = "$(stat -c '%a %Y' "$fixture/$a")" ] ||
        echo "$side: $a changed" ;;
    gone) [ ! -e "$dir/drives/$a" ] || echo "$side: $a is there" ;;
    bytes) cmp -s "$dir/drives/$a" <(printf '%b' "$b") || echo "$side: $a does not hold '$b'" ;;
    warned) [ "$(grep -c '^208 11$' "$dir/tones.txt")" -ge 2 ] || echo "$side: no warning in the tones" ;;
    silent) [ ! -s "$dir/tones.txt" ] || echo "$side: tones were played" ;;
    status) [ "$(cat "$dir/status")" = "$a" ] || echo "$side: status $(cat "$dir/status"), not $a" ;;
    *) echo "unknown check $verb" ;;
  esac
  return 0
}

# compare: what differs between the two runs of the current case, one item a line.
compare() {
  local old="$work/runs/old/$case_name" new="$work/runs/new/$case_name" f name
  local old_shots new_shots
  old_shots="$(cd "$old/shots" && ls)"
  new_shots="$(cd "$new/shots" && ls)"
  [ "$old_shots" = "$new_shots" ] || echo "the set of shots (${old_shots//$'\n'/ } / ${new_shots//$'\n'/ })"
  for name in $old_shots; do
    [ -f "$new/shots/$name" ] && ! cmp -s "$old/shots/$name" "$new/shots/$name" && echo "shot $name"
  done
  cmp -s "$old/tones.txt" "$new/tones.txt" || echo "tones ($(wc -l <"$old/tones.txt") / $(wc -l <"$new/tones.txt") lines)"
  cmp -s "$old/status" "$new/status" || echo "exit status ($(cat "$old/status") / $(cat "$new/status"))"
  cmp -s "$old/stdout.txt" "$new/stdout.txt" || echo "standard output"
  cmp -s "$old/stderr.txt" "$new/stderr.txt" || echo "standard error"
  # Entries: present on one side only, or with another type, mode, size, link or time.
  join -t $'\t' -a1 -a2 -e '-' -o '0,1.2,1.3,1.4,1.5,1.6,2.2,2.3,2.4,2.5,2.6' "$old/tree.txt" "$new/tree.txt" |
    awk -F'\t' '{
      if ($2 == "-") { print $1 ": only in the candidate"; next }
      if ($7 == "-") { print $1 ": only in the baseline"; next }
      split("type mode size time link", what, " ")
      out = ""
      for (i = 1; i <= 5; i++)
        if ($(i + 1) != $(i + 6)) out = out (out == "" ? "" : ", ") what[i] " " $(i + 1) " / " $(i + 6)
      if (out != "") print $1 ": " out
    }'
  # Contents of the regular files both sides hold.
  while IFS=$'\t' read -r f type _; do
    [ "$type" = f ] || continue
    [ -f "$new/drives/$f" ] || continue
    cmp -s "$old/drives/$f" "$new/drives/$f" || echo "$f: contents"
  done <"$old/tree.txt"
}

echo "baseline:  $old_label: $old_binary"
echo "candidate: $new_label: $new_binary"
all_same=1
ran=0
for case_name in "${cases[@]}"; do
  [ -z "$only" ] || [[ "$case_name" == *"$only"* ]] || continue
  DESC="" OPTS=() SETUP="" SCRIPT="" CHECKS=()
  "case_$case_name"
  run_case old "$old_binary"
  run_case new "$new_binary"
  ran=$((ran + 1))
  problems="$(for c in "${CHECKS[@]}"; do
    read -r -a words <<<"$c"
    check old "${words[@]}"
    check new "${words[@]}"
  done)"
  differences="$(compare)"
  shots=$(find "$work/runs/old/$case_name/shots" -name '*.png' | wc -l)
  entries=$(wc -l <"$work/runs/old/$case_name/tree.txt")
  tones=$(wc -l <"$work/runs/old/$case_name/tones.txt")
  if [ -z "$differences" ]; then
    printf '%-10s %-16s %d shots, %d tone lines, %d entries, status %s\n' same "$case_name" "$shots" "$tones" \
      "$entries" "$(cat "$work/runs/old/$case_name/status")"
  else
    all_same=0
    printf '%-10s %-16s %s\n' DIFFERENT "$case_name" "$(paste -sd ';' <<<"$differences" | sed 's/;/; /g')"
  fi
  if [ -n "$problems" ]; then
    all_same=0
    printf '%-10s %-16s %s\n' UNREACHED "$case_name" "$(paste -sd ';' <<<"$problems" | sed 's/;/; /g')"
  fi
done
[ "$ran" -gt 0 ] || { echo "same-as-before: no case matches '$only'" >&2; exit 2; }
if [ "$keep_work" = 1 ]; then echo "runs kept in $work/runs"; fi
if [ "$all_same" = 1 ]; then
  echo "all $ran cases the same"
  exit 0
fi
echo "not the same: see the lines above"
exit 1
