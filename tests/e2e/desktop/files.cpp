// Files and folders of the cases.
#include <stdexcept>

#include "driver.h"

namespace e2e {

// Reads the whole file in 64 KB pieces until ReadFile fails or returns 0 bytes. Sharing read,
// write and delete lets it read a file another process still holds open.
std::string readFile(const std::wstring& path) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + narrow(path));
  std::string out;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(f, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  CloseHandle(f);
  return out;
}

// CREATE_ALWAYS empties an existing file. The handle is closed before the check, so a short or
// failed write still releases it.
void writeFile(const std::wstring& path, const std::string& bytes) {
  HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + narrow(path));
  DWORD done = 0;
  BOOL ok = WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(f);
  if (!ok || done != bytes.size()) throw std::runtime_error("cannot write " + narrow(path));
}

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

void makeFolders(const std::wstring& path) {
  // Starts at 3 to step over a drive root such as "C:\". Each prefix ending before a backslash,
  // and then the whole path, is created: "C:\a\b" makes "C:\a" and then "C:\a\b". Errors such as
  // an existing folder are ignored; only the final check decides.
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  }
  if (!exists(path)) throw std::runtime_error("cannot create " + narrow(path));
}

// Depth first, with each file's read-only attribute cleared before deleting it. Failures are
// ignored, and the folder itself is removed last, after FindClose.
void removeTree(const std::wstring& path) {
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(join(path, L"*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::wstring name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      std::wstring full = join(path, name);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        removeTree(full);
      } else {
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(full.c_str());
      }
    } while (FindNextFileW(h, &found));
    FindClose(h);
  }
  RemoveDirectoryW(path.c_str());
}

// Returns bare names, not full paths, and skips folders; a missing folder or no match gives an
// empty list.
std::vector<std::wstring> listFiles(const std::wstring& folder, const std::wstring& pattern) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW(join(folder, pattern).c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) out.push_back(found.cFileName);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  return out;
}

std::wstring join(const std::wstring& a, const std::wstring& b) {
  if (a.empty() || a.back() == L'\\') return a + b;
  return a + L"\\" + b;
}

// A trailing newline adds no empty last line; "a\n\nb" gives "a", "", "b". Carriage returns stay
// in the lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// The first call returns the size including the terminator, the second the length without it, so
// resize drops the terminator. An empty value also yields the fallback.
std::wstring env(const wchar_t* name, const std::wstring& fallback) {
  DWORD n = GetEnvironmentVariableW(name, nullptr, 0);
  if (n == 0) return fallback;
  std::wstring out(n, L'\0');
  n = GetEnvironmentVariableW(name, out.data(), n);
  out.resize(n);
  return out.empty() ? fallback : out;
}

}  // namespace e2e
