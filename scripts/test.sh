#!/usr/bin/env bash
# The project's one test command: installs what is missing, builds the native (sanitizers on) and the
# 32-bit Windows targets, runs the unit tests natively and under Wine, runs each fuzz target for a short
# bounded smoke run, checks the layering of the sources and what the Windows programs import, and ends
# with a one-line summary. Exits non-zero on any failure.
# JOBS=n limits the parallel build and test jobs (default: the number of processors), for shared machines.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}  # JOBS=3 on a shared machine
start=$(date +%s)
status=0

step() { printf '\n== %s\n' "$*"; }

step "dependencies"
./scripts/install-deps.sh || exit 1

. scripts/wine-env.sh

build_preset() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs"
}

# Wine starts in the prefix the preset's tests use (the ctest fixture's), or the reason is said once
# here instead of as a failure of every Windows test.
wine_starts() {  # PRESET
  local out
  if out=$(export WINEPREFIX=$root/build/$1/wineprefix HOME=$root/build/$1/winehome WINEARCH=$wine_arch
           ./scripts/wine-run.sh --start 2>&1 && ./scripts/wine-run.sh --stop 2>&1); then
    return 0
  fi
  printf '%s\n' "$out"
  wine_failure=$(printf '%s\n' "$out" | grep 'Wine failed to start' | tail -n 1)
  [ -n "$wine_failure" ] || wine_failure="Wine failed to start: scripts/wine-run.sh --start failed"
  return 1
}

run_preset() {  # configure, build and test one preset; XML reports land in build/<preset>/test-results
  local preset=$1 wine=${2:-}
  step "build $preset"
  rm -rf "build/$preset/test-results"
  build_preset "$preset" || return 1
  if [ -n "$wine" ]; then
    step "start Wine ($wine_arch) in build/$preset/wineprefix"
    wine_starts "$preset" || return 1
  fi
  step "test $preset"
  ctest --preset "$preset" -j "$jobs" --timeout 1800 || return 1
}

run_preset native-debug || status=1

# The Windows programs are 32-bit. Their tests run under Wine's 32-bit loader where this machine can run
# 32-bit programs; where the kernel cannot (32-bit emulation disabled), the 32-bit build is still made and
# checked, and the same tests run on the 64-bit build under Wine's 64-bit loader. Where Wine cannot start
# at all, the run fails and the summary says so.
wine_machine
if [ -n "$wine_failure" ]; then
  wine_preset=win32
  step "build win32 (no Windows tests: $wine_failure)"
  rm -rf build/win32/test-results
  build_preset win32
  status=1
elif [ "$wine_arch" = win32 ]; then
  wine_preset=win32
  run_preset win32 wine || status=1
else
  wine_preset=win64
  step "build win32 (this kernel cannot run 32-bit programs: the Windows tests run on the 64-bit build)"
  build_preset win32 || status=1
  run_preset win64 wine || status=1
fi

step "layering"
if layers=$(./scripts/check-layers.sh build/win32 "build/$wine_preset"); then :; else status=1; fi
printf '%s\n' "$layers"
layers=$(printf '%s\n' "$layers" | tail -n 1)

fuzz_summary="fuzz: not run"
if [ -x scripts/fuzz.sh ]; then
  step "fuzz smoke runs"
  if fuzz_summary=$(./scripts/fuzz.sh --smoke); then :; else status=1; fi
  echo "$fuzz_summary"
  fuzz_summary=$(printf '%s\n' "$fuzz_summary" | tail -n 1)
fi

count() {  # tests failures errors skipped over the XML reports of one preset
  python3 - "$1" <<'PY'
import sys, glob, xml.etree.ElementTree as ET
t = f = s = 0
for p in glob.glob(sys.argv[1] + "/*.xml"):
    r = ET.parse(p).getroot()
    t += int(r.get("tests", 0)); f += int(r.get("failures", 0)) + int(r.get("errors", 0))
    # GoogleTest marks a skipped case on the case itself, not in the totals.
    s += int(r.get("disabled", 0)) + sum(1 for c in r.iter("testcase") if c.find("skipped") is not None)
print(f"{t} tests, {f} failed, {s} skipped")
PY
}
native=$(count build/native-debug/test-results)
windows="Windows ${wine_preset#win}-bit under Wine"
[ -z "$wine_fallback" ] || windows+=", $wine_fallback"
if [ -n "$wine_failure" ]; then
  windows+=": $wine_failure"
else
  windows+=": $(count "build/$wine_preset/test-results")"
fi
elapsed=$(( $(date +%s) - start ))
verdict=PASSED; [ $status -eq 0 ] || verdict=FAILED
echo
echo "SUMMARY $verdict in ${elapsed}s | native (ASan+UBSan): $native | $windows | $fuzz_summary | $layers"
exit $status
