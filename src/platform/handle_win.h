#pragma once
// One move-only owner for every kind of Windows handle: files, find handles, mutexes, libraries,
// registry keys, COM interfaces, GDI objects. A kind is a small traits type naming the handle type, the
// value that means "none" and how the handle is released, so an owner can never be copied and closed
// twice.
#include <windows.h>

#include <utility>

namespace sky::platform {

template <class Traits>
class Owned {
 public:
  using type = typename Traits::type;

  Owned() = default;
  explicit Owned(type h) : h_(h) {}
  Owned(Owned&& other) noexcept : h_(std::exchange(other.h_, Traits::none())) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(std::exchange(other.h_, Traits::none()));
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { reset(); }

  type get() const { return h_; }
  explicit operator bool() const { return h_ != Traits::none(); }
  // Gives the handle up without releasing it.
  type release() { return std::exchange(h_, Traits::none()); }
  // Releases the handle held (if any) and takes `h`.
  void reset(type h = Traits::none()) {
    type old = std::exchange(h_, h);
    if (old != Traits::none()) Traits::close(old);
  }
  // Releases the handle held (if any) and gives the place where a call that returns a new handle
  // through a pointer (RegCreateKeyExW, CoCreateInstance) writes it.
  type* receive() {
    reset();
    return &h_;
  }

 private:
  type h_ = Traits::none();
};

// Kernel objects whose "none" is null: mutexes, events, processes, threads.
struct KernelTraits {
  using type = HANDLE;
  static type none() { return nullptr; }
  static void close(type h) { ::CloseHandle(h); }
};
// Files opened with CreateFileW, whose "none" is INVALID_HANDLE_VALUE.
struct FileTraits {
  using type = HANDLE;
  static type none() { return INVALID_HANDLE_VALUE; }
  static void close(type h) { ::CloseHandle(h); }
};
struct FindTraits {
  using type = HANDLE;
  static type none() { return INVALID_HANDLE_VALUE; }
  static void close(type h) { ::FindClose(h); }
};
struct LibraryTraits {
  using type = HMODULE;
  static type none() { return nullptr; }
  static void close(type h) { ::FreeLibrary(h); }
};

// Registry keys. advapi32 is bound at run time (sysdll_win.h), so the traits name the function that
// returns the program's bound list with its RegCloseKey: RegistryKeyTraits<advapi32>.
template <auto library>
struct RegistryKeyTraits {
  using type = HKEY;
  static type none() { return nullptr; }
  static void close(type key) { library().RegCloseKey(key); }
};
// COM interface pointers, released through the interface.
template <class Interface>
struct ComTraits {
  using type = Interface*;
  static type none() { return nullptr; }
  static void close(type p) { p->Release(); }
};

// GDI objects (fonts, brushes, pens, bitmaps) and memory device contexts, released through the
// program's bound gdi32: Owned<GdiObjectTraits<gdi32>>.
template <auto library>
struct GdiObjectTraits {
  using type = HGDIOBJ;
  static type none() { return nullptr; }
  static void close(type h) { library().DeleteObject(h); }
};
template <auto library>
struct MemoryDcTraits {
  using type = HDC;
  static type none() { return nullptr; }
  static void close(type h) { library().DeleteDC(h); }
};
// A window's device context from GetDC (a null window: the screen's), given back with the bound
// user32's ReleaseDC.
struct WindowDc {
  HWND window = nullptr;
  HDC dc = nullptr;
  bool operator==(const WindowDc&) const = default;
};
template <auto library>
struct WindowDcTraits {
  using type = WindowDc;
  static type none() { return {}; }
  static void close(type h) { library().ReleaseDC(h.window, h.dc); }
};
// An icon of the program's own from LoadImageW (not LR_SHARED), destroyed with the bound user32.
template <auto library>
struct IconTraits {
  using type = HICON;
  static type none() { return nullptr; }
  static void close(type h) { library().DestroyIcon(h); }
};

// What a change to a device context replaced (the object a SelectObject replaced, the text colour,
// the background mode), put back by `put` when the owner ends:
// Owned<DcRestoreTraits<HGDIOBJ, putSelection>>.
template <class Value>
struct DcRestore {
  HDC dc = nullptr;
  Value previous{};
  bool operator==(const DcRestore&) const = default;
};
template <class Value, void (*put)(HDC, Value)>
struct DcRestoreTraits {
  using type = DcRestore<Value>;
  static type none() { return {}; }
  static void close(type s) { put(s.dc, s.previous); }
};

using KernelHandle = Owned<KernelTraits>;
using FileHandle = Owned<FileTraits>;
using FindHandle = Owned<FindTraits>;
using LibraryHandle = Owned<LibraryTraits>;
template <class Interface>
using ComPtr = Owned<ComTraits<Interface>>;

}  // namespace sky::platform
