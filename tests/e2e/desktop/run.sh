#!/usr/bin/env bash
# Runs the desktop end-to-end cases: a virtual X server on a free display, the openbox window manager
# (without one every window close costs Wine about two seconds), a screenshot helper, and the driver
# skyrill_desktop_e2e.exe under Wine in the build's prefix. Everything it started is stopped by process id.
#   run.sh --runner wine-run.sh --driver EXE --results XML --work DIR --screenshots DIR [GTEST ARGS...]
# The programs under test come from the environment as Unix paths (SKYRILL_EXE_STANDARD, ..._X1ZD,
# ..._STANDARD_HOOKS, ..._X1ZD_HOOKS, SKYRILL_QUERY_EXE, SKYRILL_DEMO, SKYRILL_E2E_FIXTURE,
# SKYRILL_E2E_RECORDER, SKYRILL_SETUP_STANDARD, SKYRILL_SETUP_X1ZD) and are handed
# to the driver as Windows paths. DISPLAY_RANGE (default "140 199") limits the display numbers tried.
set -u
runner='' driver='' results='' work='' shots=''
while [ $# -gt 0 ]; do
  case "$1" in
    --runner) runner=$2; shift 2 ;;
    --driver) driver=$2; shift 2 ;;
    --results) results=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --screenshots) shots=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ -z "$runner" ] || [ -z "$driver" ] || [ -z "$results" ] || [ -z "$work" ] || [ -z "$shots" ]; then
  echo "usage: run.sh --runner R --driver EXE --results XML --work DIR --screenshots DIR [ARGS]" >&2
  exit 2
fi

winpath() { local p; p=$(realpath -m "$1"); printf 'Z:%s' "${p//\//\\}"; }

rm -rf "$work"
mkdir -p "$work/requests" "$shots" "$(dirname "$results")"
rm -f "$results"

pids=()
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  local i
  for (( i=${#pids[@]}-1; i>=0; i-- )); do kill "${pids[$i]}" 2>/dev/null; done
  for (( i=${#pids[@]}-1; i>=0; i-- )); do wait "${pids[$i]}" 2>/dev/null; done
}
trap cleanup EXIT

# A free display: the first number without a lock file whose server comes up.
read -r first last <<<"${DISPLAY_RANGE:-140 199}"
display=
for n in $(seq "$first" "$last"); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$xpid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
    pids+=("$xpid"); display=":$n"; break
  fi
  wait "$xpid" 2>/dev/null
done
[ -n "$display" ] || { echo "run.sh: no free X display" >&2; exit 1; }
export DISPLAY=$display

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done

# The screenshot helper: "<name>.req" (key=value lines, tests/e2e/desktop/screenshot.cpp) asks for a window
# as <name>.png. The window is read from its own X window, so the window manager's frame is left out (or,
# failing that, cropped from the screen), and a caption bar in the program's colours with its title is
# drawn above it.
shot() {  # shot REQUEST PNG
  local req=$1 png=$2 xid='' crop='' caption='' title='' key value part=$2.part.png
  while IFS='=' read -r key value; do
    case "$key" in
      xid) xid=$value ;; crop) crop=$value ;; caption) caption=$value ;; title) title=$value ;;
    esac
  done <"$req"
  { [ -n "$xid" ] && import -window "$xid" "$part" >/dev/null 2>&1; } \
    || import -window root -crop "$crop" +repage "$part" >/dev/null 2>&1 || return 1
  if [ -z "$caption" ]; then mv "$part" "$png"; return; fi
  local height background text size buttons width glyphs
  read -r height background text size buttons <<<"$caption"
  width=$(identify -format %w "$part")
  glyphs="×"  # close; a sizable window also has minimise and maximise
  [ "$buttons" = sizable ] && glyphs="–     □     ×"
  # -annotate reads % as an escape, and the system's policy forbids reading the text from a file.
  convert -size "${width}x${height}" "xc:$background" -fill "$text" -font Liberation-Sans -pointsize "$size" \
      -gravity West -annotate "+$((height / 3))+0" "${title//%/%%}" \
      -font DejaVu-Sans -gravity East -annotate "+$((height / 2))+0" "$glyphs" \
      "$part" -append "$png" >/dev/null 2>&1
  rm -f "$part"
  [ -f "$png" ]
}
(
  while :; do
    for req in "$work"/requests/*.req; do
      [ -e "$req" ] || continue
      name=$(basename "$req" .req)
      shot "$req" "$shots/$name.png" || import -window root "$shots/$name.png" >/dev/null 2>&1
      rm -f "$req"
    done
    sleep 0.05
  done
) &
pids+=($!)

for v in SKYRILL_EXE_STANDARD SKYRILL_EXE_X1ZD SKYRILL_EXE_STANDARD_HOOKS SKYRILL_EXE_X1ZD_HOOKS \
         SKYRILL_QUERY_EXE SKYRILL_DEMO SKYRILL_E2E_FIXTURE SKYRILL_E2E_RECORDER SKYRILL_E2E_SNAPSHOT \
         SKYRILL_SETUP_STANDARD SKYRILL_SETUP_X1ZD; do
  [ -n "${!v:-}" ] && export "$v=$(winpath "${!v}")"
done
SKYRILL_E2E_WORK=$(winpath "$work")
SKYRILL_SHOT_REQUESTS=$(winpath "$work/requests")
SKYRILL_SCREENSHOTS=$(winpath "$shots")
export SKYRILL_E2E_WORK SKYRILL_SHOT_REQUESTS SKYRILL_SCREENSHOTS

# The cases whose screenshots the guide shows run in C:\Users\<name> (case_folder.h), spelt as Windows
# spells it. Wine's own profile folder is C:\users; the program names a file by the folder's name on
# disk, so the harness makes a folder of that exact spelling.
[ -n "${WINEPREFIX:-}" ] && mkdir -p "$WINEPREFIX/drive_c/Users"

# A case that changed the screen's DPI and was cut short must not leave it for the next run.
"$runner" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1

"$runner" "$driver" "--gtest_output=xml:$(winpath "$results")" "$@"
rc=$?
[ -f "$results" ] || { echo "run.sh: the driver wrote no report" >&2; rc=1; }
exit $rc
