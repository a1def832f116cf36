// The installer's system functions, bound by full path through the platform binder, and the calls
// it makes through them.
#include "setup/windows_win.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "base/utf16.h"
#include "platform/handle_win.h"
#include "platform/sysdll_win.h"
#include "platform/wide_text_win.h"

namespace sky::setup {
namespace {

using platform::Binder;

// Each list names the functions the installer takes from one library; SKY_SYSTEM_FUNCTIONS makes
// from it the type whose members the calls below use, such as user32().MessageBoxW.
#define SKY_SETUP_USER32(X) X(MessageBoxW)
#define SKY_SETUP_SHELL32(X) X(SHGetFolderPathW)
#define SKY_SETUP_OLE32(X) X(CLSIDFromString) X(CoInitializeEx) X(CoUninitialize) X(CoCreateInstance)
#define SKY_SETUP_ADVAPI32(X) X(RegCreateKeyExW) X(RegSetValueExW) X(RegCloseKey) X(RegDeleteKeyW)
SKY_SYSTEM_FUNCTIONS(User32, SKY_SETUP_USER32)
SKY_SYSTEM_FUNCTIONS(Shell32, SKY_SETUP_SHELL32)
SKY_SYSTEM_FUNCTIONS(Ole32, SKY_SETUP_OLE32)
SKY_SYSTEM_FUNCTIONS(Advapi32, SKY_SETUP_ADVAPI32)

// Each list is bound on first use (bindSystemLibraries binds them all at start).
const User32& user32() {
  // A function-local static is bound on the first call, and later calls return the same object; if
  // bindFrom throws, the next call tries again, as the language requires.
  static const User32 lib = User32::bindFrom(Binder(L"user32.dll"));
  return lib;
}
const Shell32& shell32() {
  static const Shell32 lib = Shell32::bindFrom(Binder(L"shell32.dll"));
  return lib;
}
const Ole32& ole32() {
  static const Ole32 lib = Ole32::bindFrom(Binder(L"ole32.dll"));
  return lib;
}
const Advapi32& advapi32() {
  static const Advapi32 lib = Advapi32::bindFrom(Binder(L"advapi32.dll"));
  return lib;
}

using RegistryKey = platform::Owned<platform::RegistryKeyTraits<advapi32>>;

// CoUninitialize, once, for a successful CoInitializeEx.
struct ComInitializationTraits {
  using type = bool;
  // False stands for nothing to undo; shortcut sets true only after CoInitializeEx has succeeded,
  // so close never runs CoUninitialize without a matching initialization.
  static type none() { return false; }
  static void close(type) { ole32().CoUninitialize(); }
};
using ComInitialization = platform::Owned<ComInitializationTraits>;

// On Windows an unsigned long is 32 bits, so at most eight digits and the terminating zero fill
// the buffer. For example, 0x2a gives "0000002a" with eightDigits and "2a" without.
std::string hex(unsigned long value, bool eightDigits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, eightDigits ? "%08lx" : "%lx", value);
  return buffer;
}

// Casting a failing HRESULT, which is negative, to unsigned gives its bit pattern, so the text
// shows the usual eight-digit form.
Error comError(HRESULT hr) { return Error::of("Windows COM error 0x" + hex(static_cast<unsigned long>(hr), true)); }

// A rejected identifier is thrown rather than returned, because the texts passed here are fixed in
// the code.
GUID guid(const wchar_t* text) {
  GUID id{};
  HRESULT hr = ole32().CLSIDFromString(text, &id);
  if (FAILED(hr)) throw SetupFatal(comError(hr).text());
  return id;
}

// The working folder of a shortcut. For example, "C:\A\b.exe" gives "C:\A"; a path without any
// separator gives an empty text.
std::wstring folderOf(const std::string& path) {
  size_t cut = path.find_last_of("\\/");
  return w(cut == std::string::npos ? std::string() : path.substr(0, cut));
}

}  // namespace

void bindSystemLibraries(bool& boxesShown) {
  // Every library is loaded before any function is bound: when one is missing, no box is shown.
  for (const wchar_t* name : {L"user32.dll", L"shell32.dll", L"ole32.dll", L"advapi32.dll"}) (void)Binder(name);
  (void)user32();
  // Set before the other libraries are bound, so runInstaller can show a box when one of them
  // fails.
  boxesShown = true;
  (void)shell32();
  (void)ole32();
  (void)advapi32();
}

// A zero byte is the only UTF-8 that becomes a NUL character; the bridge would leave it out, and the
// installer does not write a name or a value that is not the one it was given.
std::wstring w(const std::string& text) {
  if (text.find('\0') != std::string::npos) throw SetupFatal("A text for Windows contains a zero character");
  return platform::wide(text);
}

// Returns the identifier of the button pressed, which ask compares with kYes.
int box(const std::string& edition, const std::string& text, unsigned flags) {
  return user32().MessageBoxW(nullptr, w(text).c_str(), w(boxTitle(edition)).c_str(), flags);
}

// SHGetFolderPathW writes into a buffer of MAX_PATH characters. Only paths with a drive letter and
// a separator pass: "D:\Data" is accepted, while "\\server\share" and "D:" are refused.
Result<std::string> folder(int id) {
  wchar_t path[MAX_PATH] = {};
  HRESULT hr = shell32().SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path);
  if (FAILED(hr)) return Error::of("Windows folder lookup failed: 0x" + hex(static_cast<unsigned long>(hr), false));
  std::wstring p(path);
  bool absolute = p.size() >= 3 && p[1] == L':' && (p[2] == L'\\' || p[2] == L'/') &&
                  ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z'));
  if (!absolute) return Error::of("local Windows folder required");
  return platform::narrow(p);
}

Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
               const std::string& description) {
  // Every identifier is parsed and every text converted before COM is started, so a throw here
  // leaves no COM state to undo.
  const GUID shellLink = guid(L"{00021401-0000-0000-C000-000000000046}");
  const GUID shellLinkW = guid(L"{000214F9-0000-0000-C000-000000000046}");
  const GUID persistFile = guid(L"{0000010b-0000-0000-C000-000000000046}");
  const std::wstring wLink = w(link), wTarget = w(target), wArguments = w(arguments), wDescription = w(description),
                     wFolder = folderOf(target);

  const Ole32& ole = ole32();
  ComInitialization com;  // declared first, so that it ends last
  HRESULT hr = ole.CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(hr)) return comError(hr);
  // Only now does com own the initialization. Both interface pointers are declared after com, so
  // they are released before CoUninitialize runs.
  com.reset(true);
  platform::ComPtr<IShellLinkW> owner;
  hr = ole.CoCreateInstance(shellLink, nullptr, CLSCTX_INPROC_SERVER, shellLinkW,
                            reinterpret_cast<void**>(owner.receive()));
  if (FAILED(hr)) return comError(hr);
  IShellLinkW* shell = owner.get();
  if (FAILED(hr = shell->SetPath(wTarget.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetArguments(wArguments.c_str()))) return comError(hr);
  // The shortcut starts in the target's own folder and takes its icon from the target.
  if (FAILED(hr = shell->SetWorkingDirectory(wFolder.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetDescription(wDescription.c_str()))) return comError(hr);
  if (FAILED(hr = shell->SetIconLocation(wTarget.c_str(), 0))) return comError(hr);
  platform::ComPtr<IPersistFile> file;
  if (FAILED(hr = shell->QueryInterface(persistFile, reinterpret_cast<void**>(file.receive())))) return comError(hr);
  // TRUE makes the saved link file the object's current file.
  if (FAILED(hr = file.get()->Save(wLink.c_str(), TRUE))) return comError(hr);
  return {};
}

Error registerEntry(const std::string& key, const registryValues& values) {
  const Advapi32& advapi = advapi32();
  RegistryKey owner;
  // Creates the key under HKEY_CURRENT_USER, or opens it if it already exists.
  LSTATUS r = advapi.RegCreateKeyExW(HKEY_CURRENT_USER, w(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                     owner.receive(), nullptr);
  if (r != ERROR_SUCCESS) {
    (void)owner.release();  // nothing was opened
    return Error::of("registry create error " + std::to_string(r));
  }
  for (const auto& [name, data] : values) {
    std::wstring text = w(data);
    // The size is in bytes and includes the terminating zero: "abc" is four wide characters, so
    // eight bytes.
    DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    r = advapi.RegSetValueExW(owner.get(), w(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              bytes);
    // Values written before the failure stay in the registry; the key itself is closed by owner.
    if (r != ERROR_SUCCESS) return Error::of("registry value error " + std::to_string(r));
  }
  return {};
}

// The raw status is returned so that the caller can decide which results count as success.
long deleteEntry(const std::string& key) { return advapi32().RegDeleteKeyW(HKEY_CURRENT_USER, w(key).c_str()); }

}  // namespace sky::setup
