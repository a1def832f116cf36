#!/usr/bin/env bash
# The one benchmark command (not part of the test command). Builds the release configuration, then runs
# every benchmark of the project on deterministically generated data, each printing its figures with
# the ratio to its baseline, and measures SkyrillQuery `table` on a generated 256 MiB snapshot: natively
# and, when the Windows build exists (scripts/test.sh makes it), as the 32-bit build under Wine.
#   bench.sh [--quick]    --quick: skip the 256 MiB runs
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
quick=0
[ "${1:-}" = --quick ] && quick=1
status=0

step() { printf '\n== %s\n' "$*"; }

./scripts/install-deps.sh >/dev/null || exit 1
step "build native-release"
cmake --preset native-release >/dev/null || exit 1
cmake --build --preset native-release -j "${JOBS:-$(nproc)}" >/dev/null || exit 1
bin=build/native-release/bench

# Benchmarks that take a size argument run once per size; every other *_bench runs as it is.
declare -A sizes=([snapshot_bench]="64 256")
for b in "$bin"/*_bench; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  for size in ${sizes[$name]:-""}; do
    [ $quick = 1 ] && [ "$size" = 256 ] && continue
    step "$name $size"
    "$b" $size || status=1
  done
done

# SKIM and directory imports of 8 MiB lists, whole process (SkyrillQuery), each run 5 times on one
# processor (taskset; BENCH_CPU, default 2) beside a plain scan of the same file (wc -l): median wall
# time with its range, processor time, peak resident memory, and the ratio of the medians.
# SKYRILL_QUERY=PROGRAM measures another build of SkyrillQuery (an earlier commit, say) the same way.
list_block() {
  local data=build/native-release/bench-data cpu=${BENCH_CPU:-2} runs=5 kind file
  mkdir -p "$data"
  for kind in skim bandlist tagged general; do
    file=$data/list-$kind-8.txt
    [ -f "$file" ] || build/native-release/bench/list_tool "$kind" "$file" 8 >/dev/null || return 1
  done
  # one LABEL COMMAND...: prints "wall user+sys rss" per run, one line each.
  one() {
    local label=$1 i runs_out wall cpu_t rss; shift
    runs_out=$(for ((i = 0; i < runs; i++)); do
      /usr/bin/time -f '%e %U %S %M' taskset -c "$cpu" "$@" 2>&1 >/dev/null | tail -1
    done)
    wall=$(printf '%s\n' "$runs_out" | awk '{ print $1 }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }')
    cpu_t=$(printf '%s\n' "$runs_out" | awk '{ print $2 + $3 }' | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    rss=$(printf '%s\n' "$runs_out" | awk '{ m = $4 > m ? $4 : m } END { print m * 1024 }')
    printf '%s|%s %s %s\n' "$label" "$wall" "$cpu_t" "$rss"
  }
  report() {  # SCAN-LINE RUN-LINE
    awk -v s="${1#*|}" -v r="${2#*|}" -v l="${2%%|*}" 'BEGIN { split(s, a, " "); split(r, b, " ");
      printf "%-34s %6.3f s (min %.3f, max %.3f; cpu %.3f s) = x%4.0f of scan (%.3f s)   peak RSS %5.0f MiB\n",
        l, b[1], b[2], b[3], b[4], b[1] / (a[1] > 0.001 ? a[1] : 0.001), a[1], b[5] / 1048576 }'
  }
  local q=${SKYRILL_QUERY:-build/native-release/SkyrillQuery} out=$data/list-import-out.json scan line
  scan=$(one scan wc -l "$data/list-skim-8.txt")
  line=$(one "SKIM 8 MiB, --all" "$q" skim docs/demo/demo-workspace.json --text "$data/list-skim-8.txt" --band 144 --all)
  report "$scan" "$line"
  for kind in bandlist tagged general; do
    scan=$(one scan wc -l "$data/list-$kind-8.txt")
    local band=() ; [ $kind = bandlist ] && band=(--band 144)
    line=$(one "directory $kind 8 MiB --out" sh -c 'rm -f "$1"; shift; exec "$@"' - "$out" \
      "$q" directory --new --kind $kind --file "$data/list-$kind-8.txt" "${band[@]}" --out "$out")
    report "$scan" "$line"
  done
  rm -f "$out"
}
step "SkyrillQuery SKIM and directory imports of 8 MiB lists (whole process, one processor)"
list_block || status=1

[ $quick = 1 ] && exit $status

# SkyrillQuery table on the 256 MiB snapshot. Baseline: opening the same snapshot and showing nothing
# (the view "Last import review" of a snapshot just opened is empty), so the ratio is what the view
# itself adds. Memory: peak per byte of snapshot (the aim is under 3).
data=build/native-release/bench-data
mkdir -p "$data"
snapshot=$data/snapshot-256.json
if [ ! -f "$snapshot" ]; then
  step "generate the 256 MiB snapshot"
  "$bin/snapshot_tool" "$snapshot" 256 || exit 1
fi
bytes=$(stat -c %s "$snapshot")
now=2025-06-01T00:00:00Z

# measure PREFIX WHAT COMMAND...: wall time and peak memory of one run (GNU time, over the process it
# waits for), the peak the program reports itself (--stats), and the ratios. The first run of a prefix
# ("open") is the baseline of its times.
declare -A base_time
measure() {
  local prefix=$1 what=$2; shift 2
  local out wall rss stats
  if ! out=$( { /usr/bin/time -f 'time %e %M' "$@" --stats >/dev/null; } 2>&1 ); then
    echo "$prefix $what: failed: $out"
    status=1
    return
  fi
  wall=$(printf '%s\n' "$out" | awk '/^time /{print $2}')
  rss=$(printf '%s\n' "$out" | awk '/^time /{print $3 * 1024}')
  stats=$(printf '%s\n' "$out" | awk '/^stats: /{print $4}')
  [ -n "${base_time[$prefix]:-}" ] || base_time[$prefix]=$wall
  awk -v l="$prefix $what" -v w="$wall" -v r="$rss" -v s="$stats" -v b="$bytes" -v t="${base_time[$prefix]}" 'BEGIN {
    printf "%-36s %7.2f s = x%.2f of open   peak RSS %5.0f MiB = %.2f B/B   program peak %5.0f MiB = %.2f B/B\n",
      l, w, w / t, r / 1048576, r / b, s / 1048576, s / b }'
}

run_views() {  # PREFIX COMMAND...
  local prefix=$1; shift
  measure "$prefix" "open" "$@" table "$snapshot" --view "Last import review" --now "$now"
  measure "$prefix" "DX targets, all bands" "$@" table "$snapshot" --view "Worldwide directory / DX targets" --now "$now"
  measure "$prefix" "Find New Initials, 144" "$@" table "$snapshot" --view "Find New Initials" --band 144 --now "$now"
  measure "$prefix" "Station QSO log" "$@" table "$snapshot" --view "Station QSO log" --now "$now"
}

step "SkyrillQuery table, $bytes-byte snapshot, native (peak = resident set)"
run_views native build/native-release/SkyrillQuery

if [ -f build/win32/build.ninja ]; then
  cmake --build --preset win32 --target SkyrillQuery >/dev/null || exit 1
  step "SkyrillQuery table, 32-bit Windows build under Wine (program peak = peak working set; RSS = wine's process)"
  export WINEPREFIX=$root/build/win32/wineprefix HOME=$root/build/win32/winehome
  scripts/wine-run.sh --start
  run_views wine32 scripts/wine-run.sh build/win32/SkyrillQuery.exe
  scripts/wine-run.sh --stop
else
  echo "(no Windows build: run scripts/test.sh once to measure the 32-bit program under Wine)"
fi
exit $status
