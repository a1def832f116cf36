// The entry of one build of the desktop program. Built once per edition (SKYRILL_EDITION_X1ZD) and,
// for the tests only, once more with SKYRILL_TEST_HOOKS, which adds a way to make a command or the
// start-up load fail on purpose. The shipped program carries none of that code.
#include <windows.h>

#include "platform/library_search_win.h"
#include "shell/shell_window_win.h"
#include "shell/startup_win.h"

#if SKYRILL_TEST_HOOKS
#include "shell/program/test_hooks_win.h"
#endif

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  sky::shell::ProgramOptions options;
  options.librarySearch = sky::platform::restrictLibrarySearch();  // before any library is loaded
#ifdef SKYRILL_EDITION_X1ZD
  options.edition = sky::Edition::x1zd;
#endif
#if SKYRILL_TEST_HOOKS
  const sky::shell::TestHooks hooks = sky::shell::hooksFromEnvironment();
  options.hooks = &hooks;
#endif
  sky::shell::ShellWindow shell(options.edition);  // the program's one window state
  return sky::shell::runProgram(options, shell);
}
