// Shell links read back through IShellLinkW, as the shell itself reads them.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "driver.h"

namespace e2e {

// Nothing when the file is missing or creating the link object, getting its file interface or
// loading fails; otherwise a Shortcut whose fields are each filled only when their getter
// succeeds.
std::optional<Shortcut> readShortcut(const std::wstring& path) {
  if (!exists(path)) return std::nullopt;
  std::optional<Shortcut> result;
  // COM is released only when this call succeeded, which includes the case where the thread
  // already had it, so the counts stay balanced.
  HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        Shortcut s;
        wchar_t buffer[MAX_PATH * 2] = {};
        // SLGP_RAWPATH gives the target as stored, without expanding environment variables.
        if (SUCCEEDED(link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH))) s.target = buffer;
        buffer[0] = 0;
        if (SUCCEEDED(link->GetArguments(buffer, MAX_PATH * 2))) s.arguments = buffer;
        buffer[0] = 0;
        if (SUCCEEDED(link->GetWorkingDirectory(buffer, MAX_PATH * 2))) s.workingFolder = buffer;
        buffer[0] = 0;
        if (SUCCEEDED(link->GetDescription(buffer, MAX_PATH * 2))) s.description = buffer;
        buffer[0] = 0;
        int index = -1;
        // On failure iconPath and iconIndex keep their defaults.
        if (SUCCEEDED(link->GetIconLocation(buffer, MAX_PATH * 2, &index))) {
          s.iconPath = buffer;
          s.iconIndex = index;
        }
        result = s;
      }
      file->Release();
    }
    link->Release();
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return result;
}

std::vector<std::wstring> splitArguments(const std::wstring& arguments) {
  std::vector<std::wstring> out;
  // Blank or whitespace-only arguments give an empty list without calling the parser.
  if (arguments.find_first_not_of(L" \t") == std::wstring::npos) return out;
  // CommandLineToArgvW reads its first word as a program name: a stand-in goes first.
  std::wstring line = L"program " + arguments;
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(line.c_str(), &count);
  if (!args) return out;
  // Index 0 is the prefixed word and is dropped; quoting follows the shell's rules, so L"a \"b
  // c\"" gives {L"a", L"b c"}.
  for (int i = 1; i < count; ++i) out.emplace_back(args[i]);
  // The whole array is one block from the parser, freed once.
  LocalFree(args);
  return out;
}

}  // namespace e2e
