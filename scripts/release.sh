#!/usr/bin/env bash
# Makes a release from the committed sources: builds the 32-bit Windows programs in a fresh copy of the
# tree and puts into dist/skyrill-<version>/
#   SkyrillSetup-<version>-Standard.exe    the installer of the standard edition
#   SkyrillSetup-<version>-X1ZD.exe        the installer of the X1ZD edition
#   Skyrill_Operating_Guide-<version>.pdf  the operating guide
#   BUILDINFO.txt                          the commit and the Debian packages of the tools that built it
#   SHA256SUMS                             the SHA-256 of each file above (sha256sum -c SHA256SUMS)
# and prints the sums. The version is the CMake project version of the tree built.
#
# Usage: scripts/release.sh [--verify] [--dirty]
#   --verify  builds the same sources a second time in another folder and compares every shipped file
#             (each installer, payload and program and document in it) and every release file byte for
#             byte, naming any that differ; exits 1 when one does.
#   --dirty   builds the working tree as it is (changes and untracked files included) instead of
#             refusing it; the folder is then dist/skyrill-<version>-dirty/.
# JOBS=n limits the parallel build jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
verify=0
dirty=0
for arg in "$@"; do
  case $arg in
    --verify) verify=1 ;;
    --dirty) dirty=1 ;;
    -h|--help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "release: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done

say() { printf '\n== %s\n' "$*"; }

git rev-parse --is-inside-work-tree >/dev/null 2>&1 || { echo "release: $root is not a git working tree" >&2; exit 1; }
commit=$(git rev-parse HEAD)
changes=$(git status --porcelain --untracked-files=normal)
if [ -n "$changes" ] && [ $dirty -eq 0 ]; then
  {
    echo "release: the working tree has changes that are not committed:"
    printf '%s\n' "$changes" | head -n 20
    echo "A release is built from a commit, so that anyone can rebuild it from the published source."
    echo "Commit (or stash) them first, or give --dirty to build the tree as it is for a trial."
  } >&2
  exit 1
fi

./scripts/install-deps.sh

# export_tree DEST: a fresh copy of the sources to build: the commit, or with --dirty the files of the
# working tree that git does not ignore.
export_tree() {
  local dest=$1
  rm -rf "$dest"
  mkdir -p "$dest"
  if [ $dirty -eq 0 ]; then
    git archive --format=tar "$commit" | tar -x -C "$dest"
  else
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' file; do
        if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
      done |
      tar --null -T - -cf - | tar -x -C "$dest"
  fi
}

# build_tree SOURCE: configures and builds the shipped targets of the win32 preset in SOURCE/build/win32.
build_tree() {
  local source=$1
  (
    cd "$source"
    cmake --preset win32 -DSKYRILL_TESTS=OFF >/dev/null
    cmake --build --preset win32 -j "$jobs" --target SkyrillSetup_standard SkyrillSetup_x1zd
  )
}

# assemble BUILD DEST LABEL: the release folder DEST from the build folder BUILD.
assemble() {
  local build=$1 dest=$2 label=$3
  rm -rf "$dest"
  mkdir -p "$dest"
  cp "$build/standard/SkyrillSetup.exe" "$dest/SkyrillSetup-$version-Standard.exe"
  cp "$build/x1zd/SkyrillSetup.exe" "$dest/SkyrillSetup-$version-X1ZD.exe"
  cp "$build/documents/Skyrill_Operating_Guide.pdf" "$dest/Skyrill_Operating_Guide-$version.pdf"
  {
    echo "Skyrill $label"
    if [ $dirty -eq 0 ]; then echo "commit $commit"; else echo "commit $commit with changes not committed"; fi
    echo "Built with the win32 preset on Debian $(cat /etc/debian_version 2>/dev/null || echo unknown), from these packages:"
    dpkg-query -W -f '${Package} ${Version}\n' cmake ninja-build python3 \
      g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev \
      weasyprint python3-fonttools python3-pydyf librsvg2-bin icoutils fonts-dejavu-core fonts-dejavu-extra \
      2>/dev/null | sort
    # The payload is deflated by the python3 found first on PATH, with the zlib it was built with.
    python3 -c 'import sys, zlib; print(f"python3 used {sys.version.split()[0]}, zlib {zlib.ZLIB_RUNTIME_VERSION}")'
  } >"$dest/BUILDINFO.txt"
  (
    cd "$dest"
    sha256sum "SkyrillSetup-$version-Standard.exe" "SkyrillSetup-$version-X1ZD.exe" \
      "Skyrill_Operating_Guide-$version.pdf" BUILDINFO.txt >SHA256SUMS
  )
}

work=$root/build/release
first=$work/first/skyrill
say "build 1 of commit $commit in $first"
export_tree "$first"
build_tree "$first"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$first/build/win32/CMakeCache.txt")
[ -n "$version" ] || { echo "release: no project version in $first/build/win32/CMakeCache.txt" >&2; exit 1; }
label=$version
[ $dirty -eq 0 ] || label=$version-dirty
dist=$root/dist/skyrill-$label
assemble "$first/build/win32" "$dist" "$label"

say "release $label in $dist"
ls -l "$dist"
echo
cat "$dist/SHA256SUMS"

[ $verify -eq 1 ] || exit 0

# The second build lies at another depth under a name of another length, so that any folder path
# that reached the programs would show.
second=$work/second-build/verify/skyrill-$label-copy
say "build 2 of commit $commit in $second"
export_tree "$second"
build_tree "$second"
assemble "$second/build/win32" "$work/second-dist" "$label"

say "comparing the two builds"
status=0
python3 packaging/shipped.py compare "$first/build/win32" "$second/build/win32" || status=1
for file in "$dist"/*; do
  name=${file##*/}
  if cmp -s "$file" "$work/second-dist/$name"; then
    echo "release file $name: same"
  else
    echo "release file $name: DIFFERS"
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "release: verified, two builds of $commit in two folders give the same bytes"
else
  echo "release: NOT reproducible, the files named DIFFERS above differ between the two builds" >&2
fi
exit $status
