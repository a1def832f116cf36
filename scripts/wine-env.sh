# shellcheck shell=bash
# Sourced by every script that starts Wine (wine-run.sh, run.sh, test.sh, bench.sh, the desktop benchmark,
# the installer's end-to-end runner): the one place that chooses Wine's loader, WINEARCH and how a prefix
# is made.
#
# Wine's loaders live in one folder: SKYRILL_WINE_DIR (default /usr/lib/wine), `wine` the 32-bit loader,
# `wine64` the 64-bit one; the script tests point it at stub loaders. A loader is always called by its
# full path ($wine_loader): a shell function named wine that called `wine` would call itself.
#
#   wine_machine        what this machine runs: sets wine_arch (win32 or win64, the Windows build whose
#                       programs run here), wine_fallback (empty, or why the 64-bit build stands in) and
#                       wine_failure (empty, or "Wine failed to start: " and why)
#   wine_use ARCH       win32 or win64: sets wine_loader, exports WINEARCH and WINELOADER
#   wine_prefix_once    makes $WINEPREFIX with Wine's own set-up the first time (a marker file says it is
#                       done; a half-made prefix is made again), under a lock so parallel callers make it
#                       once; a function wine_prefix_extra of the caller, when defined, runs once inside,
#                       after the set-up. Maps the UI font (wine-fonts.sh). Returns non-zero, saying why,
#                       when Wine does not start.
#   wine_run ARGS...    "$wine_loader" ARGS...

wine_dir=${SKYRILL_WINE_DIR:-/usr/lib/wine}
wine_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$wine_here/wine-fonts.sh"

# shellcheck disable=SC2034  # wine_arch, wine_fallback and wine_failure are read by the sourcing script
wine_machine() {
  local out rc=0
  wine_arch=win32 wine_fallback='' wine_failure=''
  if [ ! -x "$wine_dir/wine" ]; then
    wine_failure="Wine failed to start: its 32-bit loader $wine_dir/wine is missing (Debian package wine32:i386)"
    return 0
  fi
  out=$("$wine_dir/wine" --version 2>&1) || rc=$?
  [ $rc -eq 0 ] && return 0
  if [ $rc -eq 126 ]; then
    # The loader is there and executable, but the kernel refuses to execute it: 32-bit emulation is
    # off (dmesg: "32-bit emulation disabled"). The same programs built for 64-bit Windows stand in.
    wine_arch=win64
    wine_fallback="this kernel cannot run 32-bit programs (fell back to the 64-bit build)"
    return 0
  fi
  wine_failure="Wine failed to start: $wine_dir/wine --version exited $rc: $(printf '%s\n' "$out" | tail -n 1)"
}

wine_use() {
  case "$1" in
    win32) wine_loader=$wine_dir/wine ;;
    win64) wine_loader=$wine_dir/wine64 ;;
    *) echo "wine-env: unknown WINEARCH $1" >&2; return 2 ;;
  esac
  export WINEARCH=$1 WINELOADER=$wine_loader
}

wine_run() { "$wine_loader" "$@"; }

wine_prefix_once() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.skyrill-ready" ]; then
      rm -rf "$WINEPREFIX"
      local rc=0
      wine_run wineboot -i >/dev/null 2>&1 || rc=$?
      if [ $rc -ne 0 ]; then
        local why=''
        [ $rc -eq 126 ] && [ "$WINEARCH" = win32 ] && why='; this kernel cannot run 32-bit programs'
        echo "Wine failed to start: $wine_loader wineboot -i exited $rc$why" \
             "(WINEARCH=$WINEARCH, WINEPREFIX=$WINEPREFIX)" >&2
        exit 1
      fi
      # A crash prints a backtrace and exits instead of opening winedbg's dialog.
      wine_run reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 || true
      if declare -F wine_prefix_extra >/dev/null; then wine_prefix_extra; fi
      wineserver -w >/dev/null 2>&1 || true
      touch "$WINEPREFIX/.skyrill-ready"
    fi
    map_ui_font wine_run || true
  ) 9>"$WINEPREFIX.lock"
}
