#!/usr/bin/env bash
# The README's run command. Until the desktop program exists, it shows the program's main job on the
# demonstration workspace (docs/demo) through SkyrillQuery: the worldwide directory of DX targets and
# "Find New Initials" of the demo station on one band. It installs what is missing, then uses the
# 32-bit Windows build under Wine when that build exists (it is brought up to date first), else builds
# and runs the native program.
#   run.sh [BAND]     (default 144)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
band=${1:-144}
demo=docs/demo/demo-workspace.json
station=Q9DEMO
now=2025-06-01T00:00:00Z  # the demo's present: its logs end in May 2025

./scripts/install-deps.sh >/dev/null

if [ -f build/win32/build.ninja ]; then
  cmake --build --preset win32 --target SkyrillQuery >/dev/null
  how="the 32-bit Windows build under Wine"
  query() {
    WINEPREFIX="$root/build/win32/wineprefix" HOME="$root/build/win32/winehome" \
      scripts/wine-run.sh build/win32/SkyrillQuery.exe "$@"
  }
else
  cmake --preset native-release >/dev/null
  cmake --build --preset native-release --target SkyrillQuery >/dev/null
  how="the native build"
  query() { build/native-release/SkyrillQuery "$@"; }
fi

echo "Skyrill demonstration: station $station, $demo, as of $now"
echo "SkyrillQuery: $how"
echo
echo "== Worldwide directory / DX targets, $band MHz"
query table "$demo" --view "Worldwide directory / DX targets" --station "$station" --band "$band" --now "$now"
echo
echo "== Find New Initials, $band MHz: stations known on EME there that $station has not worked by EME"
query table "$demo" --view "Find New Initials" --station "$station" --band "$band" --now "$now"
echo
echo "== The same during the saved operating event \"Spring EME Contest\""
query table "$demo" --view "Find New Initials" --station "$station" --band "$band" --now "$now" \
  --event "Spring EME Contest"
