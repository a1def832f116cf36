// The program's entry on Windows: wmain takes the arguments as UTF-16 (the ANSI form would lose
// every character outside the code page), converted here to UTF-8.
#include "platform/library_search_win.h"
#include "platform/wide_text_win.h"
#include "query/query.h"

int wmain(int argc, wchar_t** argv) {
  (void)sky::platform::restrictLibrarySearch();  // before any library is loaded
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(sky::platform::narrow(argv[i]));
  return sky::query::run(args);
}
