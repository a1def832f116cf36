#pragma once
// UTF-8 decoding and encoding, Unicode white space and simple upper-case mapping.
#include <string>
#include <string_view>

namespace sky {

inline constexpr char32_t kInvalidUtf8 = 0xFFFFFFFF;

// Decodes the character at `pos`; `len` receives its byte length (1 for an invalid byte, which
// yields kInvalidUtf8). Overlong forms, surrogates and values above U+10FFFF are invalid.
char32_t decodeUtf8(std::string_view s, size_t pos, size_t& len);
void appendUtf8(std::string& out, char32_t c);
bool validUtf8(std::string_view s);

bool isUnicodeSpace(char32_t c);  // the White_Space property
char32_t simpleUpper(char32_t c);   // Unicode simple uppercase mapping

}  // namespace sky
