// Standard streams and process figures on Windows. A console window takes UTF-16 characters
// (WriteConsoleW), whatever its code page; files and pipes take the UTF-8 bytes unchanged.
#include <windows.h>
#include <psapi.h>

#include <string>

#include "base/utf16.h"
#include "platform/console.h"
#include "platform/system_error.h"

namespace sky::platform {

namespace {

bool isConsole(HANDLE h) {
  DWORD mode = 0;
  return GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &mode);
}

}  // namespace

Error writeStream(Stream stream, std::string_view utf8) {
  HANDLE h = GetStdHandle(stream == Stream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  const char* name = stream == Stream::out ? "standard output" : "standard error";
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return {};  // no stream to write to: nothing is lost
  if (isConsole(h)) {
    std::u16string wide = toUtf16(utf8);
    const char16_t* p = wide.data();
    size_t left = wide.size();
    while (left > 0) {
      DWORD chunk = static_cast<DWORD>(left < 16384 ? left : 16384), done = 0;
      if (!WriteConsoleW(h, p, chunk, &done, nullptr) || done == 0) {
        return osError("write", name, GetLastError());
      }
      p += done;
      left -= done;
    }
    return {};
  }
  while (!utf8.empty()) {
    DWORD chunk = static_cast<DWORD>(utf8.size() < (1u << 30) ? utf8.size() : (1u << 30)), done = 0;
    if (!WriteFile(h, utf8.data(), chunk, &done, nullptr)) return osError("write", name, GetLastError());
    utf8.remove_prefix(done);
  }
  return {};
}

int64_t peakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // K32GetProcessMemoryInfo lives in kernel32 itself (Windows 7 on), so no library is loaded.
  if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<int64_t>(counters.PeakWorkingSetSize);
}

}  // namespace sky::platform
