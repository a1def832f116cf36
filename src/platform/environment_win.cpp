/*
 * Reads environment variables and the program's folder through the wide Win32 calls, with names
 * converted to UTF-16 and results converted back to UTF-8.
 */
#include <windows.h>

#include <string>

#include "platform/environment.h"
#include "platform/system_error.h"
#include "platform/wide_text_win.h"

namespace sky::platform {

std::string environmentVariable(std::string_view name) {
  std::wstring n = wide(name);
  // Asked with no buffer, the call returns the size needed with its terminating NUL; 0 stands for
  // unset or failed.
  DWORD size = ::GetEnvironmentVariableW(n.c_str(), nullptr, 0);
  if (size == 0) return "";
  std::wstring value(size, L'\0');
  DWORD got = ::GetEnvironmentVariableW(n.c_str(), value.data(), size);
  // The value can change between the two calls; one that no longer fits gives the empty text.
  if (got == 0 || got >= size) return "";
  return narrow({value.data(), got});
}

Result<std::string> programFolder() {
  Result<std::string> r;
  std::wstring buffer(32768, L'\0');
  DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  // GetModuleFileNameW cuts a path that does not fit and returns the full buffer size, so a full
  // buffer counts as too small.
  if (n == 0 || n >= buffer.size()) {
    r.error = osError("locate", "program", n == 0 ? ::GetLastError() : ERROR_INSUFFICIENT_BUFFER);
    return r;
  }
  buffer.resize(n);
  size_t slash = buffer.find_last_of(L"\\/");
  r.value = narrow({buffer.data(), slash == std::wstring::npos ? 0 : slash});
  return r;
}

}  // namespace sky::platform
