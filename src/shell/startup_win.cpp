/*
 * Starts the desktop program. `runProgram` opens the diagnostics log, builds the App over a
 * `Win32Port`, then `runStages` runs a fixed table of stages in order. Each stage is logged by
 * name through `startupStep` before it runs. A stage that returns false has already reported
 * through `startupFailure`, and start-up ends there. `Held` carries the single-instance lock and
 * the theme release from stage to stage and is destroyed when `runStages` returns, which is after
 * the message loop, the last stage, ends. Exceptions escaping the stages are caught in
 * `runProgram` and reported like a failed stage.
 */
#include "shell/startup_win.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/command_table.h"
#include "app/diagnostics.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "base/memory.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/handle_win.h"
#include "platform/local.h"
#include "platform/system_error.h"
#include "shell/call_win.h"
#include "shell/port_win.h"
#include "shell/results_win.h"
#include "shell/shell_window_win.h"
#include "shell/syscalls_win.h"
#include "shell/theme_win.h"

namespace sky::shell {

namespace {


utcTime nowUtc() {
  // Log lines are stamped in UTC at nanosecond precision.
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::mt19937_64 seededGenerator() {
  std::random_device device;
  // Two random-device draws are mixed with the process id and tick count, so two starts in quick
  // succession get different generators.
  std::seed_seq seed{device(), device(), static_cast<unsigned>(::GetCurrentProcessId()),
                     static_cast<unsigned>(::GetTickCount())};
  return std::mt19937_64(seed);
}

// The system's sentence for an error, without its closing full stop (the messages add their own).
std::string systemSentence(DWORD code) {
  std::string text = platform::systemText(code);
  // Only one trailing full stop is removed; the callers' messages then add their own punctuation
  // after the sentence.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The command line (as the C runtime split it) and the diagnostics log with its first line.
void initStartupLog(ShellWindow& shell, platform::LibrarySearch search) {
  StartupState& st = shell.startup;
  const Edition edition = shell.edition;
  // Index 0 is the program path and is skipped; matching is on upper-cased ASCII, so
  // "--safe-start" and "--Safe-Start" both switch safe start on.
  for (int i = 1; i < __argc; ++i) {
    if (__wargv && __wargv[i] && upperAscii(narrow(__wargv[i])) == "--SAFE-START") st.safeStart = true;
  }
  auto temp = platform::tempDirectory();
  if (temp.ok()) {
    std::string folder = platform::joinPath(temp.value, diagnosticsFolderName);
    std::mt19937_64 generator = seededGenerator();
    // Each call gives a number from 0 to 9999999999 as decimal text, so it has at most ten digits
    // and may have fewer.
    const auto digits = [&generator] { return std::to_string(generator() % 10000000000ull); };
    (void)st.log.open(folder, editionId(edition), digits);  // the log is optional
  }
  // Pointer size picks the architecture word: 8-byte pointers give "amd64", 4-byte pointers give
  // "386".
  startupStep(shell, "Launch " + std::string(versionText) + " " + std::string(editionId(edition)) +
              " " + std::string(sizeof(void*) == 4 ? "386" : "amd64") + " safe-start=" + (st.safeStart ? "true" : "false"));
  if (search != platform::LibrarySearch::systemOnly) {
    st.log.line(nowUtc(), "SetDefaultDllDirectories unavailable: only the current folder is left out of the library "
                          "search (SetDllDirectoryW)");
  }
}

// An unexpected failure that escaped the start-up sequence or the message loop.
void recoverStartup(ShellWindow& shell, const std::string& what) {
  // The trace goes to the log before `startupFailure` adds its FAILED line, so the exception text
  // comes first.
  traceBlock(shell, "C++ exception: " + what + " (no stack trace available)\n");
  startupFailure(shell, what);
}

AppEnvironment desktopEnvironment() {
  AppEnvironment env;
  env.now = nowUtc;
  env.localAppData = platform::environmentVariable("LOCALAPPDATA");
  auto folder = platform::programFolder();
  // When the program folder cannot be found, the environment keeps its default value for it.
  if (folder.ok()) env.programFolder = folder.value;
  env.local = [](const std::string& path) { return platform::local(path); };
  return env;
}

// Releases the theme objects and the title font when start-up ends, whichever way.
struct ThemeRelease {
  ShellWindow& shell;
  explicit ThemeRelease(ShellWindow& s) : shell(s) {}
  ThemeRelease(const ThemeRelease&) = delete;
  ThemeRelease& operator=(const ThemeRelease&) = delete;
  ~ThemeRelease() {
    freeTheme(shell);
    shell.titleFont.reset();
  }
};

HFONT makeFont(int dpi, int height, int weight) {
  // A negative height asks GDI for the character height, scaled from 96 DPI with truncating
  // integer division: dpi 144 and height 16 give -(144*16/96) = -24.
  return gdi32().CreateFontW(-(dpi * height / 96), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

void createControls(ShellWindow& s) {
  const Edition edition = s.edition;
  // Paired with `buildingWindow(false)` in `menusAndLayout`, after the layout is done.
  s.app->buildingWindow(true);
  titleChrome(s, s.window);
  bool owner = themeActive(s);
  std::vector<ControlSpec> specs = mainControls(edition);
  for (size_t i = 0; i < specs.size(); ++i) {
    const ControlSpec& c = specs[i];
    DWORD style = c.style;
    // With the theme active, buttons become owner-drawn, and hover tracking is attached once the
    // handle exists.
    if (owner && c.className == "BUTTON") style = ownerDrawn(style);
    HWND h = s.child(idOf(c.id), c.className, c.text, style);
    if (owner && c.className == "BUTTON") trackHover(s, h);
    if (c.id == Control::headerIcon) {
      // The header icon is 32 pixels at 96 DPI, so dpi 120 gives 120*32/96 = 40.
      int size = s.dpi * 32 / 96;
      s.headerIcon.reset(static_cast<HICON>(user32().LoadImageW(s.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
      setIcon(h, s.headerIcon.get());
    }
    if (c.id == Control::title && owner) {
      s.titleFont.reset(makeFont(s.dpi, 19, FW_SEMIBOLD));
      // If the title font cannot be made, the title keeps the UI font that `child` gave it.
      if (s.titleFont) setFont(h, s.titleFont.get());
    }
  }
  // Each selector gets its items, and `combo` selects the first.
  for (Control id : {Control::band, Control::view, Control::logStatus}) {
    s.combo(idOf(id), selectorItems(id, edition));
  }
}

void makeMenus(HWND window, Edition edition) {
  const User32& u = user32();
  HMENU bar = u.CreateMenu();
  // Without a menu bar no menus are set; a popup that cannot be made is skipped on its own.
  if (!bar) return;
  for (const Menu& menu : menuBar(edition)) {
    HMENU popup = u.CreatePopupMenu();
    if (!popup) continue;
    for (const MenuItem& item : menu.items) {
      u.AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.id), wide(item.text).c_str());
    }
    u.AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(menu.title).c_str());
  }
  u.SetMenu(window, bar);
}

// The shortcut keys, owned for the life of the message loop.
struct AcceleratorTraits {
  using type = HACCEL;
  static type none() { return nullptr; }
  static void close(type h) { user32().DestroyAcceleratorTable(h); }
};
using Accelerators = platform::Owned<AcceleratorTraits>;

HACCEL makeAccelerators() {
  std::vector<ACCEL> table;
  for (const Shortcut& k : shortcuts()) {
    // Keys are matched as virtual keys, with Ctrl required when the shortcut says so; the command
    // id is what the accelerator delivers as WM_COMMAND.
    BYTE flags = FVIRTKEY | (k.ctrl ? FCONTROL : 0);
    table.push_back({flags, static_cast<WORD>(k.key), static_cast<WORD>(k.command)});
  }
  // Null when the table cannot be made; the message loop then runs without shortcut keys.
  return user32().CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

// Enter on a control of the main window: the station and search boxes refresh the view, a push
// button is pressed; true when the key was used. Elsewhere it goes on as before.
bool enterPressed(HWND main, const MSG& msg) {
  // This runs ahead of `IsDialogMessageW` in the loop, so these controls handle Enter before
  // dialog handling can claim it.
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_RETURN) return false;
  const User32& u = user32();
  HWND focus = u.GetFocus();
  // Only direct children of the main window are considered; Enter anywhere else is left to the
  // normal path.
  if (!focus || u.GetParent(focus) != main) return false;
  switch (enterKey(u.GetDlgCtrlID(focus))) {
    case EnterKey::refresh:
      sendCommand(main, command::refresh, BN_CLICKED);
      return true;
    case EnterKey::press:
      buttonClick(focus);
      return true;
    case EnterKey::pass:
      break;
  }
  return false;
}

// What the start-up stages hold until the message loop ends. Released in reverse order: the theme
// first, then the single-instance lock.
struct Held {
  ShellWindow& shell;
  platform::KernelHandle lock;
  std::optional<ThemeRelease> theme;
};

// A start-up stage: false when it failed (reported), which ends start-up.
struct Stage {
  const char* name;
  bool (*run)(Held&);
};

bool loadLibraries(Held& held) {
  (void)user32();
  // Set only after `user32()` has been called, so an earlier failure goes to standard error
  // instead of a box.
  held.shell.startup.boxesShown = true;  // a failure from here on is shown in a message box
  bindSystemLibraries();
  return true;
}

bool acquireLock(Held& held) {
  platform::KernelHandle lock(::CreateMutexW(nullptr, FALSE, wide(lockName(editionId(held.shell.edition))).c_str()));
  // The error is read at once, before another call can overwrite it. ERROR_ALREADY_EXISTS means a
  // mutex of that name already exists, so start-up stops even though a handle came back.
  DWORD lockError = ::GetLastError();
  if (!lock || lockError == ERROR_ALREADY_EXISTS) {
    startupFailure(held.shell, "Skyrill is already running or could not obtain its workspace lock: " +
                   systemSentence(lockError) + ". Close the existing instance first.");
    return false;
  }
  // The mutex stays held until `runStages` returns, after the message loop.
  held.lock = std::move(lock);
  return true;
}

bool initDpiAndTheme(Held& held) {
  const User32& u = user32();
  // The process is made DPI-aware before the screen is read, so the value read is the screen's own
  // DPI and not a virtualized 96.
  u.SetProcessDPIAware();
  if (const WindowDc screen = windowDc(nullptr)) {
    // When no screen context is available, `dpi` keeps its default of 96.
    held.shell.dpi = usableDpi(gdi32().GetDeviceCaps(screen.get().dc, LOGPIXELSY));
  }
  // Emplaced even in safe start, so the title font is released whichever way start-up ends.
  held.theme.emplace(held.shell);
  if (!held.shell.startup.safeStart) initTheme(held.shell);
  return true;
}

bool registerWindowClass(Held& held) {
  ShellWindow& s = held.shell;
  const User32& u = user32();
  s.instance = ::GetModuleHandleW(nullptr);
  if (!s.instance) {
    startupFailure(s, "GetModuleHandleW failed");
    return false;
  }
  s.uiFont.reset(makeFont(s.dpi, 16, FW_NORMAL));
  // Falls back to the stock GUI font when Segoe UI cannot be created.
  if (!s.uiFont) s.uiFont.reset(gdi32().GetStockObject(DEFAULT_GUI_FONT));
  const std::wstring className = wide(windowClassName);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = guardWnd;
  wc.hInstance = s.instance;
  wc.hIcon = u.LoadIconW(s.instance, MAKEINTRESOURCEW(1));
  wc.hCursor = u.LoadCursorW(nullptr, IDC_ARROW);
  // Without the theme, the class uses the system window colour; the +1 is the Win32 convention for
  // naming a system colour as a brush.
  wc.hbrBackground = themeActive(s) ? windowBrush(s) : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = className.c_str();
  s.smallIcon.reset(static_cast<HICON>(u.LoadImageW(s.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0)));
  wc.hIconSm = s.smallIcon.get();
  if (!u.RegisterClassExW(&wc)) {
    startupFailure(s, "RegisterClassExW failed: " + systemSentence(::GetLastError()));
    return false;
  }
  return true;
}

// A failure contained in the window procedure while the window is made also ends start-up.
bool createMainWindow(Held& held) {
  ShellWindow& s = held.shell;
  s.window = user32().CreateWindowExW(0, wide(windowClassName).c_str(), wide(windowTitle(s.edition)).c_str(),
                                      WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, scaled(initialWidth, s.dpi),
                                      scaled(initialHeight, s.dpi), nullptr, nullptr, s.instance, &s);
  if (!s.window) {
    startupFailure(s, "CreateWindowExW failed: " + systemSentence(::GetLastError()));
    return false;
  }
  if (s.startup.failed) return false;
  fitToWorkArea(s.window);  // a large DPI on a small screen must not push it off the screen
  return true;
}

bool createNativeControls(Held& held) {
  createControls(held.shell);
  return true;
}

bool createResultsTable(Held& held) {
  ShellWindow& s = held.shell;
  initTable(s);
  // The results list is created by `initTable`; its absence is checked only after the theme call.
  applyTableTheme(s, s.control(idOf(Control::results)));
  if (!s.control(idOf(Control::results))) {
    startupFailure(s, "Unable to create Windows results table.");
    return false;
  }
  ControlSpec summary = summaryControl();
  // The summary control is created after the results table.
  s.child(idOf(summary.id), summary.className, summary.text, summary.style);
  return true;
}

bool menusAndLayout(Held& held) {
  ShellWindow& s = held.shell;
  makeMenus(s.window, s.edition);
  // The view is cleared before the first layout, and the window is marked built only after both.
  s.app->clearView();
  s.layout();
  s.app->buildingWindow(false);
  return true;
}

bool showMainWindow(Held& held) {
  HWND main = held.shell.window;
  user32().ShowWindow(main, SW_SHOW);
  user32().UpdateWindow(main);
  // Showing and painting run the window procedure, and a failure contained there ends start-up
  // here.
  return !held.shell.startup.failed;
}

bool runMessageLoop(Held& held) {
  const User32& u = user32();
  HWND main = held.shell.window;
  // Posted before the loop starts, the start-up load is handled as one of the first queued
  // messages.
  if (!postPrivate(main, appMessage::startupLoad)) {
    startupFailure(held.shell, "Could not queue initial workspace load");
    return false;
  }
  Accelerators shortcutKeys(makeAccelerators());
  MSG msg;
  for (;;) {
    // GetMessageW returns -1 on error and 0 on WM_QUIT.
    BOOL got = u.GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      startupFailure(held.shell, "GetMessageW failed: " + systemSentence(::GetLastError()));
      break;
    }
    if (got == 0) break;
    // Order matters: Enter first, then shortcut keys, then dialog navigation such as Tab, and only
    // then normal dispatch.
    if (enterPressed(main, msg)) continue;
    if (shortcutKeys && u.TranslateAcceleratorW(main, shortcutKeys.get(), &msg)) continue;
    if (!u.IsDialogMessageW(main, &msg)) {
      u.TranslateMessage(&msg);
      u.DispatchMessageW(&msg);
    }
  }
  // Returns true even after a GetMessageW failure, which is already reported; this is the last
  // stage either way.
  return true;
}

// Stages 3 to 12, each logged by name before it runs. Ends early (after reporting) when one fails.
void runStages(ShellWindow& shell) {
  static constexpr Stage stages[] = {
      {"Load Windows system libraries", loadLibraries},
      {"Acquire single-instance lock", acquireLock},
      {"Initialize DPI and theme", initDpiAndTheme},
      {"Initialize window class", registerWindowClass},
      {"Create main window", createMainWindow},
      {"Create native controls", createNativeControls},
      {"Create native results table", createResultsTable},
      {"Create menus and initial layout", menusAndLayout},
      {"Show main window", showMainWindow},
      {"Enter Windows message loop", runMessageLoop},
  };
  // Starts with no lock and no theme release; the stages fill them in.
  Held held{shell, {}, std::nullopt};
  for (const Stage& stage : stages) {
    startupStep(shell, stage.name);
    // Returning here destroys `held`, releasing what the earlier stages acquired.
    if (!stage.run(held)) return;
  }
}

}  // namespace

void startupStep(ShellWindow& shell, const std::string& stage) {
  StartupState& st = shell.startup;
  st.stage = stage;
  st.log.line(nowUtc(), stage);
}

void startupFailure(ShellWindow& shell, const std::string& message) {
  StartupState& st = shell.startup;
  st.failed = true;
  // Copied because `startupStep` next overwrites `st.stage` with the FAILED line.
  std::string stage = st.stage;
  startupStep(shell, "FAILED at " + stage + ": " + message);
  std::string text = message + "\n\nStartup stage: " + stage;
  // The log path is named only when the log was opened.
  if (!st.log.path().empty()) text += "\nDiagnostic file: " + st.log.path();
  if (st.boxesShown) {
    shell.mb(text, MB_ICONERROR);
  } else {
    std::cerr << text << '\n';
  }
}

void traceBlock(ShellWindow& shell, const std::string& text) { shell.startup.log.raw(text); }

#if SKYRILL_TEST_HOOKS
const TestHooks& testHooks(const ShellWindow& shell) { return shell.startup.hooks; }
#endif

int runProgram(const ProgramOptions& options, ShellWindow& s) {
#if SKYRILL_TEST_HOOKS
  if (options.hooks) s.startup.hooks = *options.hooks;
#endif
  initStartupLog(s, options.librarySearch);

  Win32Port port(s);
  // The App lives on this frame for the whole run; `s.app` is cleared before it is destroyed, so
  // later boxes fall back to `messageBox`.
  App app(port, s.edition, desktopEnvironment());
  if (s.startup.safeStart) app.startInSafeMode();
  s.app = &app;
  try {
    runStages(s);
  } catch (const std::exception& e) {
    recoverStartup(s, failureText(e));
  } catch (...) {
    recoverStartup(s, "unknown exception");
  }
  s.app = nullptr;
  s.startup.log.close();
  // The status is 0 whether start-up succeeded, failed or threw.
  return 0;
}

}  // namespace sky::shell
