#!/usr/bin/env bash
# Stands in for a program the scripts call (Wine's loaders, wineserver, cmake, ctest, dpkg-query...),
# linked under that program's name (tests/scripts/scripts_test.py). Every call appends one line to
# $STUB_LOG, fields separated by 0x1f: the name and path it was called by, the folder it ran in, the Wine
# variables of its environment, then its arguments.
#
# STUB_MACHINE says what kind of machine is pretended:
#   runs32    the 32-bit loader runs
#   no32      the kernel refuses to execute the 32-bit loader (exit 126, as bash reports it)
#   broken    the 32-bit loader answers --version, but Wine does not start (wineboot exits 1)
# A Windows program run by a loader exits with $STUB_EXE_EXIT (default 0).
name=${0##*/}
line=
for field in "$name" "$0" "$PWD" "${WINEARCH-}" "${WINELOADER-}" "${WINEPREFIX-}" "${HOME-}" "$@"; do
  line+=$field$'\x1f'
done
printf '%s\n' "$line" >>"$STUB_LOG"  # one write: parallel callers do not interleave

machine=${STUB_MACHINE:-runs32}
case "$name" in
  wine|wine64)
    if [ "$name" = wine ] && [ "$machine" = no32 ]; then
      echo "$0: cannot execute binary file: Exec format error" >&2
      exit 126
    fi
    case "${1:-}" in
      --version) echo "wine-8.0 (stub)" ;;
      wineboot)
        [ "$name" = wine ] && [ "$machine" = broken ] && exit 1
        mkdir -p "$WINEPREFIX/dosdevices" "$WINEPREFIX/drive_c/users/stub/Temp" "$WINEPREFIX/drive_c/users/Public" ;;
      *.exe|*.EXE) exit "${STUB_EXE_EXIT:-0}" ;;
    esac
    exit 0 ;;
  dpkg-query) printf 'install ok installed' ;;  # every package is installed
  sudo|apt-get) exit 1 ;;                       # nothing may be installed from a test
esac
exit 0
