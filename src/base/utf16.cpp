/*
 * Converts text between UTF-8 and UTF-16, the latter held either as char16_t units or as raw bytes
 * in either byte order. Both UTF-16 readers share decode, which fetches each unit through a
 * callback, joins valid surrogate pairs and replaces every lone surrogate with U+FFFD. toUtf16
 * likewise turns each invalid UTF-8 byte into U+FFFD.
 */
#include "base/utf16.h"

#include "base/unicode.h"

namespace sky {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHigh(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Decodes `count` code units fetched by `unit(i)` into UTF-8.
template <class Unit>
std::string decode(size_t count, Unit unit) {
  std::string out;
  out.reserve(count + count / 2);
  for (size_t i = 0; i < count; ++i) {
    char32_t u = unit(i);
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    if (isHigh(u) && i + 1 < count && isLow(unit(i + 1))) {
      char32_t low = unit(++i);
      // The pair D800 DC00 gives 0x10000, the first character above the 16-bit range.
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
    } else if (isHigh(u) || isLow(u)) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t c = decodeUtf8(utf8, i, len);
    i += len;
    if (c == kInvalidUtf8) c = kReplacement;
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      // The reverse of the join in decode: 0x10000 becomes the units D800 DC00.
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::string fromUtf16(std::u16string_view utf16) {
  return decode(utf16.size(), [&](size_t i) { return static_cast<char32_t>(utf16[i]); });
}

std::string fromUtf16Bytes(std::string_view bytes, bool bigEndian) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bigEndian) {
    // Bytes are taken two at a time, so an odd final byte is never read.
    return decode(bytes.size() / 2, [p](size_t i) { return char32_t(p[2 * i] << 8 | p[2 * i + 1]); });
  }
  return decode(bytes.size() / 2, [p](size_t i) { return char32_t(p[2 * i + 1] << 8 | p[2 * i]); });
}

}  // namespace sky
