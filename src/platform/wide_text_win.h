#pragma once
// The bridge between the program's UTF-8 text and the UTF-16 text of Windows calls; base/utf16.h
// converts. One rule for NUL characters: Windows reads a text only up to its first NUL, so `wide`
// leaves every NUL out rather than let the rest of the text vanish unseen.
#include <string>
#include <string_view>

namespace sky::platform {

// `text` as UTF-16 for a Windows call, without NUL characters. Pass `.c_str()` of the result: it
// lives to the end of the full expression that made it.
std::wstring wide(std::string_view text);

// UTF-16 from Windows as UTF-8, every unit in `text` converted.
std::string narrow(std::wstring_view text);

}  // namespace sky::platform
