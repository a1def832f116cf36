// SkyrillSetup's entry: binds the system libraries, reads the payload resource and runs the driver
// with Windows behind its port. Built once per edition (SKYRILL_SETUP_EDITION).
#include <windows.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory.h"
#include "platform/handle_win.h"
#include "platform/library_search_win.h"
#include "platform/sysdll_win.h"
#include "platform/system_error.h"
#include "platform/wide_text_win.h"
#include "setup/driver.h"
#include "setup/windows_win.h"

#ifndef SKYRILL_SETUP_EDITION
#error "SKYRILL_SETUP_EDITION names the edition this installer is built for"
#endif

namespace sky::setup {
namespace {

const std::string kEdition = SKYRILL_SETUP_EDITION;
constexpr int kPayloadResource = 101;

// The ZIP archive carried as a resource of this executable; empty when there is none.
std::string_view payloadResource() {
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(kPayloadResource), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(nullptr, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const char*>(bytes), SizeofResource(nullptr, found)};
}

class WindowsPort : public SetupPort {
 public:
  lockState lock(const std::string& name, std::string& why) override {
    mutex_.reset(CreateMutexW(nullptr, FALSE, w(name).c_str()));
    DWORD code = GetLastError();
    if (!mutex_) {
      why = platform::systemText(code);
      return lockState::failed;
    }
    return code == ERROR_ALREADY_EXISTS ? lockState::held : lockState::obtained;
  }
  void release() override { mutex_.reset(); }
  Result<std::string> folder(int id) override { return setup::folder(id); }
  bool ask(const std::string& question) override { return box(kEdition, question, kQuestion) == kYes; }
  void report(const std::string& text) override { box(kEdition, text, kInformation); }
  void fail(const std::string& text) override { box(kEdition, text, kErrorIcon); }
  Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
                 const std::string& description) override {
    return setup::shortcut(link, target, arguments, description);
  }
  Error registerEntry(const std::string& key, const registryValues& values) override {
    return setup::registerEntry(key, values);
  }
  long deleteEntry(const std::string& key) override { return setup::deleteEntry(key); }
  Result<std::string> ownPath() override {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (n == 0) return Error::of("path of the installer: " + platform::systemText(GetLastError()));
      if (n < path.size()) return platform::narrow(path.substr(0, n).c_str());
      if (path.size() >= 32768) return Error::of("path of the installer: too long");
      path.resize(path.size() * 2);
    }
  }

 private:
  platform::KernelHandle mutex_;
};

std::vector<std::string> arguments() {
  std::vector<std::string> out;
  for (int i = 1; i < __argc; ++i) out.push_back(platform::narrow(__wargv[i]));
  return out;
}

int runInstaller() {
  try {
    platform::sysdll(L"user32.dll");
  } catch (const std::exception&) {
    return 1;  // without the system folder no library can be loaded, not even to show a box
  }
  bool boxesShown = false;  // before user32 is bound there is nobody to ask
  try {
    bindSystemLibraries(boxesShown);
    WindowsPort port;
    return setupMain(port, payloadResource(), kEdition, arguments());
  } catch (const std::exception& e) {
    if (boxesShown) box(kEdition, failureText(e), kErrorIcon);
  } catch (...) {
    if (boxesShown) box(kEdition, "Unexpected failure", kErrorIcon);
  }
  return 0;
}

}  // namespace
}  // namespace sky::setup

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The installer has no diagnostics log: where only the fallback was possible it goes on silently.
  (void)sky::platform::restrictLibrarySearch();  // before any library is loaded
  return sky::setup::runInstaller();
}
