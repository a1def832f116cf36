/*
 * Turns file bytes into UTF-8 text: a UTF-16 byte-order mark in either byte order sends the rest
 * through fromUtf16Bytes, a leading UTF-8 mark is dropped, and text holding NUL or invalid UTF-8
 * fails with one operator message. The rvalue form keeps its own buffer for UTF-8 input and hands
 * UTF-16 input to the view form.
 */
#include "base/decode_text.h"

#include <cstring>

#include "base/unicode.h"
#include "base/utf16.h"

namespace sky {
namespace {

const char kOddUtf16[] = "Invalid UTF-16 file";
const char kNotText[] = "Select a plain UTF-8 or UTF-16 text file";

}  // namespace

Result<std::string> decodeText(std::string_view bytes) {
  std::string converted;
  std::string_view text = bytes;
  if (bytes.size() >= 2) {
    auto b0 = static_cast<unsigned char>(bytes[0]);
    auto b1 = static_cast<unsigned char>(bytes[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
      // An odd size leaves half a code unit at the end, for example 5 bytes: a mark and one and a
      // half units.
      if (bytes.size() % 2 != 0) return Error::of(kOddUtf16);
      // The flag is set for the FE FF byte order.
      converted = fromUtf16Bytes(bytes.substr(2), b0 == 0xFE);
      text = converted;
    }
  }
  // Also runs on converted text, so a UTF-8 mark that comes out of the UTF-16 is removed too.
  if (text.size() > 2 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool hasNul = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
  if (hasNul || !validUtf8(text)) {
    return Error::of(kNotText);
  }
  Result<std::string> result;
  if (converted.empty()) {
    result.value.assign(text);
  } else {
    // Keep the converted buffer; drop a leading mark in place.
    converted.erase(0, converted.size() - text.size());
    result.value = std::move(converted);
  }
  return result;
}

Result<std::string> decodeText(std::string&& bytes) {
  if (bytes.size() >= 2) {
    auto b0 = static_cast<unsigned char>(bytes[0]);
    auto b1 = static_cast<unsigned char>(bytes[1]);
    // UTF-16 needs a new buffer for its UTF-8, so nothing is gained by reusing this one.
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return decodeText(std::string_view(bytes));
  }
  std::string_view text = bytes;
  if (text.size() > 2 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool hasNul = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
  if (hasNul || !validUtf8(text)) return Error::of(kNotText);
  // The size difference is 3 when a mark was skipped, else 0.
  bytes.erase(0, bytes.size() - text.size());
  return std::move(bytes);
}

}  // namespace sky
