#pragma once
// The desktop program's entry: the start-up stages with their diagnostics log, the message loop,
// and the containment of unexpected failures at the entry and around the window procedure.
#include <windows.h>

#include <optional>
#include <string>

#include "app/edition.h"
#include "app/theme.h"
#include "platform/library_search_win.h"

namespace sky::shell {

// Test builds only: hooks that make a command or the start-up load fail on purpose, and a stand-in
// for the system's high-contrast setting. The shipped program passes none.
struct TestHooks {
  void (*command)(int id) = nullptr;  // called before WM_COMMAND with this id is dispatched
  void (*startupLoad)() = nullptr;    // called before the start-up load
  std::optional<theme::HighContrast> highContrast;  // replaces the system's answer when set
};

struct ProgramOptions {
  Edition edition = Edition::standard;
  const TestHooks* hooks = nullptr;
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
const TestHooks& testHooks();

// The main window's procedure: `wnd` under a catch-all.
LRESULT CALLBACK guardWnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT wnd(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sky::shell
