#pragma once
// Every file the program reads comes through here: a bounded read of a regular file, then (for
// text) decoding of UTF-8 or UTF-16 with a byte-order mark into UTF-8.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky {

inline constexpr int64_t kSnapshotLimit = 268435456;  // 256 MiB: snapshots and the local profile
inline constexpr int64_t kTextFileLimit = 8388608;    // 8 MiB: every log, list and text file

// The whole content of a regular file of at most `limit` bytes.
Result<std::string> readLimited(const std::string& path, int64_t limit);

// UTF-8 text without NUL from UTF-8 (with or without a byte-order mark) or UTF-16 with its
// byte-order mark, either byte order.
Result<std::string> decodeText(std::string_view bytes);

}  // namespace sky
