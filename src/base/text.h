#pragma once
// Text helpers over UTF-8 std::string.
#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

// Surrounding white space (as Unicode defines it) removed.
std::string_view trimSpace(std::string_view s);

// Surrounding white space removed, then every character upper-cased by the Unicode simple case
// mapping: the one normalisation before every comparison of callsigns, grids, bands and keywords.
std::string normalized(std::string_view s);

// normalized(text) == want, without building the normalised copy when the text is ASCII: the
// comparison made for every record of a large workspace.
bool normalizedEquals(std::string_view text, std::string_view want);

// Every character upper-cased by the Unicode simple case mapping; nothing trimmed.
std::string upperCase(std::string_view s);

// Every character upper-cased by the Unicode full case mapping, where one character may become
// several ("straße" becomes "STRASSE"); nothing trimmed.
std::string fullUpperCase(std::string_view s);

// The first eight bytes of the text as one number, the first byte highest and missing bytes zero.
// Two texts whose prefixes differ compare (byte by byte) as their prefixes do; only equal prefixes
// need the texts themselves compared. A cheap first step when sorting many short texts.
uint64_t bytePrefix(std::string_view s);

// ASCII-only upper-casing of bytes (used where the rules speak of bytes, not characters).
std::string upperAscii(std::string_view s);

}  // namespace sky
