/*
 * Gets the system's sentence for an error code from FormatMessageW, converted to UTF-8 with its
 * line break trimmed.
 */
#include <windows.h>

#include <type_traits>

#include "platform/system_error.h"
#include "platform/wide_text_win.h"

namespace sky::platform {

static_assert(std::is_same_v<SystemCode, DWORD>);

std::string systemText(SystemCode code) {
  wchar_t* buffer = nullptr;
  DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string text;
  // n counts only the characters written, so the view ends before the terminating NUL.
  if (n != 0 && buffer) text = narrow({buffer, n});
  if (buffer) LocalFree(buffer);
  // System messages end in "\r\n", sometimes after a space; all of these are trimmed.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  // A code with no message still gives readable text, such as "error 1234".
  if (text.empty()) text = "error " + std::to_string(code);
  return text;
}

}  // namespace sky::platform
