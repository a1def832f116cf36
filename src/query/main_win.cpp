// The program's entry on Windows: wmain takes the arguments as UTF-16 (the ANSI form would lose
// every character outside the code page), converted here to UTF-8.
#include "base/utf16.h"
#include "platform/library_search_win.h"
#include "query/query.h"

int wmain(int argc, wchar_t** argv) {
  (void)sky::platform::restrictLibrarySearch();  // before any library is loaded
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(sky::fromUtf16(reinterpret_cast<const char16_t*>(argv[i])));
  return sky::query::run(args);
}
