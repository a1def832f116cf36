#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs every one of them, side by side.
#   scripts/fuzz.sh --smoke            a short bounded run of each target (for the test command)
#   scripts/fuzz.sh --long [seconds]   a longer run of each target (default 600 s)
# Each target <name>_fuzz starts from its seeds in tests/fuzz/corpus/<name>/ (never written). A long
# run keeps what it finds in build/fuzz/corpus/<name>/ and starts from there next time; a smoke run
# starts afresh from the seeds, so that its time goes to new inputs. Crashing inputs land in
# build/fuzz/artifacts/. The last line of output is a one-line summary. Exits non-zero on any crash.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1

mode=${1:---smoke}
case "$mode" in
  --smoke) seconds=10; corpora=smoke ;;
  --long) seconds=${2:-600}; corpora=corpus ;;
  *) echo "usage: $0 --smoke | --long [seconds]" >&2; exit 2 ;;
esac

build=build/fuzz
mkdir -p "$build"
log=$build/build.log
if ! { cmake --preset fuzz && cmake --build --preset fuzz -j "${JOBS:-$(nproc 2>/dev/null || echo 2)}"; } >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "fuzz: build failed (see $log)"
  exit 1
fi

targets=()
for source in tests/fuzz/*_fuzz.cpp; do
  [ -e "$source" ] || continue
  targets+=("$(basename "$source" .cpp)")
done

mkdir -p "$build/artifacts" "$build/logs"
pids=()
for target in "${targets[@]}"; do
  name=${target%_fuzz}
  work=$build/$corpora/$name
  seeds=tests/fuzz/corpus/$name
  [ "$corpora" = smoke ] && rm -rf "$work"
  mkdir -p "$work"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "${dirs[@]}" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done

runs_total=0
crashes=0
for i in "${!targets[@]}"; do
  name=${targets[$i]%_fuzz}
  if wait "${pids[$i]}"; then verdict=ok; else verdict=CRASH; crashes=$((crashes + 1)); fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$build/logs/$name.log" | tail -n 1)
  runs=${runs:-0}
  runs_total=$((runs_total + runs))
  echo "$name: $runs runs, $verdict"
  if [ "$verdict" = CRASH ]; then
    grep -E 'ERROR|SUMMARY|Test unit written|deadly signal' "$build/logs/$name.log" | head -n 8 | sed 's/^/  /'
  fi
done

echo "fuzz: ${#targets[@]} targets, $runs_total runs, $crashes crashes"
[ "$crashes" -eq 0 ]
