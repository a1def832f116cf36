// Bytes of any file the operator picks, decoded as text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "check.h"
#include "base/decode_text.h"
#include "base/unicode.h"
#include "base/utf16.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  sky::Result<std::string> r = sky::decodeText(bytes);
  bool utf16 = size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF));
  if (!r.ok()) {
    check(r.error.text() == (utf16 && size % 2 ? "Invalid UTF-16 file"
                                               : "Select a plain UTF-8 or UTF-16 text file"));
    return 0;
  }
  const std::string& text = r.value;
  check(sky::validUtf8(text));
  check(text.empty() || std::memchr(text.data(), '\0', text.size()) == nullptr);
  check(sky::fromUtf16(sky::toUtf16(text)) == text);  // valid text survives the round trip
  if (!utf16) {
    // UTF-8 comes back as it was, less one leading byte-order mark.
    std::string_view expected = bytes;
    if (expected.substr(0, 3) == "\xEF\xBB\xBF") expected.remove_prefix(3);
    check(text == expected);
  } else {
    check(text.size() <= (size - 2) / 2 * 3);  // at most three UTF-8 bytes per code unit
  }
  return 0;
}
