#pragma once
// Driving SkyrillSetup as a person would under Wine: start it, read each message box it shows,
// answer questions from a script and confirm reports; and look at what it left behind (files,
// shell links, registry values). Test code: links the Windows libraries directly.
#include <windows.h>

#include "driver.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace setup_e2e {

struct Box {
  std::wstring title;
  std::wstring text;
  bool question = false;  // Yes and No buttons
};

struct Outcome {
  std::vector<Box> boxes;
  DWORD exitCode = 0;
  bool finished = false;  // ended by itself within the time allowed
  double seconds = 0;     // from start to end, boxes included
};

// Runs `exe` with `arguments`; questions are answered from `answers` (IDYES / IDNO; none left: IDNO),
// reports and errors with OK.
Outcome runSetup(const std::wstring& exe, const std::wstring& arguments, std::deque<int> answers);

using Link = e2e::Shortcut;
inline std::optional<Link> readLink(const std::wstring& path) { return e2e::readShortcut(path); }

// A REG_SZ value under HKEY_CURRENT_USER; nullopt when missing or of another type or size.
std::optional<std::wstring> readText(const std::wstring& key, const std::wstring& name);
bool keyExists(const std::wstring& key);

// Points the user's local application data, Start-menu programs and desktop folders at the given
// paths for programs started from now on.
void redirectShellFolders(const std::wstring& local, const std::wstring& programs, const std::wstring& desktop);
void restoreShellFolders();

// Files, folders and text from the desktop driver (driver.h).
using e2e::join;
using e2e::makeFolders;
using e2e::readFile;
using e2e::writeFile;
// Every name in a folder, files and folders alike.
std::vector<std::wstring> listNames(const std::wstring& folder);

}  // namespace setup_e2e
