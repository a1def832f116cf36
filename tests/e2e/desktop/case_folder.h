#pragma once
// Per-case folders inside the build tree: a fresh local application data folder and a fresh temporary
// folder for each started program, under SKYRILL_E2E_WORK (a Windows path the harness gives).
#include <string>

#include "driver.h"

namespace e2e {

struct CaseFolder {
  std::wstring root, local, temp;

  CaseFolder() = default;

  // Empties and recreates <work>\<name> with "LocalAppData" and "Temp" inside.
  explicit CaseFolder(const std::string& name) {
    std::wstring work = env(L"SKYRILL_E2E_WORK");
    if (work.empty()) {
      wchar_t t[MAX_PATH] = {};
      GetTempPathW(MAX_PATH, t);
      work = join(t, L"skyrill-e2e");
    }
    root = join(work, wide(name));
    removeTree(root);
    local = join(root, L"LocalAppData");
    temp = join(root, L"Temp");
    makeFolders(local);
    makeFolders(temp);
  }

  // A case folder that looks like an ordinary Windows user's profile, for the cases whose screenshots
  // the guide shows: C:\Users\<user> (emptied first) with AppData\Local and its Temp, Documents and
  // Desktop, so that the paths a window shows are the paths a user's machine shows.
  static CaseFolder user(const std::wstring& user = L"Operator") {
    CaseFolder f;
    f.root = join(L"C:\\Users", user);
    removeTree(f.root);
    f.local = join(f.root, L"AppData\\Local");
    f.temp = join(f.local, L"Temp");
    for (const auto& folder : {f.temp, join(f.root, L"Documents"), join(f.root, L"Desktop")}) makeFolders(folder);
    return f;
  }
  std::wstring documents() const { return join(root, L"Documents"); }

  // The environment entries a started program gets: its own LOCALAPPDATA and temporary folder.
  std::map<std::wstring, std::wstring> environment() const {
    return {{L"LOCALAPPDATA", local}, {L"TEMP", temp}, {L"TMP", temp}};
  }
};

}  // namespace e2e
