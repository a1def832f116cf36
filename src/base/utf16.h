#pragma once
// UTF-8 <-> UTF-16. Surrogate pairs form one character; an unpaired surrogate becomes U+FFFD, and
// so does each byte of invalid UTF-8.
#include <string>
#include <string_view>

namespace sky {

std::u16string toUtf16(std::string_view utf8);
std::string fromUtf16(std::u16string_view utf16);
// UTF-16 held as bytes, two per code unit in the given byte order; an odd last byte is ignored.
std::string fromUtf16Bytes(std::string_view bytes, bool bigEndian);

}  // namespace sky
