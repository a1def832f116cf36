#include "shell/syscalls_win.h"

namespace sky::shell {

using platform::Binder;

const User32& user32() {
  static const User32 lib = User32::bindFrom(Binder(L"user32.dll"));
  return lib;
}
const Gdi32& gdi32() {
  static const Gdi32 lib = Gdi32::bindFrom(Binder(L"gdi32.dll"));
  return lib;
}
const Comctl32& comctl32() {
  static const Comctl32 lib = Comctl32::bindFrom(Binder(L"comctl32.dll"));
  return lib;
}
const Comctl32Version& comctl32Version() {
  static const Comctl32Version lib = [] {
    Comctl32Version out;
    Binder::optional(L"comctl32.dll").bind(out.DllGetVersion, "DllGetVersion");
    return out;
  }();
  return lib;
}
const Comdlg32& comdlg32() {
  static const Comdlg32 lib = Comdlg32::bindFrom(Binder(L"comdlg32.dll"));
  return lib;
}
const Shell32& shell32() {
  static const Shell32 lib = Shell32::bindFrom(Binder(L"shell32.dll"));
  return lib;
}
const Dwmapi& dwmapi() {
  static const Dwmapi lib = Dwmapi::bindFrom(Binder::optional(L"dwmapi.dll"));
  return lib;
}

void bindSystemLibraries() {
  (void)user32();
  (void)gdi32();
  (void)comdlg32();
  (void)comctl32();
  // ole32 from the system directory before the first window: imm32 loads it by bare name when a window
  // is created (a delayed import), and Wine resolves delayed imports with the old search order, the
  // program's own folder first, even after SetDefaultDllDirectories. A library already loaded answers
  // every later load by its name.
  (void)Binder::optional(L"ole32.dll");
}

}  // namespace sky::shell
