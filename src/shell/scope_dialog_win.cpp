// The scope dialog's window: an ordinary top-level window run modally by its own message loop while
// the main window is disabled. It creates the controls of the dialog's table, shows the fields to the
// portable dialog (app/scope_dialog.h) and passes it every command; it decides nothing itself.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/scope_dialog.h"
#include "shell/call_win.h"
#include "shell/dialogs_win.h"
#include "shell/shell_window_win.h"
#include "shell/startup_win.h"
#include "shell/syscalls_win.h"
#include "shell/theme_win.h"

namespace sky::shell {

namespace {

constexpr const wchar_t* scopeClass = L"SkyrillScopeOptions";

// The open dialog: its window, its controls with an id above 0, and a failure that escaped its
// procedure, kept to be raised again once the dialog is gone. The window keeps it in its user data.
struct ScopeWindow final : ScopeView {
  ShellWindow* shell = nullptr;
  ScopeDialog* dialog = nullptr;
  HWND window = nullptr;
  std::map<int, HWND> controls;
  std::exception_ptr failure;

  HWND item(ScopeField f) const {
    auto it = controls.find(idOf(f));
    return it == controls.end() ? nullptr : it->second;
  }
  void fill(ScopeField box, const std::vector<std::string>& items) override {
    HWND h = item(box);
    if (!h) return;
    comboReset(h);
    comboAdd(h, items);
  }
  void select(ScopeField box, int index) override {
    if (HWND h = item(box)) comboSelect(h, index);
  }
  int selection(ScopeField box) override {
    HWND h = item(box);
    return h ? comboSelection(h) : -1;
  }
  void setText(ScopeField field, const std::string& text) override { shell::setText(item(field), text); }
  std::string text(ScopeField field) override { return textOf(item(field)); }
  int message(const std::string& text, unsigned flags) override {
    return user32().MessageBoxW(window, wide(text).c_str(), wide(scopeBoxCaption).c_str(), flags);
  }
};

LRESULT scopeMessage(ScopeWindow& d, HWND h, UINT m, WPARAM wp, LPARAM lp) {
  const User32& u = user32();
  if (std::optional<LRESULT> themed = themeAnswer(*d.shell, m, wp, lp)) return *themed;
  switch (m) {
    case WM_COMMAND: {
      int id = LOWORD(wp);
      SKYRILL_TEST_HOOK(*d.shell, command, id);
      if (d.dialog->command(d, id, HIWORD(wp))) u.DestroyWindow(h);
      return 0;
    }
    case WM_CLOSE:
      u.DestroyWindow(h);
      return 0;
    default:
      return u.DefWindowProcW(h, m, wp, lp);
  }
}

// No failure may unwind through Windows: it is kept, the dialog closed, and the failure raised again
// by runScopeDialog, inside the command that opened the dialog. Until the window is created and
// keeps its dialog, every message has the default processing.
LRESULT CALLBACK scopeWnd(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  auto* d = static_cast<ScopeWindow*>(windowData(h));
  if (!d || d->window != h || !d->dialog || d->failure) return user32().DefWindowProcW(h, m, wp, lp);
  try {
    return scopeMessage(*d, h, m, wp, lp);
  } catch (...) {
    d->failure = std::current_exception();
    user32().DestroyWindow(h);
    return 0;
  }
}

// Whatever way the dialog ends: the window gone, the main window enabled and active again.
struct DialogCleanup {
  ScopeWindow& d;
  bool mainDisabled = false;
  ~DialogCleanup() {
    const User32& u = user32();
    if (d.window && u.IsWindow(d.window)) u.DestroyWindow(d.window);
    if (mainDisabled) {
      u.EnableWindow(d.shell->window, TRUE);
      u.SetActiveWindow(d.shell->window);
    }
  }
};

void registerClass(const ShellWindow& shell) {
  const User32& u = user32();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = scopeWnd;
  wc.hInstance = shell.instance;
  wc.hCursor = u.LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = themeActive(shell) ? windowBrush(shell) : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = scopeClass;
  u.RegisterClassExW(&wc);  // registered already from an earlier opening: that is fine
}

void createControls(ScopeWindow& d, bool skim) {
  ShellWindow& s = *d.shell;
  bool owner = themeActive(s);
  for (const scopeControl& c : scopeControls(skim)) {
    DWORD style = WS_CHILD | WS_VISIBLE | c.style;
    if (owner && c.className == "BUTTON") style = WS_CHILD | WS_VISIBLE | ownerDrawn(c.style);
    HWND h = user32().CreateWindowExW(0, wide(c.className).c_str(), wide(c.text).c_str(), style, scaled(c.x, s.dpi),
                                      scaled(c.y, s.dpi), scaledSize(c.w, s.dpi), scaledSize(c.h, s.dpi), d.window,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), s.instance, nullptr);
    if (!h) continue;  // a control that cannot be created is simply missing
    if (owner && c.className == "BUTTON") trackHover(s, h);
    setFont(h, s.uiFont.get());
    if (c.id > 0) d.controls[c.id] = h;
  }
}

}  // namespace

Error runScopeDialog(ShellWindow& s, ScopeDialog& dialog) {
  const User32& u = user32();
  ScopeWindow d;
  d.shell = &s;
  d.dialog = &dialog;
  DialogCleanup cleanup{d};

  registerClass(s);
  RECT main{};
  u.GetWindowRect(s.window, &main);
  d.window = u.CreateWindowExW(WS_EX_DLGMODALFRAME, scopeClass, wide(scopeTitle).c_str(),
                               WS_POPUP | WS_CAPTION | WS_SYSMENU, main.left + scaled(30, s.dpi),
                               main.top + scaled(20, s.dpi), scaledSize(scopeWidth, s.dpi),
                               scaledSize(scopeHeight(dialog.skim()), s.dpi),
                               s.window, nullptr, s.instance, nullptr);
  if (!d.window) return Error::of("Cannot open scope options");
  keepWindowData(d.window, &d);
  titleChrome(s, d.window);
  createControls(d, dialog.skim());
  dialog.fill(d);

  u.EnableWindow(s.window, FALSE);
  cleanup.mainDisabled = true;
  u.ShowWindow(d.window, SW_SHOW);
  if (HWND mode = d.item(ScopeField::mode)) u.SetFocus(mode);

  MSG msg{};
  while (u.IsWindow(d.window)) {
    BOOL got = u.GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) break;
    if (got == 0) {
      u.PostQuitMessage(static_cast<int>(msg.wParam));  // the main loop ends too
      break;
    }
    if (!u.IsDialogMessageW(d.window, &msg)) {
      u.TranslateMessage(&msg);
      u.DispatchMessageW(&msg);
    }
  }
  if (d.failure) std::rethrow_exception(d.failure);
  return {};
}

}  // namespace sky::shell
