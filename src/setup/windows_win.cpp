// The installer's system functions, bound by full path through the platform binder, and the calls
// it makes through them.
#include "setup/windows_win.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "platform/sysdll_win.h"
#include "platform/wide_text_win.h"

namespace sky::setup {
namespace {

struct Functions {
  decltype(&MessageBoxW) messageBox = nullptr;
  decltype(&SHGetFolderPathW) getFolderPath = nullptr;
  decltype(&CLSIDFromString) clsidFromString = nullptr;
  decltype(&CoInitializeEx) coInitializeEx = nullptr;
  decltype(&CoUninitialize) coUninitialize = nullptr;
  decltype(&CoCreateInstance) coCreateInstance = nullptr;
  decltype(&RegCreateKeyExW) regCreateKeyEx = nullptr;
  decltype(&RegSetValueExW) regSetValueEx = nullptr;
  decltype(&RegCloseKey) regCloseKey = nullptr;
  decltype(&RegDeleteKeyW) regDeleteKey = nullptr;
};
Functions sys;  // bound once at start, before anything else runs, and never changed afterwards

std::string hex(unsigned long value, bool eightDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, eightDigits ? "%08lx" : "%lx", value);
  return buffer;
}

Error comError(HRESULT hr) { return Error::of("Windows COM error 0x" + hex(static_cast<unsigned long>(hr), true)); }

GUID guid(const wchar_t* text) {
  GUID id{};
  HRESULT hr = sys.clsidFromString(text, &id);
  if (FAILED(hr)) throw SetupFatal(comError(hr).text());
  return id;
}

// Releases a COM interface on every way out.
template <class T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  void** out() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// CoUninitialize last, on every way out after a successful CoInitializeEx.
class ComScope {
 public:
  ComScope() = default;
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (active) sys.coUninitialize();
  }
  bool active = false;
};

// Closes a registry key on every way out.
class KeyOwner {
 public:
  KeyOwner() = default;
  KeyOwner(const KeyOwner&) = delete;
  KeyOwner& operator=(const KeyOwner&) = delete;
  ~KeyOwner() {
    if (key) sys.regCloseKey(key);
  }
  HKEY key = nullptr;
};

std::wstring folderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return w(cut == std::string::npos ? std::string() : path.substr(0, cut));
}

}  // namespace

void bindSystemLibraries() {
  platform::Binder user32(L"user32.dll"), shell32(L"shell32.dll"), ole32(L"ole32.dll"), advapi32(L"advapi32.dll");
  user32.bind(sys.messageBox, "MessageBoxW");
  shell32.bind(sys.getFolderPath, "SHGetFolderPathW");
  ole32.bind(sys.clsidFromString, "CLSIDFromString");
  ole32.bind(sys.coInitializeEx, "CoInitializeEx");
  ole32.bind(sys.coUninitialize, "CoUninitialize");
  ole32.bind(sys.coCreateInstance, "CoCreateInstance");
  advapi32.bind(sys.regCreateKeyEx, "RegCreateKeyExW");
  advapi32.bind(sys.regSetValueEx, "RegSetValueExW");
  advapi32.bind(sys.regCloseKey, "RegCloseKey");
  advapi32.bind(sys.regDeleteKey, "RegDeleteKeyW");
}

// A zero byte is the only UTF-8 that becomes a NUL character; the bridge would leave it out, and the
// installer does not write a name or a value that is not the one it was given.
std::wstring w(const std::string& text) {
  if (text.find('\0') != std::string::npos) throw SetupFatal("A text for Windows contains a zero character");
  return platform::wide(text);
}

int box(const std::string& edition, const std::string& text, unsigned flags) {
  if (!sys.messageBox) return 0;  // before the libraries are bound there is nobody to ask
  return sys.messageBox(nullptr, w(text).c_str(), w(boxTitle(edition)).c_str(), flags);
}

Result<std::string> folder(int id) {
  wchar_t path[MAX_PATH] = {};
  HRESULT hr = sys.getFolderPath(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(hr)) return Error::of("Windows folder lookup failed: 0x" + hex(static_cast<unsigned long>(hr), false));
  std::wstring p(path);
  bool absolute = p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/') &&
                  ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
  if (!absolute) return Error::of("local Windows folder required");
  return platform::narrow(p);
}

Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
               const std::string& description) {
  const GUID shellLink = guid(L"{00021401-0000-0000-C000-000000000046}");
  const GUID shellLinkW = guid(L"{000214F9-0000-0000-C000-000000000046}");
  const GUID persistFile = guid(L"{0000010b-0000-0000-C000-000000000046}");
  const std::wstring wLink = w(link), wTarget = w(target), wArguments = w(arguments), wDescription = w(description),
                     wFolder = folderOf(target);

  ComScope com;  // declared first, so that it ends last
  HRESULT hr = sys.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) return comError(hr);
  com.active = true;
  ComRef<IShellLinkW> shell;
  hr = sys.coCreateInstance(shellLink, nullptr, CLSCTX_INPROC_SERVER, shellLinkW, shell.out());
  if (FAILED(hr)) return comError(hr);
  if (FAILED(hr = shell->SetPath(wTarget.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetArguments(wArguments.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetWorkingDirectory(wFolder.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetDescription(wDescription.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetIconLocation(wTarget.c_str(), 0))) return comError(hr);
  ComRef<IPersistFile> file;
  if (FAILED(hr = shell->QueryInterface(persistFile, file.out()))) return comError(hr);
  if (FAILED(hr = file->Save(wLink.c_str(), TRUE))) return comError(hr);
  return {};
}

Error registerEntry(const std::string& key, const registryValues& values) {
  KeyOwner owner;
  LSTATUS r = sys.regCreateKeyEx(HKEY_CURRENT_USER, w(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &owner.key,
                                 nullptr);
  if (r != ERROR_SUCCESS) {
    owner.key = nullptr;
    return Error::of("registry create error " + std::to_string(r));
  }
  for (const auto& [name, data] : values) {
    std::wstring text = w(data);
    DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    r = sys.regSetValueEx(owner.key, w(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    if (r != ERROR_SUCCESS) return Error::of("registry value error " + std::to_string(r));
  }
  return {};
}

long deleteEntry(const std::string& key) { return sys.regDeleteKey(HKEY_CURRENT_USER, w(key).c_str()); }

}  // namespace sky::setup
