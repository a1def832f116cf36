#pragma once
// Per-case folders inside the build tree: a fresh local application data folder and a fresh temporary
// folder for each started program, under SKYRILL_E2E_WORK (a Windows path the harness gives).
#include <string>

#include "driver.h"

namespace e2e {

struct CaseFolder {
  std::wstring root, local, temp;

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

  // The environment entries a started program gets: its own LOCALAPPDATA and temporary folder.
  std::map<std::wstring, std::wstring> environment() const {
    return {{L"LOCALAPPDATA", local}, {L"TEMP", temp}, {L"TMP", temp}};
  }
};

}  // namespace e2e
