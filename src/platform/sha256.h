#pragma once
// SHA-256 as the operating system provides it: Windows CNG in the Windows build, libcrypto natively.
// One function per question; the system calls are made in sha256_posix.cpp and sha256_win.cpp.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky {

using sha256Digest = std::array<uint8_t, 32>;

// The digest of `bytes`. Fails only when the system's hash service cannot be used.
Result<sha256Digest> sha256(std::string_view bytes);

// The digest as 64 lower-case hexadecimal digits.
std::string hexLower(const sha256Digest& digest);

// sha256 followed by hexLower.
Result<std::string> sha256Hex(std::string_view bytes);

}  // namespace sky
