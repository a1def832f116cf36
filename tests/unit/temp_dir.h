#pragma once
// A fresh folder of its own for each test, in the user's temporary folder, removed with everything
// in it when the test ends. Also small helpers to put bytes into files and read them back.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <random>
#include <string>
#include <string_view>

#include "platform/file.h"

namespace sky::testing {

class TempDir {
 public:
  TempDir() {
    auto base = platform::tempDirectory();
    if (!base.ok()) {
      ADD_FAILURE() << base.error.text();
      return;
    }
    std::random_device random;
    for (int attempt = 0; attempt < 20 && path_.empty(); ++attempt) {
      std::string candidate = platform::joinPath(base.value, "skyrill-test-" + std::to_string(random()));
      if (!platform::createDirectory(candidate)) path_ = candidate;
    }
    if (path_.empty()) ADD_FAILURE() << "cannot create a temporary folder in " << base.value;
  }
  ~TempDir() {
    if (path_.empty()) return;
    if (Error e = platform::removeTree(path_)) ADD_FAILURE() << e.text();
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return platform::joinPath(path_, name); }

 private:
  std::string path_;
};

// Creates a new file holding `bytes`; returns the error of the first failing step.
inline Error writeNewFile(const std::string& path, std::string_view bytes) {
  auto file = platform::File::createNew(path);
  if (!file.ok()) return file.error;
  if (Error e = file.value.writeAll(bytes)) return e;
  return file.value.close();
}

// Whether anything has that name; a failed look is a test failure.
inline bool exists(const std::string& path) {
  auto info = platform::pathInfo(path);
  EXPECT_TRUE(info.ok()) << info.error.text();
  return info.ok() && info.value.exists;
}

// The whole content of a file, read through the platform layer; failures are test failures.
inline std::string readWholeFile(const std::string& path) {
  auto file = platform::File::openRead(path);
  if (!file.ok()) {
    ADD_FAILURE() << file.error.text();
    return {};
  }
  std::string out;
  char buffer[4096];
  for (;;) {
    auto n = file.value.read(buffer, sizeof buffer);
    if (!n.ok()) {
      ADD_FAILURE() << n.error.text();
      return out;
    }
    if (n.value == 0) return out;
    out.append(buffer, n.value);
  }
}

// The fixture folder (tests/data as the build copied it into the build tree) as this build sees it:
// under Wine, drive Z: is the Unix root.
inline std::string testData(std::string_view name) {
#ifdef _WIN32
  std::string base = "Z:" SKYRILL_TEST_DATA;
  for (char& c : base) {
    if (c == '/') c = '\\';
  }
  std::string rel(name);
  for (char& c : rel) {
    if (c == '/') c = '\\';
  }
  return platform::joinPath(base, rel);
#else
  return platform::joinPath(SKYRILL_TEST_DATA, name);
#endif
}

// Wine shows a Unix symbolic link as the file it points to (no reparse point), and it cannot make
// Windows links: tests of link detection run natively and on Windows itself.
inline bool runningUnderWine() {
#ifdef _WIN32
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

}  // namespace sky::testing
