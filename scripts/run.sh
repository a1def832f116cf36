#!/usr/bin/env bash
# The README's run command: builds what is missing and starts the desktop program Skyrill.exe (standard
# edition) under Wine, in a Wine prefix of its own whose local profile is the demonstration workspace
# (docs/demo/demo-workspace.json, installed on the first run only: the operator's later saves stay).
#
# With a display (DISPLAY set and reachable) the program opens there and the script ends when it is
# closed. Without one the script starts a virtual X server, waits until the program's diagnostics log
# says "Normal start ready", saves a screenshot, prints where it is, closes the program and exits 0.
#   run.sh [--edition standard|x1zd] [--headless]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
edition=standard
headless=0
while [ $# -gt 0 ]; do
  case "$1" in
    --edition) edition=$2; shift 2 ;;
    --headless) headless=1; shift ;;
    *) echo "usage: run.sh [--edition standard|x1zd] [--headless]" >&2; exit 2 ;;
  esac
done

./scripts/install-deps.sh >/dev/null

# The program is 32-bit. Where the kernel cannot run 32-bit programs (Wine's 32-bit loader does not
# start), the same program built for 64-bit Windows runs under Wine's 64-bit loader instead.
. scripts/wine-env.sh
wine_machine
if [ -n "$wine_failure" ]; then
  echo "run: $wine_failure" >&2
  exit 1
fi
[ -z "$wine_fallback" ] || echo "run: $wine_fallback"
preset=$wine_arch
wine_use "$preset"
build=build/$preset
exe=$root/$build/$edition/Skyrill.exe
[ -f "$build/build.ninja" ] || cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target "Skyrill_$edition" >/dev/null

export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPREFIX=$root/$build/run-prefix
export HOME=$root/$build/run-home
mkdir -p "$HOME" "$root/$build/screenshots"

# A display of our own when there is none to use.
xvfb_pid=
display_ok() {
  [ -n "${DISPLAY:-}" ] || return 1
  case "$DISPLAY" in
    :*) n=${DISPLAY#:}; n=${n%%.*}; [ -S "/tmp/.X11-unix/X$n" ] ;;
    *) return 0 ;;
  esac
}
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
if [ $headless -eq 1 ] || ! display_ok; then
  headless=1
  for n in ${SKYRILL_XVFB_DISPLAY:-$(seq 70 99)}; do  # SKYRILL_XVFB_DISPLAY: one number to use instead
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
trap cleanup EXIT

# The prefix, once; then the demonstration workspace as the local profile unless one exists.
[ -f "$WINEPREFIX/.skyrill-ready" ] || echo "run: preparing the Wine prefix $WINEPREFIX (first run only)"
wine_prefix_once
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
profile_dir="$user_dir/AppData/Local/Halvorn/Skyrill/$edition"
if [ ! -f "$profile_dir/workspace.json" ]; then
  mkdir -p "$profile_dir"
  cp docs/demo/demo-workspace.json "$profile_dir/workspace.json"
  echo "run: the demonstration workspace is the local profile ($profile_dir/workspace.json)"
fi
logs="$user_dir/Temp/Halvorn-Skyrill-Diagnostics"

if [ $headless -eq 0 ]; then
  echo "run: starting Skyrill ($edition) on $DISPLAY; close its window to end"
  wine_run "$exe"
  exit 0
fi

count_logs() { { find "$logs" -maxdepth 1 -name "Skyrill-$edition-*.log" 2>/dev/null || true; } | wc -l; }
before=$(count_logs)
wine_run "$exe" >/dev/null 2>&1 &
program=$!
log=
for _ in $(seq 1200); do  # up to 120 s
  if [ -z "$log" ] && [ "$(count_logs)" -gt "$before" ]; then
    log=$(find "$logs" -maxdepth 1 -name "Skyrill-$edition-*.log" -printf '%T@ %p\n' |
          sort -n | tail -n 1 | cut -d' ' -f2-)
  fi
  [ -n "$log" ] && grep -q "Normal start ready" "$log" && break
  if ! kill -0 "$program" 2>/dev/null; then
    echo "run: Skyrill ended before it was ready${log:+; its log: $log}" >&2
    [ -n "$log" ] && cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
if [ -z "$log" ] || ! grep -q "Normal start ready" "$log"; then
  echo "run: Skyrill did not report \"Normal start ready\" within 120 s${log:+; its log: $log}" >&2
  exit 1
fi
sleep 1  # let the first paint finish
shot="$root/$build/screenshots/run-$edition.png"
window=$(xdotool search --onlyvisible --name "^Skyrill by Halvorn" 2>/dev/null | head -n 1 || true)
import -display "$DISPLAY" -window "${window:-root}" "$shot"
echo "run: Skyrill ($edition) started with the demonstration workspace on a virtual display"
echo "run: diagnostics log: $log"
echo "run: screenshot: $shot"
wine_run taskkill /im Skyrill.exe >/dev/null 2>&1 || true
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
exit 0
