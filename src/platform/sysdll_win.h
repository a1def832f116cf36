#pragma once
// System libraries by full path. Every Windows library other than kernel32 is loaded from the
// system directory (never from the search path, where a planted copy could be found first), once,
// and kept until the process ends. Functions are bound by name into typed pointers, so the compiler
// checks every call against the declaration in the Windows headers. Each program lists the functions
// it calls, one X-macro list per library, and binds each list once, on first use:
//
//   #define SKY_BCRYPT(X) X(BCryptOpenAlgorithmProvider) X(BCryptHash)
//   SKY_SYSTEM_FUNCTIONS(Bcrypt, SKY_BCRYPT)  // struct Bcrypt { decltype(&::BCryptHash) BCryptHash; ... };
//   const Bcrypt& bcrypt() {
//     static const Bcrypt b = Bcrypt::bindFrom(Binder(L"bcrypt.dll"));
//     return b;
//   }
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
  // Loads it when it is present, for a library the program can do without: a missing library leaves
  // the binder empty, and a function it does not export is left null.
  static Binder optional(std::wstring_view name);

  bool loaded() const { return module_ != nullptr; }

  // Binds `slot` to the exported function `name`; raises when it is missing (null for an optional
  // library).
  template <class F>
  void bind(F*& slot, const char* name) const {
    slot = std::bit_cast<F*>(lookup(name, required_));
  }

 private:
  Binder() = default;
  FARPROC lookup(const char* name, bool required) const;
  HMODULE module_ = nullptr;
  std::wstring path_;
  bool required_ = true;
};

}  // namespace sky::platform

// The struct `Name` with one typed pointer, null until bound, per function of the X-macro `LIST`, and
// `Name::bindFrom(binder)`, which binds them all from a loaded library.
#define SKY_SYSTEM_FUNCTION(f) decltype(&::f) f = nullptr;
#define SKY_BIND_FUNCTION(f) binder.bind(out.f, #f);
#define SKY_SYSTEM_FUNCTIONS(Name, LIST)                            \
  struct Name {                                                     \
    LIST(SKY_SYSTEM_FUNCTION)                                       \
    static Name bindFrom(const ::sky::platform::Binder& binder) {   \
      Name out;                                                     \
      LIST(SKY_BIND_FUNCTION)                                       \
      return out;                                                   \
    }                                                               \
  };
