// The main window's procedure: window messages become operations of the application.
#include <exception>
#include <optional>
#include <string>

#include "app/command_table.h"
#include "app/commands.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/monitor.h"
#include "app/profile.h"
#include "base/memory.h"
#include "shell/call_win.h"
#include "shell/results_win.h"
#include "shell/shell_window_win.h"
#include "shell/startup_win.h"
#include "shell/syscalls_win.h"
#include "shell/theme_win.h"

namespace sky::shell {

namespace {

LRESULT fallThrough(HWND h, UINT m, WPARAM wp, LPARAM lp) { return user32().DefWindowProcW(h, m, wp, lp); }

// The notification code of a command sent by the accelerator table.
constexpr unsigned fromShortcut = 1;

// A shortcut is refused while the button of its command is greyed out.
bool shortcutRefused(const ShellWindow& shell, int id, unsigned code) {
  // Only commands sent by the accelerator table are checked. Clicks and other notifications always
  // pass.
  if (code != fromShortcut) return false;
  HWND button = shell.control(id);
  // shortcutAllowed is told whether the command has a button and whether that button is enabled.
  return !shortcutAllowed(button != nullptr, button && user32().IsWindowEnabled(button));
}

LRESULT onCommand(ShellWindow& shell, App& app, WPARAM wp) {
  int id = LOWORD(wp);
  SKYRILL_TEST_HOOK(shell, command, id);
  // The high word of wParam is the notification code, and the low word is the control or command
  // id.
  if (shortcutRefused(shell, id, HIWORD(wp))) return 0;
  const Command* c = findCommand(app.edition, id, HIWORD(wp));
  // An id with no matching command for this edition is ignored.
  if (!c) return 0;
  if (c->closesWindow) {
    // Closing commands are not run here but handed to requestClose on the main window.
    requestClose(shell.window);
  } else {
    runCommand(app, *c);
  }
  return 0;
}

LRESULT onClose(App& app, HWND window) {
  // The window is destroyed only when closeRequest agrees. Returning 0 without the default
  // procedure keeps the window open otherwise.
  if (closeRequest(app)) user32().DestroyWindow(window);
  return 0;
}

LRESULT onDestroy(HWND window) {
  // The monitor timer is stopped before the message loop is told to end, with exit code 0.
  user32().KillTimer(window, timer::monitor);
  user32().PostQuitMessage(0);
  return 0;
}

LRESULT onSize(ShellWindow& shell) {
  // WM_SIZE can arrive while the window is still being created. Layout waits until the title
  // control exists.
  if (shell.control(idOf(Control::title))) shell.layout();
  return 0;
}

// The specified minimum, but never larger than the work area of the window's monitor.
LRESULT onMinMax(const ShellWindow& shell, HWND window, LPARAM lp) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lp);
  if (!info) return 0;
  // The minimum comes from the DPI and the monitor's work area; minTrackPixels keeps it within
  // that area.
  const PixelSize least = minTrackPixels(shell.dpi, workAreaOf(window));
  info->ptMinTrackSize.x = least.width;
  info->ptMinTrackSize.y = least.height;
  return 0;
}

LRESULT onTimer(App& app, WPARAM wp) {
  // Timer ids other than the monitor's are ignored.
  if (wp == timer::monitor) watchTick(app);  // returns at once inside a modal dialog
  return 0;
}

LRESULT onStartupLoad([[maybe_unused]] ShellWindow& shell, App& app) {
  SKYRILL_TEST_HOOK(shell, startupLoad);
  startupProfile(app);
  return 0;
}

}  // namespace

LRESULT wnd(ShellWindow& shell, HWND h, UINT m, WPARAM wp, LPARAM lp) {
  App* app = shell.app;
  // Until the application is attached, every message goes to the default procedure.
  if (!app) return fallThrough(h, m, wp, lp);
  // The theme answers first; WM_DRAWITEM and WM_CTLCOLOR* it leaves unanswered fall to the default
  // case.
  if (std::optional<LRESULT> themed = themeAnswer(shell, m, wp, lp)) return *themed;
  switch (m) {
    case WM_DESTROY: return onDestroy(h);
    case WM_SIZE: return onSize(shell);
    case WM_CLOSE: return onClose(*app, h);
    case WM_GETMINMAXINFO: return onMinMax(shell, h, lp);
    case WM_NOTIFY: return listNotify(shell, reinterpret_cast<NMHDR*>(lp));
    case WM_COMMAND: return onCommand(shell, *app, wp);
    case WM_TIMER: return onTimer(*app, wp);
    case appMessage::startupLoad: return onStartupLoad(shell, *app);
    default: return fallThrough(h, m, wp, lp);
  }
}

namespace {

// An exception must not leave a window callback into Windows, so any exception raised while
// reporting is swallowed here.
void contain(ShellWindow& shell, UINT message, const std::string& what) noexcept {
  try {
    char head[40];
    std::snprintf(head, sizeof head, "Callback message 0x%x\n", message);
    traceBlock(shell, std::string(head) + "C++ exception: " + what + " (no stack trace available)\n\n");
    App* app = shell.app;
    // Once the application has started, the failure is reported through it and the program keeps
    // running. Before that, a start-up failure is recorded and the message loop ends with exit
    // code 1.
    if (app && app->started()) {
      startupStep(shell, "Operation failed in window callback");
      app->fail("Unexpected Windows operation failure: " + what +
                ". Review the diagnostic log before continuing.");
    } else {
      startupFailure(shell, what);
      user32().PostQuitMessage(1);
    }
  } catch (...) {
    // Nothing more can be reported; the message is dropped.
  }
}

}  // namespace

LRESULT CALLBACK guardWnd(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // The creation parameter of CreateWindowExW is stored on WM_NCCREATE so that shellWindowOf finds
  // the shell from then on. Messages sent before it, such as WM_GETMINMAXINFO, go to the default
  // procedure.
  if (m == WM_NCCREATE) keepWindowData(h, reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams);
  ShellWindow* shell = shellWindowOf(h);
  if (!shell) return fallThrough(h, m, wp, lp);
  try {
    return wnd(*shell, h, m, wp, lp);
  } catch (const std::exception& e) {
    contain(*shell, m, failureText(e));
  } catch (...) {
    contain(*shell, m, "unknown exception");
  }
  // A message whose handling threw is answered with 0.
  return 0;
}

}  // namespace sky::shell
