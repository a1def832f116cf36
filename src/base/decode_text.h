#pragma once
// Text files as the program reads them: UTF-8 or UTF-16 with a byte-order mark, decoded to UTF-8.
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky {

// UTF-8 text without NUL from UTF-8 (with or without a byte-order mark) or UTF-16 with its
// byte-order mark, either byte order.
Result<std::string> decodeText(std::string_view bytes);

// The same, reusing the buffer of `bytes` for the text when they are UTF-8 already (nearly every
// file), so that a file is held in memory once rather than twice.
Result<std::string> decodeText(std::string&& bytes);

}  // namespace sky
