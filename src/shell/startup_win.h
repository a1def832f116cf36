#pragma once
// The desktop program's entry: the start-up stages with their diagnostics log, the message loop,
// and the containment of unexpected failures at the entry and around the window procedure.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "app/edition.h"
#include "app/theme.h"
#include "platform/library_search_win.h"

// SKYRILL_TEST_HOOKS is 1 in the test build of the program (<edition>/testhooks/Skyrill.exe) and 0 in the
// shipped one, which then has neither the hooks nor the checks for them (cmake/Desktop.cmake).
#ifndef SKYRILL_TEST_HOOKS
#define SKYRILL_TEST_HOOKS 0
#endif

namespace sky::shell {

class ShellWindow;

#if SKYRILL_TEST_HOOKS
// Hooks that make a command or the start-up load fail on purpose, and a stand-in for the system's
// high-contrast setting.
struct TestHooks {
  std::function<void(int id)> command;  // called before WM_COMMAND with this id is dispatched
  std::function<void()> startupLoad;    // called before the start-up load
  std::optional<theme::HighContrast> highContrast;  // replaces the system's answer when set
};
// The hooks the program was started with (kept by the shell window).
const TestHooks& testHooks(const ShellWindow& shell);
// Calls the hook when the test build has one set; nothing at all in the shipped program.
#define SKYRILL_TEST_HOOK(window, hook, ...) \
  (::sky::shell::testHooks(window).hook ? ::sky::shell::testHooks(window).hook(__VA_ARGS__) : void())
#else
#define SKYRILL_TEST_HOOK(window, hook, ...) ((void)0)
#endif

struct ProgramOptions {
  Edition edition = Edition::standard;
#if SKYRILL_TEST_HOOKS
  const TestHooks* hooks = nullptr;
#endif
  // What the entry's restrictLibrarySearch() achieved; the log says so when it fell short.
  platform::LibrarySearch librarySearch = platform::LibrarySearch::systemOnly;
};

// Runs the program with `shell` as its window state (owned by the entry); returns when the message
// loop ends or a stage fails. The exit status is 0.
int runProgram(const ProgramOptions& options, ShellWindow& shell);

// Records a start-up stage (and writes it to the diagnostics log when it is open).
void startupStep(ShellWindow& shell, const std::string& stage);
// Reports a start-up failure: logged, shown in an error box naming the stage and the log file.
void startupFailure(ShellWindow& shell, const std::string& message);
// Writes a trace block to the diagnostics log.
void traceBlock(ShellWindow& shell, const std::string& text);

// The main window's procedure: `wnd` under a catch-all. From WM_NCCREATE on, the window keeps the
// shell window given to CreateWindowExW in its user data; before that, and for a window without one,
// every message has the default processing.
LRESULT CALLBACK guardWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT wnd(ShellWindow& shell, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sky::shell
