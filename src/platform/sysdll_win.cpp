/*
 * Builds full paths into the system directory and loads libraries only from there. Binder's
 * constructor raises at once when the load fails. optional instead leaves module_ null and
 * required_ false, so lookup then returns null rather than raising. Every error text names the
 * path and carries the system's own sentence.
 */
#include "platform/sysdll_win.h"

#include <stdexcept>

#include "platform/system_error.h"
#include "platform/wide_text_win.h"

namespace sky::platform {

std::wstring sysdll(std::wstring_view name) {
  std::wstring dir(32768, L'\0');
  UINT n = ::GetSystemDirectoryW(dir.data(), static_cast<UINT>(dir.size()));
  // Zero is a failure. A result at least the buffer's size means the directory did not fit.
  if (n == 0 || n >= dir.size()) throw std::runtime_error("Cannot locate Windows system directory");
  dir.resize(n);
  // The directory normally has no trailing backslash, but one is never doubled.
  if (dir.back() != L'\\') dir += L'\\';
  dir += name;
  return dir;
}

Binder::Binder(std::wstring_view name) : path_(sysdll(name)) {
  module_ = ::LoadLibraryExW(path_.c_str(), nullptr, 0);
  if (!module_) {
    DWORD code = ::GetLastError();
    throw std::runtime_error("load " + narrow(path_) + ": " + systemText(code));
  }
}

Binder Binder::optional(std::wstring_view name) {
  Binder b;
  b.required_ = false;
  b.path_ = sysdll(name);
  b.module_ = ::LoadLibraryExW(b.path_.c_str(), nullptr, 0);
  return b;
}

FARPROC Binder::lookup(const char* name, bool required) const {
  FARPROC f = module_ ? ::GetProcAddress(module_, name) : nullptr;
  if (!f && required) {
    // Without a module, GetProcAddress was never called and left no error, so the library is
    // reported as not found.
    DWORD code = module_ ? ::GetLastError() : ERROR_MOD_NOT_FOUND;
    throw std::runtime_error("bind " + std::string(name) + " in " + narrow(path_) + ": " + systemText(code));
  }
  return f;
}

}  // namespace sky::platform
