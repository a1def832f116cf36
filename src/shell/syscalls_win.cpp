#include "shell/syscalls.h"

#include "platform/sysdll_win.h"

namespace sky::shell {

namespace {

using platform::Binder;

bool userBound = false;

#define SKY_BIND(f) lib.bind(out.f, #f);
#define SKY_BIND_OPTIONAL(f) lib.bindOptional(out.f, #f);

User32 bindUser32() {
  Binder lib(L"user32.dll");
  User32 out;
  SKY_USER32(SKY_BIND)
  userBound = true;
  return out;
}
Gdi32 bindGdi32() {
  Binder lib(L"gdi32.dll");
  Gdi32 out;
  SKY_GDI32(SKY_BIND)
  return out;
}
Comctl32 bindComctl32() {
  Binder lib(L"comctl32.dll");
  Comctl32 out;
  SKY_COMCTL32(SKY_BIND)
  return out;
}
Comdlg32 bindComdlg32() {
  Binder lib(L"comdlg32.dll");
  Comdlg32 out;
  SKY_COMDLG32(SKY_BIND)
  return out;
}
Shell32 bindShell32() {
  Binder lib(L"shell32.dll");
  Shell32 out;
  SKY_SHELL32(SKY_BIND)
  return out;
}
Dwmapi bindDwmapi() {
  Binder lib = Binder::optional(L"dwmapi.dll");
  Dwmapi out;
  SKY_DWMAPI(SKY_BIND_OPTIONAL)
  return out;
}

#undef SKY_BIND
#undef SKY_BIND_OPTIONAL

}  // namespace

const User32& user32() {
  static const User32 lib = bindUser32();
  return lib;
}
const Gdi32& gdi32() {
  static const Gdi32 lib = bindGdi32();
  return lib;
}
const Comctl32& comctl32() {
  static const Comctl32 lib = bindComctl32();
  return lib;
}
const Comdlg32& comdlg32() {
  static const Comdlg32 lib = bindComdlg32();
  return lib;
}
const Shell32& shell32() {
  static const Shell32 lib = bindShell32();
  return lib;
}
const Dwmapi& dwmapi() {
  static const Dwmapi lib = bindDwmapi();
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

bool user32Bound() { return userBound; }

}  // namespace sky::shell
