#include "shell/startup.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>

#include "app/command_table.h"
#include "app/diagnostics.h"
#include "app/main_window.h"
#include "base/memory.h"
#include "base/text.h"
#include "platform/environment.h"
#include "platform/file.h"
#include "platform/handle_win.h"
#include "platform/local.h"
#include "platform/system_error.h"
#include "shell/call.h"
#include "shell/port_win.h"
#include "shell/results_win.h"
#include "shell/syscalls.h"
#include "shell/theme.h"

namespace sky::shell {

namespace {

constexpr UINT startupLoadMessage = WM_APP + 1;

// Process-wide start-up state, UI thread only.
struct Startup {
  bool safeStart = false;
  std::string stage = "Before initialization";
  DiagnosticsLog log;
  bool failed = false;
  TestHooks hooks;
};

Startup& state() {
  static Startup s;
  return s;
}

utcTime nowUtc() {
  return std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
}

std::string randomDigits() {
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), static_cast<unsigned>(::GetCurrentProcessId()),
                       static_cast<unsigned>(::GetTickCount())};
    return std::mt19937_64(seed);
  }();
  return std::to_string(generator() % 10000000000ull);
}

// The system's sentence for an error, without its closing full stop (the messages add their own).
std::string systemSentence(DWORD code) {
  std::string text = platform::systemText(code);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// The command line (as the C runtime split it) and the diagnostics log with its first line.
void initStartupLog(Edition edition) {
  Startup& st = state();
  for (int i = 1; i < __argc; ++i) {
    if (__wargv && __wargv[i] && upperAscii(narrow(__wargv[i])) == "--SAFE-START") st.safeStart = true;
  }
  auto temp = platform::tempDirectory();
  if (temp.ok()) {
    std::string folder = platform::joinPath(temp.value, diagnosticsFolderName);
    (void)st.log.open(folder, editionId(edition), randomDigits);  // the log is optional
  }
  startupStep("Launch " + std::string(versionText) + " " + std::string(editionId(edition)) +
              " " + std::string(sizeof(void*) == 4 ? "386" : "amd64") + " safe-start=" + (st.safeStart ? "true" : "false"));
}

void closeStartupLog() { state().log.close(); }

// An unexpected failure that escaped the start-up sequence or the message loop.
void recoverStartup(const std::string& what) {
  traceBlock("C++ exception: " + what + " (no stack trace available)\n");
  startupFailure(what);
}

AppEnvironment desktopEnvironment() {
  AppEnvironment env;
  env.now = nowUtc;
  env.localAppData = platform::environmentVariable("LOCALAPPDATA");
  auto folder = platform::programFolder();
  if (folder.ok()) env.programFolder = folder.value;
  env.local = [](const std::string& path) { return platform::local(path); };
  return env;
}

// Releases the theme objects and the title font when start-up ends, whichever way.
struct ThemeRelease {
  ThemeRelease() = default;
  ThemeRelease(const ThemeRelease&) = delete;
  ThemeRelease& operator=(const ThemeRelease&) = delete;
  ~ThemeRelease() {
    freeTheme();
    shell().titleFont.reset();
  }
};

HFONT makeFont(int height, int weight) {
  return gdi32().CreateFontW(-(shell().dpi * height / 96), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, 0, L"Segoe UI");
}

void createControls(Edition edition) {
  Shell& s = shell();
  App& app = *s.app;
  app.buildingControls = true;
  titleChrome(s.mainWindow);
  bool owner = themeActive();
  std::vector<ControlSpec> specs = mainControls(edition);
  for (size_t i = 0; i < specs.size(); ++i) {
    const ControlSpec& c = specs[i];
    DWORD style = c.style;
    if (owner && c.className == "BUTTON") style = ownerDrawn(style);
    HWND h = child(c.id, c.className, c.text, style);
    if (c.id == control::headerIcon) {
      int size = s.dpi * 32 / 96;
      HANDLE icon = user32().LoadImageW(s.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0);
      send(h, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    }
    if (c.id == control::title && owner) {
      s.titleFont.reset(makeFont(19, FW_SEMIBOLD));
      if (s.titleFont) send(h, WM_SETFONT, reinterpret_cast<WPARAM>(s.titleFont.get()), TRUE);
    }
  }
  for (Control id : {Control::band, Control::view, Control::logStatus}) {
    combo(static_cast<int>(id), selectorItems(id, edition));
  }
}

void makeMenus(Edition edition) {
  const User32& u = user32();
  HMENU bar = u.CreateMenu();
  if (!bar) return;
  for (const Menu& menu : menuBar(edition)) {
    HMENU popup = u.CreatePopupMenu();
    if (!popup) continue;
    for (const MenuItem& item : menu.items) u.AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.id), w(item.text));
    u.AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), w(menu.title));
  }
  u.SetMenu(shell().mainWindow, bar);
}

// Stages 3 to 12. Returns early (after reporting) when a stage fails.
void runStages(Edition edition) {
  Startup& st = state();
  Shell& s = shell();

  startupStep("Load Windows system libraries");
  bindSystemLibraries();
  const User32& u = user32();

  startupStep("Acquire single-instance lock");
  std::string mutexName = "Local\\Halvorn.Skyrill." + std::string(editionId(edition));
  platform::KernelHandle lock(::CreateMutexW(nullptr, FALSE, w(mutexName)));
  DWORD lockError = ::GetLastError();
  if (!lock || lockError == ERROR_ALREADY_EXISTS) {
    return startupFailure("Skyrill is already running or could not obtain its workspace lock: " +
                          systemSentence(lockError) + ". Close the existing instance first.");
  }

  startupStep("Initialize DPI and theme");
  u.SetProcessDPIAware();
  if (HDC dc = u.GetDC(nullptr)) {
    s.dpi = usableDpi(gdi32().GetDeviceCaps(dc, LOGPIXELSY));
    u.ReleaseDC(nullptr, dc);
  }
  ThemeRelease themeRelease;
  if (!st.safeStart) initTheme();

  startupStep("Initialize window class");
  s.instance = ::GetModuleHandleW(nullptr);
  if (!s.instance) return startupFailure("GetModuleHandleW failed");
  s.uiFont.reset(makeFont(16, FW_NORMAL));
  if (!s.uiFont) s.uiFont.reset(gdi32().GetStockObject(DEFAULT_GUI_FONT));
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = guardWnd;
  wc.hInstance = s.instance;
  wc.hIcon = u.LoadIconW(s.instance, MAKEINTRESOURCEW(1));
  wc.hCursor = u.LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = themeActive() ? windowBrush() : reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = w(windowClassName);
  wc.hIconSm = static_cast<HICON>(u.LoadImageW(s.instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 16, 16, 0));
  if (!u.RegisterClassExW(&wc)) {
    return startupFailure("RegisterClassExW failed: " + systemSentence(::GetLastError()));
  }

  startupStep("Create main window");
  s.mainWindow = u.CreateWindowExW(0, w(windowClassName), w(windowTitle(edition)), WS_OVERLAPPEDWINDOW,
                                   CW_USEDEFAULT, CW_USEDEFAULT, scaled(initialWidth, s.dpi),
                                   scaled(initialHeight, s.dpi), nullptr, nullptr, s.instance, nullptr);
  if (!s.mainWindow) return startupFailure("CreateWindowExW failed: " + systemSentence(::GetLastError()));
  if (st.failed) return;

  startupStep("Create native controls");
  createControls(edition);

  startupStep("Create native results table");
  initTable();
  applyTableTheme(control(control::results));
  if (!control(control::results)) return startupFailure("Unable to create Windows results table.");
  ControlSpec summary = summaryControl();
  child(summary.id, summary.className, summary.text, summary.style);

  startupStep("Create menus and initial layout");
  makeMenus(edition);
  s.app->clearView();
  layout();
  s.app->buildingControls = false;

  startupStep("Show main window");
  u.ShowWindow(s.mainWindow, SW_SHOW);
  u.UpdateWindow(s.mainWindow);
  if (st.failed) return;

  startupStep("Enter Windows message loop");
  if (!u.PostMessageW(s.mainWindow, startupLoadMessage, 0, 0)) {
    return startupFailure("Could not queue initial workspace load");
  }
  MSG msg;
  for (;;) {
    BOOL got = u.GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) {
      startupFailure("GetMessageW failed: " + systemSentence(::GetLastError()));
      break;
    }
    if (got == 0) break;
    if (!u.IsDialogMessageW(s.mainWindow, &msg)) {
      u.TranslateMessage(&msg);
      u.DispatchMessageW(&msg);
    }
  }
}

}  // namespace

void startupStep(const std::string& stage) {
  Startup& st = state();
  st.stage = stage;
  st.log.line(nowUtc(), stage);
}

void startupFailure(const std::string& message) {
  Startup& st = state();
  st.failed = true;
  std::string stage = st.stage;
  startupStep("FAILED at " + stage + ": " + message);
  std::string text = message + "\n\nStartup stage: " + stage;
  if (!st.log.path().empty()) text += "\nDiagnostic file: " + st.log.path();
  if (user32Bound()) {
    mb(text, MB_ICONERROR);
  } else {
    std::cerr << text << '\n';
  }
}

void traceBlock(const std::string& text) { state().log.raw(text); }

const TestHooks& testHooks() { return state().hooks; }

int runProgram(const ProgramOptions& options) {
  Startup& st = state();
  Shell& s = shell();
  if (options.hooks) st.hooks = *options.hooks;
  s.edition = options.edition;
  initStartupLog(options.edition);

  Win32Port port;
  App app(port, options.edition, desktopEnvironment());
  app.safeStart = st.safeStart;
  s.app = &app;
  try {
    runStages(options.edition);
  } catch (const std::exception& e) {
    recoverStartup(failureText(e));
  } catch (...) {
    recoverStartup("unknown exception");
  }
  s.app = nullptr;
  closeStartupLog();
  return 0;
}

}  // namespace sky::shell
