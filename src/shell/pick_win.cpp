// The open and save dialogs of comdlg32. The path comes back as the operator chose it; the local-path
// rule is the application's (app/pick.h).
#include <algorithm>
#include <string>
#include <vector>

#include "app/pick.h"
#include "shell/call_win.h"
#include "shell/dialogs_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

namespace {

constexpr size_t fileBufferUnits = 32768;

static_assert(sizeof(OPENFILENAMEW) == (sizeof(void*) == 4 ? 88 : 152), "the published dialog record");

// One filter: display text, NUL, pattern, and the NUL that ends the list.
std::wstring filterText(const fileFilter& f) {
  std::wstring out = wide(f.display);
  out.push_back(L'\0');
  out += wide(f.pattern);
  out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

}  // namespace

Result<std::string> pickFile(HWND owner, PickMode mode, const std::string& kind) {
  Result<std::string> result;
  std::wstring filter = filterText(filterFor(kind));
  std::wstring defaultExtension = wide(kind);
  std::vector<wchar_t> file(fileBufferUnits, L'\0');
  if (mode == PickMode::save) {
    std::wstring name = wide(proposedName(kind));
    name.copy(file.data(), std::min(name.size(), fileBufferUnits - 1));
  }

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(fileBufferUnits);
  ofn.lpstrDefExt = defaultExtension.c_str();
  ofn.Flags = pickFlags(mode);

  const Comdlg32& dialogs = comdlg32();
  BOOL chosen = mode == PickMode::save ? dialogs.GetSaveFileNameW(&ofn) : dialogs.GetOpenFileNameW(&ofn);
  if (!chosen) {
    DWORD code = dialogs.CommDlgExtendedError();
    if (code != 0) result.error = pickFailure(code);
    return result;  // no code: cancelled
  }
  file.back() = L'\0';
  result.value = narrow(file.data());
  return result;
}

}  // namespace sky::shell
