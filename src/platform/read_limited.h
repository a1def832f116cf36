#pragma once
// Every file the program reads comes through here: a bounded read of a regular file. Text is then
// decoded by decodeText (base/decode_text.h).
#include <cstdint>
#include <string>

#include "base/error.h"

namespace sky {

inline constexpr int64_t kSnapshotLimit = 268435456;  // 256 MiB: snapshots and the local profile
inline constexpr int64_t kTextFileLimit = 8388608;    // 8 MiB: every log, list and text file

// The whole content of a regular file of at most `limit` bytes.
Result<std::string> readLimited(const std::string& path, int64_t limit);

}  // namespace sky
