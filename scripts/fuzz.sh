#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs every one of them.
#   scripts/fuzz.sh --smoke              a short bounded run of each target (for the test command)
#   scripts/fuzz.sh --long [seconds]     a longer run of each target (default 600 s)
#   scripts/fuzz.sh --runs [N] [name...] the campaign: each target (or each one named) to N runs
#                                        (default 10,000,000); FUZZ_MAX_SECONDS, when set, stops
#                                        each target after that many seconds all the same
# Targets run side by side, at most FUZZ_JOBS at a time (default: JOBS, else the number of
# processors), each on one core. Each target <name>_fuzz starts from its seeds in
# tests/fuzz/corpus/<name>/ (never written) and takes its libFuzzer settings (max_len at least) from
# tests/fuzz/<name>.options, an ini file whose [libfuzzer] section holds `key = value` lines. A long
# run or a campaign keeps what it finds in build/fuzz/corpus/<name>/ and starts from there next time; a
# smoke run starts afresh from the seeds, so that its time goes to new inputs. Crashing inputs land in
# build/fuzz/artifacts/, each target's output in build/fuzz/logs/<smoke|corpus>/<name>.log. One line per
# target gives its runs, time, runs per second (of wall-clock and of processor time) and coverage
# (cov/ft); the last line of output is a one-line summary.
# Exits non-zero on any crash, leak, timeout or out-of-memory stop.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

mode=${1:---smoke}
runs=0
seconds=0
names=()
case "$mode" in
  --smoke) seconds=10; corpora=smoke ;;
  --long) seconds=${2:-600}; corpora=corpus ;;
  --runs)
    runs=${2:-10000000}
    corpora=corpus
    names=("${@:3}")
    ;;
  *) echo "usage: $0 --smoke | --long [seconds] | --runs [N] [name...]" >&2; exit 2 ;;
esac
parallel=${FUZZ_JOBS:-${JOBS:-$(nproc 2>/dev/null || echo 2)}}

build=build/fuzz
mkdir -p "$build"
log=$build/build.log
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: build failed (see $log)"
  exit 1
fi

targets=()
if [ "${#names[@]}" -gt 0 ]; then
  for name in "${names[@]}"; do
    [ -e "tests/fuzz/${name}_fuzz.cpp" ] || { echo "fuzz: no target $name" >&2; exit 2; }
    targets+=("${name}_fuzz")
  done
else
  for source in tests/fuzz/*_fuzz.cpp; do
    [ -e "$source" ] || continue
    targets+=("$(basename "$source" .cpp)")
  done
fi

# The [libfuzzer] settings of one target as flags.
options() {
  local file=tests/fuzz/$1.options
  [ -f "$file" ] || return 0
  sed -n '/^\[libfuzzer\]/,/^\[/{/^[a-z_]* *= */s/^\([a-z_]*\) *= *\(.*\)$/-\1=\2/p}' "$file"
}

# Runs one target and writes its exit status, wall-clock seconds and processor seconds next to its log.
run() {
  local target=$1 name=${1%_fuzz}
  local work=$build/$corpora/$name seeds=tests/fuzz/corpus/$name
  [ "$corpora" = smoke ] && rm -rf "$work"
  mkdir -p "$work"
  local dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  local limit=(-max_total_time="$seconds")
  if [ "$runs" -gt 0 ]; then
    limit=(-runs="$runs")
    [ -n "${FUZZ_MAX_SECONDS:-}" ] && limit+=(-max_total_time="$FUZZ_MAX_SECONDS")
  fi
  local flags
  mapfile -t flags < <(options "$name")
  local start=$SECONDS status TIMEFORMAT='%U %S'
  # The processor time besides the wall-clock time: on a busy machine a target gets less than its core.
  { time "$build/tests/fuzz/$target" "${limit[@]}" "${flags[@]}" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "${dirs[@]}" >"$logs/$name.log" 2>&1; } 2>"$logs/$name.cpu"
  status=$?
  read -r user system <"$logs/$name.cpu"
  echo "$status $((SECONDS - start)) $(awk -v u="$user" -v s="$system" 'BEGIN { printf "%d", u + s + 0.5 }')" \
    >"$logs/$name.status"
}

logs=$build/logs/$corpora
mkdir -p "$build/artifacts" "$logs"
for target in "${targets[@]}"; do
  rm -f "$logs/${target%_fuzz}.status"
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n; done
  run "$target" &
done
wait

runs_total=0
failures=0
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  read -r code took cpu <"$logs/$name.status" 2>/dev/null || { code=1; took=0; cpu=0; }
  if [ "$code" = 0 ]; then verdict=ok; else verdict=CRASH; failures=$((failures + 1)); fi
  file=$logs/$name.log
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$file" | tail -n 1)
  done_runs=${done_runs:-0}
  coverage=$(grep -E '^#[0-9]+' "$file" | grep -o 'cov: [0-9]* ft: [0-9]*' | tail -n 1)
  runs_total=$((runs_total + done_runs))
  echo "$name: $done_runs runs in ${took} s, $((done_runs / (took > 0 ? took : 1))) runs/s" \
    "(${cpu} s of processor time, $((done_runs / (cpu > 0 ? cpu : 1))) runs per processor second)," \
    "${coverage:-cov: ?}, $verdict"
  if [ "$verdict" = CRASH ]; then
    grep -E 'ERROR|SUMMARY|Test unit written|deadly signal|out-of-memory|timeout' "$file" | head -n 8 | sed 's/^/  /'
  fi
done

echo "fuzz: ${#targets[@]} targets, $runs_total runs, $failures crashes"
[ "$failures" -eq 0 ]
