#!/usr/bin/env bash
# Runs a Windows program of ours under Wine, in the project's own prefix.
#   wine-run.sh PROGRAM.exe [ARGS...]   run it (exit code passed through)
#   wine-run.sh --start | --stop        warm up / stop the Wine server (ctest fixture); --start fails,
#                                       saying why, when Wine does not start
# WINEPREFIX defaults to the prefix of the build tree that holds PROGRAM.exe (<build>/wineprefix, the one
# its tests use; the loader follows that build: 32- or 64-bit), else to <cwd>/wineprefix; it is created
# on first use. A virtual X server is started
# only when SKYRILL_NEED_DISPLAY=1 and no DISPLAY exists, and it is stopped (by its process id) at exit.
# WINEARCH=win64 runs the 64-bit build's programs with Wine's 64-bit loader (machines whose kernel cannot
# run 32-bit programs); the default is the 32-bit loader. The loader is chosen by scripts/wine-env.sh.
# SKYRILL_DLLOVERRIDES adds Wine library overrides of a test's own (Wine takes them from the environment
# the first program was started with: one set in a started program's environment block is not honoured).
set -u
if [ -z "${WINEPREFIX:-}" ] && [ -f "${1:-}" ]; then
  tree=$(cd "$(dirname "$1")" && pwd)
  while [ "$tree" != / ] && [ ! -f "$tree/CMakeCache.txt" ]; do tree=$(dirname "$tree"); done
  if [ -f "$tree/CMakeCache.txt" ]; then
    export WINEPREFIX=$tree/wineprefix HOME=$tree/winehome
    grep -q 'x86_64-w64-mingw32' "$tree/CMakeCache.txt" && export WINEARCH=${WINEARCH:-win64}
  fi
fi
. "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_use "${WINEARCH:-win32}" || exit 2
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="${SKYRILL_DLLOVERRIDES:+$SKYRILL_DLLOVERRIDES;}winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPREFIX=${WINEPREFIX:-$PWD/wineprefix}

# Drives of other types for the local-path tests of the desktop program, registered while the server is
# down (a running server ignores the change): N: network, O: optical, R: removable, each a folder beside
# the prefix, and C:\skyrill-links\network, a Unix link on drive C: that leads into the network drive.
prepare_drives() {
  local drives letter type
  drives="$(dirname "$WINEPREFIX")/e2e-drives"
  for letter in n:network o:cdrom r:floppy; do
    type=${letter#*:}
    letter=${letter%%:*}
    mkdir -p "$drives/$type"
    ln -sfn "$drives/$type" "$WINEPREFIX/dosdevices/$letter:"
    wine_run reg add 'HKLM\Software\Wine\Drives' /v "$letter:" /d "$type" /f >/dev/null 2>&1
  done
  mkdir -p "$WINEPREFIX/drive_c/skyrill-links"
  ln -sfn "$drives/network" "$WINEPREFIX/drive_c/skyrill-links/network"
}

xvfb_pid=
start_display() {
  [ "${SKYRILL_NEED_DISPLAY:-0}" = 1 ] || return 0
  [ -n "${DISPLAY:-}" ] && return 0
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
    return 0
  done
}
# shellcheck disable=SC2317  # run by the EXIT trap
stop_display() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; true; }

case "${1:-}" in
  --start)
    wine_prefix_once || exit 1
    prepare_drives
    wineserver -k >/dev/null 2>&1
    wineserver -p >/dev/null 2>&1
    rc=0
    wine_run wineboot >/dev/null 2>&1 || rc=$?
    if [ $rc -ne 0 ]; then
      echo "Wine failed to start: $wine_loader wineboot exited $rc (WINEARCH=$WINEARCH, WINEPREFIX=$WINEPREFIX)" >&2
      exit 1
    fi
    exit 0 ;;
  --stop)
    wineserver -k >/dev/null 2>&1
    exit 0 ;;
  "")
    echo "usage: wine-run.sh PROGRAM.exe [ARGS...] | --start | --stop" >&2
    exit 2 ;;
esac

wine_prefix_once || exit 1
start_display
trap stop_display EXIT
wine_run "$@"
rc=$?
exit $rc
