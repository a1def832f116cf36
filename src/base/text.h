#pragma once
// Text helpers over UTF-8 std::string.
#include <string>
#include <string_view>

namespace sky {

// Surrounding white space (as Unicode defines it) removed.
std::string_view trimSpace(std::string_view s);

// Surrounding white space removed, then every character upper-cased by the Unicode simple case
// mapping: the one normalisation before every comparison of callsigns, grids, bands and keywords.
std::string normalized(std::string_view s);

// Every character upper-cased by the Unicode simple case mapping; nothing trimmed.
std::string upperCase(std::string_view s);

// ASCII-only upper-casing of bytes (used where the rules speak of bytes, not characters).
std::string upperAscii(std::string_view s);

}  // namespace sky
