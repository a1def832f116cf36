#!/usr/bin/env bash
# Runs the installer's e2e driver under Wine on a virtual X display, in a Wine prefix of its own
# (so that no other test's programs hold the editions' locks meanwhile).
#   run_setup_e2e.sh DRIVER.exe REPORT.xml STANDARD_SETUP.exe X1ZD_SETUP.exe WORK_DIR PREFIX [gtest args...]
# Displays :53 to :56 are tried in turn. WINEARCH=win64 (the 64-bit build) uses Wine's 64-bit loader
# (scripts/wine-env.sh chooses it).
# Exit status: the driver's.
set -u
driver=$1 report=$2 standard=$3 x1zd=$4 work=$5 prefix=$6
shift 6
. "$(dirname "$0")/../../../scripts/wine-env.sh"
wine_use "${WINEARCH:-win32}" || exit 2
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPREFIX=$prefix HOME=$prefix-home
mkdir -p "$HOME" "$work"

xvfb_pid=
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  wineserver -k >/dev/null 2>&1
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  true
}
trap cleanup EXIT
for n in 53 54 55 56; do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=":$n"; break; fi
  xvfb_pid=
done
if [ -z "${DISPLAY:-}" ] || [ -z "$xvfb_pid" ]; then
  echo "setup e2e: no free display among :53 to :56" >&2
  exit 1
fi

# Wine's virtual desktop: windows close at once instead of waiting for a window manager.
wine_prefix_extra() {
  wine_run reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
  wine_run reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1280x1024 /f >/dev/null 2>&1
}
wine_prefix_once || exit 1

winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }
SKYRILL_SETUP_STANDARD=$(winpath "$standard") SKYRILL_SETUP_X1ZD=$(winpath "$x1zd") SKYRILL_SETUP_WORK=$(winpath "$work")
export SKYRILL_SETUP_STANDARD SKYRILL_SETUP_X1ZD SKYRILL_SETUP_WORK
log=$work/driver.log
wine_run "$driver" --gtest_output="xml:$(winpath "$report")" "$@" >"$log" 2>&1
rc=$?
cat "$log"
exit $rc
