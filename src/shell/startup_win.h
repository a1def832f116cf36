#pragma once
// The desktop program's entry: the start-up stages with their diagnostics log, the message loop,
// and the containment of unexpected failures at the entry and around the window procedure.
#include <windows.h>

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

#if SKYRILL_TEST_HOOKS
// Hooks that make a command or the start-up load fail on purpose, and a stand-in for the system's
// high-contrast setting.
struct TestHooks {
  void (*command)(int id) = nullptr;  // called before WM_COMMAND with this id is dispatched
  void (*startupLoad)() = nullptr;    // called before the start-up load
  std::optional<theme::HighContrast> highContrast;  // replaces the system's answer when set
};
const TestHooks& testHooks();
// Calls the hook when the test build has one set; nothing at all in the shipped program.
#define SKYRILL_TEST_HOOK(hook, ...) \
  (::sky::shell::testHooks().hook ? ::sky::shell::testHooks().hook(__VA_ARGS__) : void())
#else
#define SKYRILL_TEST_HOOK(hook, ...) ((void)0)
#endif

struct ProgramOptions {
  Edition edition = Edition::standard;
#if SKYRILL_TEST_HOOKS
  const TestHooks* hooks = nullptr;
#endif
  // What the entry's restrictLibrarySearch() achieved; the log says so when it fell short.
  platform::LibrarySearch librarySearch = platform::LibrarySearch::systemOnly;
};

// Runs the program; returns when the message loop ends or a stage fails. The exit status is 0.
int runProgram(const ProgramOptions& options);

// Records a start-up stage (and writes it to the diagnostics log when it is open).
void startupStep(const std::string& stage);
// Reports a start-up failure: logged, shown in an error box naming the stage and the log file.
void startupFailure(const std::string& message);
// Writes a trace block to the diagnostics log.
void traceBlock(const std::string& text);

// The main window's procedure: `wnd` under a catch-all.
LRESULT CALLBACK guardWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT wnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sky::shell
