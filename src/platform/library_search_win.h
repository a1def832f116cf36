#pragma once
// Where the libraries this process loads are looked for. Our own loads name the system directory in
// full (sysdll_win.h), but the libraries those load in turn (version, uxtheme, comctl32, shell32 ...)
// are looked for by bare name, and by default the program's own folder comes first: a copy planted
// beside the program (an installer in a Downloads folder) would run inside it. Every entry point calls
// restrictLibrarySearch() first, before any library other than kernel32 is loaded.
namespace sky::platform {

enum class LibrarySearch {
  // SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32): the system directory alone.
  systemOnly,
  // SetDefaultDllDirectories is missing (Windows 7 without its update): SetDllDirectoryW(L"") took the
  // current folder out of the search; the program's own folder still comes first.
  noCurrentFolder,
};

LibrarySearch restrictLibrarySearch();

}  // namespace sky::platform
