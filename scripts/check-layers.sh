#!/usr/bin/env bash
# Checks the layering of the sources and what the Windows programs load:
#  - each folder of src/ includes only itself and the folders below it:
#      base < platform < workspace < logimport, scope < analysis, directory < app < query, shell, setup
#    (logimport and scope do not include each other; analysis may use scope; directory and analysis
#    do not include each other; query, shell and setup do not include each other);
#  - the portable core includes no Windows header (only the platform layer's *_win.cpp and *_win.h
#    files talk to Windows);
#  - every raw window message is sent in src/shell/call_win.cpp, by its typed wrappers;
#  - the Windows values of portable code come from platform/windows_values.h, each checked against the
#    Windows headers in windows_values_win.cpp (no hex number elsewhere in src/app and src/setup);
#  - every Windows program in the given build folder imports only Windows system libraries (the
#    others are linked statically; most system libraries are bound at run time);
#  - no shipped program (SkyrillQuery.exe, each edition's Skyrill.exe and SkyrillSetup.exe) carries a
#    test seam: the texts of the file-fault seam and of the desktop program's test hooks are found in
#    the test builds (the unit tests, <edition>/testhooks/Skyrill.exe) and in none of them;
#  - the shipped programs of the given build folder carry the resources they should (see below).
# Usage: check-layers.sh [windows-build-folder...]. Prints one line per fault and exits 1 when any.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
faults=0
fault() { printf 'layering: %s\n' "$*"; faults=$((faults + 1)); }

# The folders each folder may include (itself included).
declare -A allowed=(
  [base]="base"
  [platform]="base platform"
  [workspace]="base platform workspace"
  [logimport]="base platform workspace logimport"
  [scope]="base platform workspace scope"
  [analysis]="base platform workspace scope analysis"
  [directory]="base platform workspace directory"
  [app]="base platform workspace logimport scope analysis directory app"
  [query]="base platform workspace logimport scope analysis directory app query"
  [shell]="base platform workspace logimport scope analysis directory app shell"
  [setup]="base platform workspace logimport scope analysis directory app setup"
)
core="base platform workspace logimport scope analysis directory app"

# A header is a Windows header when the mingw-w64 headers have it and the native system does not.
windows_headers=/usr/share/mingw-w64/include
is_windows_header() {
  local name=${1,,}
  [ "$name" = windows.h ] && return 0
  [ -e "$windows_headers/$name" ] && [ ! -e "/usr/include/$name" ] && [ ! -e "/usr/include/x86_64-linux-gnu/$name" ]
}

for dir in src/*/; do
  folder=$(basename "$dir")
  if [ -z "${allowed[$folder]+x}" ]; then
    fault "src/$folder is not in the layer order (add it to scripts/check-layers.sh)"
    continue
  fi
  while IFS= read -r file; do
    while IFS= read -r target; do
      [ -n "$target" ] || continue
      case " ${allowed[$folder]} " in
        *" $target "*) ;;
        *) fault "$file includes $target/, a folder above or beside src/$folder" ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)\/.*/\1/p' "$file" | sort -u)
    case " $core " in *" $folder "*) ;; *) continue ;; esac
    case "$file" in *_win.cpp|*_win.h) [ "$folder" = platform ] && continue ;; esac
    while IFS= read -r header; do
      is_windows_header "$header" && fault "$file includes the Windows header <$header>"
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
  done < <(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) | sort)
done

# Every raw window message is sent through a typed wrapper of src/shell/call_win.cpp: elsewhere in
# src/ no SendMessage/PostMessage call, and no `send(` of a message constant (WM_, CB_, LVM_...).
message_wrappers=src/shell/call_win.cpp
raw_message='(\b(Send|Post)(Dlg[A-Za-z]*)?Message(Timeout)?[AW]?[[:space:]]*\(|\bsend[[:space:]]*\([^;]*\b(WM|CB|CBN|LB|LVM|HDM|EM|EN|BM|BN|STM|CCM|TB|SB|TVM|TCM|PBM|UDM)_[A-Z])'
while IFS=: read -r file line _; do
  [ "$file" = "$message_wrappers" ] || fault "$file:$line sends a raw window message (use a typed wrapper of $message_wrappers)"
done < <(grep -rnE "$raw_message" src --include='*.cpp' --include='*.h' --include='*.inc' | sort)

# The Windows values portable code needs are named once, in src/platform/windows_values.h, and each
# is checked against the Windows headers by a static_assert of windows_values_win.cpp. The portable
# files of src/app and src/setup write no hex number of their own (outside comments): the colours of
# the theme and the fields of the ZIP format are the only ones, in the files named here.
values=src/platform/windows_values.h
values_checks=src/platform/windows_values_win.cpp
if [ -f "$values" ] && [ -f "$values_checks" ]; then
  while IFS= read -r name; do
    grep -qE "static_assert\($name == [A-Z_0-9]+\);" "$values_checks" ||
      fault "$values: $name has no static_assert against the Windows headers in $values_checks"
  done < <(sed -n 's/^inline constexpr [a-z:_0-9]* \([A-Za-z0-9]*\) = .*/\1/p' "$values")
else
  fault "$values or $values_checks is missing"
fi
# A Windows build folder compiled the checks (an object of the core's).
for build in $(printf '%s\n' "$@" | sort -u); do
  [ -d "$build/CMakeFiles" ] || continue
  [ -n "$(find "$build/CMakeFiles" -name 'windows_values_win.cpp.obj' -print -quit)" ] ||
    fault "$build did not compile $values_checks"
done
hex_allowed=" src/app/theme.cpp src/app/theme.h src/setup/zip.cpp "
while IFS= read -r file; do
  case "$file" in *_win.cpp|*_win.h) continue ;; esac
  case "$hex_allowed" in *" $file "*) continue ;; esac
  while IFS=: read -r line _; do
    fault "$file:$line writes a hex number: name a Windows value in $values (checked in $values_checks)"
  done < <(sed 's://.*$::' "$file" | grep -nE '\b0[xX][0-9A-Fa-f]+')
done < <(find src/app src/setup -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# Windows system libraries a program may import (compared without case).
system_dlls=" kernel32 ntdll msvcrt ucrtbase user32 gdi32 advapi32 shell32 ole32 oleaut32 comctl32 comdlg32
  shlwapi dwmapi uxtheme bcrypt crypt32 version userenv winmm imm32 ws2_32 secur32 psapi rpcrt4 "
# The same build folder may be named twice (win32 and the folder whose tests ran).
for build in $(printf '%s\n' "$@" | sort -u); do
  [ -d "$build" ] || continue
  programs=$(find "$build" -maxdepth 3 -name '*.exe' -not -path '*/wineprefix/*' -not -path '*/winehome/*' \
             -not -path '*/CMakeFiles/*' \
             -not -path '*/payload-check/*' | sort)  # payload-check: stand-in files of the payload test
  [ -n "$programs" ] || fault "no Windows program found in $build"
  for exe in $programs; do
    # The 32-bit tools read 32-bit programs, the 64-bit tools 64-bit ones.
    imports=$(i686-w64-mingw32-objdump -p "$exe" 2>/dev/null || x86_64-w64-mingw32-objdump -p "$exe" 2>/dev/null) ||
      { fault "the imports of $exe cannot be read (mingw-w64 objdump)"; continue; }
    while IFS= read -r dll; do
      name=${dll,,}
      name=${name%.dll}
      case "$name" in api-ms-win-*) continue ;; esac
      case "$system_dlls" in *" $name "*) ;; *) fault "${exe#"$build"/} imports $dll, not a Windows system library" ;; esac
    done < <(printf '%s\n' "$imports" | sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*\(.*\)$/\1/p')
  done
done

# Texts only the test seams have: the environment variables and the failure of the test hooks
# (shell/program/test_hooks_win.h) and operation names only the file-fault seam writes (platform/fault.cpp).
# The Windows builds carry no debug information, where two of these would be function names too.
hook_texts=(SKYRILL_TEST_THROW SKYRILL_TEST_HIGH_CONTRAST "Injected test failure")
fault_texts=(pathInfo removeTree)
# The given texts that the program holds as whole strings, in 8-bit or UTF-16 form.
texts_in() {
  local exe=$1
  shift
  { strings -a -n 4 "$exe"; strings -a -n 4 -e l "$exe"; } | grep -Fx -f <(printf '%s\n' "$@") | sort -u
}
for build in $(printf '%s\n' "$@" | sort -u); do
  [ -d "$build" ] || continue
  # The search itself is checked where the seams must be.
  for exe in "$build"/*/testhooks/Skyrill.exe; do
    [ -f "$exe" ] || continue
    found=$(texts_in "$exe" "${hook_texts[@]}" | wc -l)
    [ "$found" -eq ${#hook_texts[@]} ] || fault "${exe#"$build"/} lacks its test hooks' texts (the search for them is broken)"
  done
  unit=$build/tests/skyrill_unit.exe
  if [ -f "$unit" ] && [ "$(texts_in "$unit" "${fault_texts[@]}" | wc -l)" -ne ${#fault_texts[@]} ]; then
    fault "tests/skyrill_unit.exe lacks the file-fault seam's texts (the search for them is broken)"
  fi
  for exe in "$build"/SkyrillQuery.exe "$build"/*/Skyrill.exe "$build"/*/SkyrillSetup.exe; do
    [ -f "$exe" ] || continue
    while IFS= read -r text; do
      [ -n "$text" ] && fault "${exe#"$build"/} carries a test seam (it holds \"$text\")"
    done < <(texts_in "$exe" "${hook_texts[@]}" "${fault_texts[@]}")
  done
done

# The resources of what ships: SkyrillSetup.exe (and so its removal copy) carries an application
# manifest (type 24) that runs it as the invoking user, and a version resource (type 16) of the
# project's version naming its edition; SkyrillQuery.exe a version resource; Skyrill.exe nothing but
# its icon group 1 (type 14) with the icon images (type 3).
version=$(sed -n 's/^project(Skyrill VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fault "CMakeLists.txt sets no project VERSION"
resource_types() { wrestool -l "$1" 2>/dev/null | sed -n 's/^--type=\([0-9]*\) .*/\1/p' | sort -nu | tr '\n' ' '; }
# The version resource of a program as "Key=Value" lines: the fixed file version and the strings.
version_values() {
  wrestool -x --raw -t 16 "$1" 2>/dev/null | python3 -c '
import struct, sys
data = sys.stdin.buffer.read()
at = data.find(b"\xbd\x04\xef\xfe")
if at >= 0:
    ms, ls = struct.unpack_from("<II", data, at + 8)
    print(f"FixedFileVersion={ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}")
parts = data.decode("utf-16-le", "replace").split("\0")
for i, part in enumerate(parts):
    for key in ("CompanyName", "FileDescription", "FileVersion", "ProductName", "ProductVersion"):
        if part.endswith(key):
            print(key + "=" + next((v for v in parts[i + 1:] if v), ""))'
}
check_version() {  # check_version EXE DESCRIPTION-PATTERN
  local values
  values=$(version_values "$1")
  [ -n "$values" ] || { fault "$1 has no version resource"; return; }
  for want in "FixedFileVersion=$version.0" "CompanyName=Halvorn" "ProductName=Skyrill" \
              "FileVersion=$version" "ProductVersion=$version"; do
    grep -qxF "$want" <<<"$values" || fault "$1: its version resource lacks $want"
  done
  grep -qx "FileDescription=$2" <<<"$values" || fault "$1: its version resource's description is not \"$2\""
}
command -v wrestool >/dev/null || fault "wrestool (Debian package icoutils) is missing: the resources cannot be checked"
for build in $(printf '%s\n' "$@" | sort -u); do
  if [ ! -d "$build" ] || ! command -v wrestool >/dev/null; then continue; fi
  for edition in standard:Standard x1zd:X1ZD; do
    folder=$build/${edition%%:*}
    name=${edition#*:}
    setup=$folder/SkyrillSetup.exe
    if [ -f "$setup" ]; then
      manifest=$(wrestool -x --raw -t 24 -n 1 "$setup" 2>/dev/null)
      grep -q '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' <<<"$manifest" ||
        fault "$setup has no manifest 1 that runs it as the invoking user (resource types: $(resource_types "$setup"))"
      check_version "$setup" "Skyrill $name installer and remover"
    fi
    if [ -f "$folder/Skyrill.exe" ]; then
      types=$(resource_types "$folder/Skyrill.exe")
      groups=$(wrestool -l -t 14 "$folder/Skyrill.exe" 2>/dev/null | sed -n 's/^--type=14 --name=\([^ ]*\) .*/\1/p' | tr '\n' ' ')
      if [ "$types" != "3 14 " ] || [ "$groups" != "1 " ]; then
        fault "$folder/Skyrill.exe carries resources besides its icon group 1 (types: $types; icon groups: $groups)"
      fi
    fi
  done
  [ -f "$build/SkyrillQuery.exe" ] && check_version "$build/SkyrillQuery.exe" "Skyrill console companion (Standard and X1ZD editions)"
done

if [ $faults -gt 0 ]; then
  echo "layering: $faults fault(s)"
  exit 1
fi
echo "layering: ok"
