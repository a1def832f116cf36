/*
 * Writes a digest as hexadecimal text, and combines it with the platform's sha256.
 */
#include "platform/sha256.h"

namespace sky {

std::string hexLower(const sha256Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(digest.size() * 2);
  for (uint8_t b : digest) {
    // The high half of each byte comes first: 0xA5 gives "a5", and 0x0F gives "0f".
    out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
  }
  return out;
}

Result<std::string> sha256Hex(std::string_view bytes) {
  auto digest = sha256(bytes);
  if (!digest.ok()) return digest.error;
  return hexLower(digest.value);
}

}  // namespace sky
