// Opening a document with its associated application (ShellExecuteW of shell32, bound from the
// system directory on first use).
#include <stdexcept>

#include "shell/call_win.h"
#include "shell/dialogs_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

bool shellOpen(HWND owner, const std::string& path) {
  const Shell32* library = nullptr;
  try {
    library = &shell32();
  } catch (const std::runtime_error&) {
    return false;  // shell32 missing from the system directory: Windows cannot open it
  }
  HINSTANCE result =
      library->ShellExecuteW(owner, L"open", wide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace sky::shell
