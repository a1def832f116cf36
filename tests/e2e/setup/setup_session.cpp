// The installer's e2e driver: processes, message boxes, shell links, registry and files.
#include "setup_session.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <chrono>
#include <thread>

namespace setup_e2e {
namespace {

struct Search {
  DWORD pid;
  HWND found;
};

BOOL CALLBACK findBox(HWND hwnd, LPARAM lparam) {
  // The Search travels through EnumWindows' LPARAM: pid goes in and the matching window comes out
  // in found.
  auto* s = reinterpret_cast<Search*>(lparam);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, 64);
  // "#32770" is the dialog class that message boxes use. The first visible one owned by the
  // process is taken, and returning FALSE stops the enumeration there.
  if (pid == s->pid && IsWindowVisible(hwnd) && std::wstring(cls) == L"#32770") {
    s->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

std::wstring textOf(HWND hwnd) {
  wchar_t buffer[4096] = {};
  DWORD_PTR ignored = 0;
  // On a hung window the call gives up after 2 s, and the zero-filled buffer then yields an empty
  // string. Text longer than 4095 characters is cut off.
  SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &ignored);
  return buffer;
}

const wchar_t kShellFolders[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

}  // namespace

Outcome runSetup(const std::wstring& exe, const std::wstring& arguments, std::deque<int> answers) {
  Outcome out;
  std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW si{sizeof si};
  PROCESS_INFORMATION pi{};
  auto start = std::chrono::steady_clock::now();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    return out;
  }
  // Polls every 20 ms for up to 60 s. The process ending stops the loop; otherwise each pass looks
  // for a visible box of that process.
  const auto deadline = start + std::chrono::seconds(60);
  HWND answered = nullptr;
  while (std::chrono::steady_clock::now() < deadline) {
    if (WaitForSingleObject(pi.hProcess, 20) == WAIT_OBJECT_0) {
      out.finished = true;
      break;
    }
    Search s{pi.dwProcessId, nullptr};
    EnumWindows(findBox, reinterpret_cast<LPARAM>(&s));
    // answered holds the last box clicked, so a box whose posted click has not yet closed it is
    // not recorded or answered twice.
    if (!s.found || s.found == answered) continue;
    Box box;
    box.title = textOf(s.found);
    // 0xFFFF is the control id of the box's message text.
    box.text = textOf(GetDlgItem(s.found, 0xFFFF));
    HWND yes = GetDlgItem(s.found, IDYES);
    box.question = yes != nullptr;
    int button = IDOK;
    if (box.question) {
      // A box with Yes takes the next answer, or No once the answers run out; any other box gets
      // OK.
      button = answers.empty() ? IDNO : answers.front();
      if (!answers.empty()) answers.pop_front();
    }
    out.boxes.push_back(box);
    HWND target = GetDlgItem(s.found, button);
    if (target) PostMessageW(target, BM_CLICK, 0, 0);
    answered = s.found;
  }
  // A process still running at the deadline is killed with exit code 99, which fails run()'s
  // exit-code check.
  if (!out.finished) TerminateProcess(pi.hProcess, 99);
  GetExitCodeProcess(pi.hProcess, &out.exitCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return out;
}

std::optional<std::wstring> readText(const std::wstring& key, const std::wstring& name) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 0;
  std::optional<std::wstring> out;
  // Only REG_SZ data made of whole wide characters is read. A missing key or value, another type,
  // or data without a final zero gives nullopt.
  if (RegQueryValueExW(k, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
      size >= sizeof(wchar_t) && size % sizeof(wchar_t) == 0) {
    std::wstring data(size / sizeof(wchar_t), L'\0');
    if (RegQueryValueExW(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS &&
        data.back() == L'\0') {
      data.pop_back();  // the terminating zero is part of the stored bytes
      out = data;
    }
  }
  RegCloseKey(k);
  return out;
}

bool keyExists(const std::wstring& key) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void redirectShellFolders(const std::wstring& local, const std::wstring& programs, const std::wstring& desktop) {
  HKEY k = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
  auto set = [&](const wchar_t* name, const std::wstring& value) {
    // The size includes the terminating zero; the values are stored as REG_EXPAND_SZ.
    RegSetValueExW(k, name, 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  };
  set(L"Local AppData", local);
  set(L"Programs", programs);
  set(L"Desktop", desktop);
  RegCloseKey(k);
}

void restoreShellFolders() {
  HKEY k = nullptr;
  // Deletes the three values instead of writing back earlier ones, so values set before SetUp are
  // not kept.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_WRITE, &k) != ERROR_SUCCESS) return;
  RegDeleteValueW(k, L"Local AppData");
  RegDeleteValueW(k, L"Programs");
  RegDeleteValueW(k, L"Desktop");
  RegCloseKey(k);
}

// Lists one folder's entries without recursing, skipping "." and "..", in the order FindNextFileW
// returns them. A missing folder gives an empty list.
std::vector<std::wstring> listNames(const std::wstring& folder) {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW data;
  HANDLE h = FindFirstFileW(join(folder, L"*").c_str(), &data);
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") out.push_back(name);
  } while (FindNextFileW(h, &data));
  FindClose(h);
  return out;
}

}  // namespace setup_e2e
