// Starting programs with an environment of their own, waiting for them, capturing a console program's
// output; text conversion and polling.
#include <stdexcept>
#include <thread>

#include "driver.h"

namespace e2e {

// Two passes: first asks for the length in wide characters, then converts into a string of exactly
// that size; empty input returns early, since a zero length cannot be converted.
std::wstring wide(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& s) {
  if (s.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Polls every 20 ms; after the deadline it checks once more, so a condition met during the last
// sleep still counts as true.
bool waitUntil(const std::function<bool()>& done, Duration limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return done();
    std::this_thread::sleep_for(20ms);
  }
}

namespace {

// Quotes an argument so it splits back unchanged. Backslashes are doubled only before a quote or
// the closing quote: a\"b becomes "a\\\"b", and an empty argument becomes "".
std::wstring quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}

std::wstring commandLine(const std::wstring& exe, const std::vector<std::wstring>& args) {
  std::wstring line = quoted(exe);
  for (const auto& a : args) line += L" " + quoted(a);
  return line;
}

std::wstring upper(std::wstring s) {
  for (auto& c : s) c = static_cast<wchar_t>(towupper(c));
  return s;
}

// The driver's environment with the given entries replaced, as a CreateProcessW block.
std::wstring environmentBlock(const std::map<std::wstring, std::wstring>& changes) {
  // Keyed by upper-cased name so that a change replaces an existing variable whatever its case,
  // and the block comes out ordered by that key.
  std::map<std::wstring, std::wstring> entries;  // upper-cased name -> "Name=value"
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
    std::wstring entry = p;
    size_t eq = entry.find(L'=', 1);  // names like "=C:" start with '='
    if (eq == std::wstring::npos) continue;
    entries[upper(entry.substr(0, eq))] = entry;
  }
  FreeEnvironmentStringsW(block);
  for (const auto& [name, value] : changes) {
    // An empty value removes the variable instead of setting it to nothing.
    if (value.empty()) {
      entries.erase(upper(name));
    } else {
      entries[upper(name)] = name + L"=" + value;
    }
  }
  std::wstring out;
  for (const auto& [key, entry] : entries) {
    out += entry;
    out += L'\0';
  }
  // The block ends with an extra NUL after the last entry's own.
  out += L'\0';
  return out;
}

}  // namespace

Program::Program(Program&& other) noexcept : process_(other.process_), pid_(other.pid_) {
  other.process_ = nullptr;
  other.pid_ = 0;
}

// Any process already held is killed before it is replaced.
Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    kill();
    process_ = other.process_;
    pid_ = other.pid_;
    other.process_ = nullptr;
    other.pid_ = 0;
  }
  return *this;
}

Program::~Program() { kill(); }

namespace {
// Maps a pid to the id of its first thread; start() fills it and no entry is ever removed.
std::map<DWORD, DWORD>& mainThreads() {
  static std::map<DWORD, DWORD> threads;
  return threads;
}
}  // namespace

// Gives 0 for a pid that start() did not create.
DWORD mainThreadOf(DWORD pid) {
  auto it = mainThreads().find(pid);
  return it == mainThreads().end() ? 0 : it->second;
}

Program Program::start(const std::wstring& exe, const std::vector<std::wstring>& args,
                       const std::map<std::wstring, std::wstring>& env, const std::wstring& folder) {
  std::wstring line = commandLine(exe, args);
  std::wstring block = environmentBlock(env);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  // Copied into a string because lpDesktop needs a writable pointer.
  std::wstring desktop = startDesktop() ? startDesktop() : L"";
  if (!desktop.empty()) si.lpDesktop = desktop.data();
  PROCESS_INFORMATION pi{};
  // CreateProcessW may modify the command line, so the string's own buffer is passed; the block is
  // wide, hence CREATE_UNICODE_ENVIRONMENT.
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                      block.data(), folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    throw std::runtime_error("CreateProcessW failed for " + narrow(exe) + ": error " +
                             std::to_string(GetLastError()));
  }
  // Only the thread id is kept; its handle is not needed.
  CloseHandle(pi.hThread);
  mainThreads()[pi.dwProcessId] = pi.dwThreadId;
  Program p;
  p.process_ = pi.hProcess;
  p.pid_ = pi.dwProcessId;
  return p;
}

bool Program::running() const {
  return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

// Gives no value when there is no process or it has not ended within limit, whose count
// WaitForSingleObject takes as milliseconds.
std::optional<DWORD> Program::waitExit(Duration limit) const {
  if (!process_) return std::nullopt;
  if (WaitForSingleObject(process_, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

// A still-running process is ended with exit code 99 and given up to 5 s to go before its handle
// is closed.
void Program::kill() {
  if (!process_) return;
  if (running()) {
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
  process_ = nullptr;
  pid_ = 0;
}

std::string runCapture(const std::wstring& exe, const std::vector<std::wstring>& args, DWORD& code) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) throw std::runtime_error("CreatePipe failed");
  // Only the write end should be inherited, so the child cannot hold the read end open.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                           nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = nul;
  si.hStdOutput = writeEnd;
  si.hStdError = nul;
  PROCESS_INFORMATION pi{};
  std::wstring line = commandLine(exe, args);
  BOOL ok = CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &si, &pi);
  // Saved before the CloseHandle calls below can overwrite the error.
  DWORD error = GetLastError();
  // With the driver's copy of the write end closed, ReadFile reports the end once the child's
  // copies close.
  CloseHandle(writeEnd);
  if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
  if (!ok) {
    CloseHandle(readEnd);
    throw std::runtime_error("CreateProcessW failed for " + narrow(exe) + ": error " + std::to_string(error));
  }
  std::string out;
  char buffer[65536];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  CloseHandle(readEnd);
  WaitForSingleObject(pi.hProcess, INFINITE);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  return out;
}

}  // namespace e2e
