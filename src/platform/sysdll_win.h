#pragma once
// System libraries by full path. Every Windows library other than kernel32 is loaded from the
// system directory (never from the search path, where a planted copy could be found first), once,
// and kept until the process ends. Functions are bound by name into typed pointers, so the compiler
// checks every call against the declaration in the Windows headers:
//
//   struct Bcrypt { decltype(&::BCryptHash) BCryptHash; };
//   static const Bcrypt& bcrypt() { static Bcrypt b = [] { Bcrypt b{}; Binder l(L"bcrypt.dll");
//     l.bind(b.BCryptHash, "BCryptHash"); return b; }(); return b; }
//
// A library that cannot be loaded or a function it does not export raises std::runtime_error with
// the system's own description; callers in a window procedure are contained by its guard.
#include <windows.h>

#include <bit>
#include <string>
#include <string_view>

namespace sky::platform {

// The full path of a system library: the system directory joined with `name`. Raises
// std::runtime_error("Cannot locate Windows system directory") when the directory cannot be read.
std::wstring sysdll(std::wstring_view name);

// A loaded system library. The module stays loaded for the life of the process: bound function
// pointers may be kept anywhere.
class Binder {
 public:
  // Loads `name` from the system directory (raises on failure).
  explicit Binder(std::wstring_view name);
  // Loads it when it is present; a missing library leaves the binder empty (optional libraries).
  static Binder optional(std::wstring_view name);

  bool loaded() const { return module_ != nullptr; }

  // Binds `slot` to the exported function `name`; raises when it is missing.
  template <class F>
  void bind(F*& slot, const char* name) const {
    slot = std::bit_cast<F*>(lookup(name, true));
  }
  // Binds it when exported, else leaves it null.
  template <class F>
  void bindOptional(F*& slot, const char* name) const {
    slot = std::bit_cast<F*>(lookup(name, false));
  }

 private:
  Binder() = default;
  FARPROC lookup(const char* name, bool required) const;
  HMODULE module_ = nullptr;
  std::wstring path_;
};

}  // namespace sky::platform
