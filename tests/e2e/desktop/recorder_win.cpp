// The e2e cases' document viewer: the program the Wine prefix opens documents with while a case runs.
// Started as `recorder.exe RECORD DOCUMENT`, it appends the document's path as one UTF-8 line to the
// file RECORD and ends, showing nothing, so a case can tell exactly which file a program opened.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int count = 0;
  LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return 2;
  std::wstring document = args[2];
  int n = WideCharToMultiByte(CP_UTF8, 0, document.data(), static_cast<int>(document.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string line(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, document.data(), static_cast<int>(document.size()), line.data(), n, nullptr,
                      nullptr);
  line += '\n';
  HANDLE file = CreateFileW(args[1], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
  LocalFree(args);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  BOOL ok = WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == line.size() ? 0 : 1;
}
