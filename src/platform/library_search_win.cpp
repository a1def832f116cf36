#include "platform/library_search_win.h"

#include <windows.h>

#include <bit>

namespace sky::platform {

LibrarySearch restrictLibrarySearch() {
  // Bound by name: Windows 7 has it only with its update KB2533623 (and the headers declare it only for
  // Windows 8 and later).
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
  auto setDefault = kernel ? std::bit_cast<SetDefaultDllDirectoriesFn>(
                                 ::GetProcAddress(kernel, "SetDefaultDllDirectories"))
                           : nullptr;
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) return LibrarySearch::systemOnly;
  ::SetDllDirectoryW(L"");
  return LibrarySearch::noCurrentFolder;
}

}  // namespace sky::platform
