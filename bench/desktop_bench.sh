#!/usr/bin/env bash
# The desktop program measured as a person starts it (not part of the test command): time from process
# start to "Normal start ready" with an empty profile and with generated 64 MiB and 256 MiB snapshots as
# the local profile, and the process's peak resident memory after the 256 MiB profile has been opened
# and "Station QSO log" shown (View menu), and the header sort of that log (about 1.1 million rows; five
# clicks, ascending and descending in turn: skyrill_view_bench.exe sort); then, with a profile of 100,000
# QSOs and 50,000 evidence rows, the time of each view switch (skyrill_view_bench.exe: from the view
# box's command to its handled return, the summary line's new text then in place; fastest and slowest
# of five). Aims: every switch at most 50 ms, the sort at most 1 s. Runs on a virtual X server of its own.
#   bench/desktop_bench.sh [DISPLAY_NUMBER]     (default 43; SKYRILL_EXE=path/Skyrill.exe for another build)
# Figures: wall = launch of Wine to the ready line seen in the diagnostics log (includes Wine's own
# start); inside = the log's first line to its ready line; peak = VmHWM of the program's process.
set -euo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$PWD
display=${1:-43}

./scripts/install-deps.sh >/dev/null
. scripts/wine-env.sh
wine_machine
[ -z "$wine_failure" ] || { echo "desktop_bench: $wine_failure" >&2; exit 1; }
[ -z "$wine_fallback" ] || echo "desktop_bench: $wine_fallback"
preset=$wine_arch
wine_use "$preset"
[ -f "build/$preset/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "${JOBS:-3}" --target Skyrill_standard skyrill_view_bench >/dev/null
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "${JOBS:-3}" --target snapshot_tool >/dev/null
# SKYRILL_EXE measures another build of the standard edition (the one before a change, say) the same way.
exe=${SKYRILL_EXE:-$root/build/$preset/standard/Skyrill.exe}

data=build/native-release/bench-data
mkdir -p "$data"
for mib in 64 256; do
  [ -f "$data/snapshot-$mib.json" ] || build/native-release/bench/snapshot_tool "$data/snapshot-$mib.json" $mib
done
views=$data/snapshot-100k-50k.json
[ -f "$views" ] || build/native-release/bench/snapshot_tool "$views" --records 100000 50000

export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPREFIX=$root/build/$preset/bench-prefix HOME=$root/build/$preset/bench-home
mkdir -p "$HOME"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
trap 'wineserver -k >/dev/null 2>&1; kill $xvfb 2>/dev/null; true' EXIT
sleep 1
wine_prefix_once
user=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
profile=$user/AppData/Local/Halvorn/Skyrill/standard/workspace.json
logs=$user/Temp/Halvorn-Skyrill-Diagnostics
wineserver -p >/dev/null 2>&1  # a warm server, so Wine's own start-up is not counted each time

seconds() {  # RFC 3339 time of day of a log line as seconds
  python3 -c 'import sys,datetime; t=sys.argv[1].rstrip("Z"); d,f=(t.split(".")+["0"])[:2]; print(datetime.datetime.fromisoformat(d).timestamp()+float("0."+f))' "$1"
}

measure() {  # NAME PROFILE_FILE_OR_EMPTY
  local name=$1 source=$2 start log ready pid peak
  rm -f "$profile"
  if [ -n "$source" ]; then mkdir -p "$(dirname "$profile")"; cp "$source" "$profile"; fi
  rm -rf "$logs"
  start=$(date +%s.%N)
  wine_run "$exe" >/dev/null 2>&1 &
  log=
  for _ in $(seq 3000); do
    log=$(find "$logs" -maxdepth 1 -name '*.log' 2>/dev/null | head -n 1 || true)
    [ -n "$log" ] && grep -q "Normal start ready" "$log" && break
    sleep 0.05
  done
  ready=$(date +%s.%N)
  grep -q "Normal start ready" "$log" || { echo "$name: no ready line"; cat "$log"; return 1; }
  local first last
  first=$(seconds "$(head -n 1 "$log" | cut -d' ' -f1)")
  last=$(seconds "$(grep "Normal start ready" "$log" | cut -d' ' -f1)")
  pid=$(pgrep -f 'standard.Skyrill\.exe' | head -n 1 || true)
  if [ "$name" = 100kQSOs ]; then
    wine_run "$root/build/$preset/skyrill_view_bench.exe" 5
  fi
  if [ "$name" = 256MiB ]; then
    window=$(xdotool search --onlyvisible --name '^Skyrill by Halvorn' | head -n 1)
    xdotool key --window "$window" alt+v Return  # View > Station QSO log
    sleep 15
    import -window root "$root/build/$preset/screenshots/bench-256MiB.png" 2>/dev/null || true
  fi
  peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  # The sort after the memory figure, which stays the one of opening and showing the log.
  if [ "$name" = 256MiB ]; then wine_run "$root/build/$preset/skyrill_view_bench.exe" sort 5; fi
  calc() { awk "BEGIN { print $1 }"; }
  printf '%-8s wall %6.2f s  inside %6.2f s  peak %7.1f MiB' "$name" "$(calc "$ready - $start")" \
    "$(calc "$last - $first")" "$(calc "$peak / 1024")"
  if [ -n "$source" ]; then
    printf '  (%.2f bytes per snapshot byte)' "$(calc "$peak * 1024 / $(stat -c %s "$source")")"
  fi
  echo
  wine_run taskkill /im Skyrill.exe >/dev/null 2>&1 || true
  for _ in $(seq 200); do pgrep -f 'standard.Skyrill\.exe' >/dev/null || break; sleep 0.05; done
}

mkdir -p "build/$preset/screenshots"
echo "Skyrill.exe ($preset build) start-up and memory"
measure empty ""
measure 64MiB "$data/snapshot-64.json"
measure 256MiB "$data/snapshot-256.json"
echo "View switches, five rounds (ms from the view box's command to its return, fastest and slowest, then the summary line):"
measure 100kQSOs "$views"
