#!/usr/bin/env bash
# Installs what the build and the tests need, with apt-get, and only what is missing.
# Safe to run again: when everything is present it does nothing and says so.
set -euo pipefail

native=(cmake ninja-build g++ zlib1g-dev libssl-dev libgtest-dev googletest libbenchmark-dev
        clang libclang-rt-14-dev time python3)
# The test command checks its own scripts with shellcheck.
native+=(shellcheck)
cross=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 libz-mingw-w64-dev
       g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix)
wine=(wine wine32:i386 wine64 xvfb xauth)
# The desktop end-to-end tests: a window manager, screenshots, and xprop to see the manager is up.
wine+=(openbox imagemagick x11-utils xdotool)
# The free font that stands in for "Segoe UI" in our Wine prefixes (scripts/wine-fonts.sh).
wine+=(fonts-liberation2)
# The shipped documents and the program icon: icon and artwork from SVG, the guide from HTML to PDF,
# checks of both. The guide's italics are DejaVu Sans Oblique, from fonts-dejavu-extra: without it the
# upright face is slanted instead and the PDF comes out different from a release built with it.
documents=(librsvg2-bin icoutils weasyprint poppler-utils tidy fonts-dejavu-core fonts-dejavu-extra)

missing=()
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${native[@]}" "${cross[@]}" "${wine[@]}" "${documents[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything needed is installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO=(sudo); else
    echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps: run this script as root (or install sudo) so it can install them with apt-get" >&2
    exit 1
  fi
else SUDO=(); fi

export DEBIAN_FRONTEND=noninteractive
need_update=1
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${SUDO[@]}" dpkg --add-architecture i386
  fi
fi
if [ $need_update -eq 1 ]; then "${SUDO[@]}" apt-get update -qq; fi
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "install-deps: done"
