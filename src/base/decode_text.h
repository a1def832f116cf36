#pragma once
// Text files as the program reads them: UTF-8 or UTF-16 with a byte-order mark, decoded to UTF-8.
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky {

// UTF-8 text without NUL from UTF-8 (with or without a byte-order mark) or UTF-16 with its
// byte-order mark, either byte order.
Result<std::string> decodeText(std::string_view bytes);

}  // namespace sky
