/*
 * Converts between UTF-8 and Windows wide text through base/utf16. wchar_t is read as char16_t,
 * which the static_assert checks.
 */
#include "platform/wide_text_win.h"

#include "base/utf16.h"

namespace sky::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

std::wstring wide(std::string_view text) {
  std::u16string units = toUtf16(text);
  std::wstring out;
  out.reserve(units.size());
  for (char16_t c : units) {
    // Dropping the NUL units turns "a\0b" into L"ab".
    if (c != 0) out.push_back(static_cast<wchar_t>(c));
  }
  return out;
}

std::string narrow(std::wstring_view text) {
  return fromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

}  // namespace sky::platform
