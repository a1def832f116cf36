#include "base/text.h"

#include "base/unicode.h"

namespace sky {

std::string_view trimSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    size_t len = 0;
    char32_t c = decodeUtf8(s, begin, len);
    if (!isUnicodeSpace(c)) break;
    begin += len;
  }
  size_t end = s.size();
  while (end > begin) {
    size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    size_t len = 0;
    char32_t c = decodeUtf8(s, start, len);
    if (start + len != end || !isUnicodeSpace(c)) break;
    end = start;
  }
  return s.substr(begin, end - begin);
}

std::string normalized(std::string_view s) { return upperCase(trimSpace(s)); }

std::string upperCase(std::string_view t) {
  std::string out;
  out.reserve(t.size());
  size_t i = 0;
  while (i < t.size()) {
    unsigned char b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {  // fast path for ASCII
      out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : static_cast<char>(b));
      ++i;
      continue;
    }
    size_t len = 0;
    char32_t c = decodeUtf8(t, i, len);
    if (c == kInvalidUtf8) {  // keep bytes that are not UTF-8 as they are
      out.append(t.substr(i, len));
    } else {
      appendUtf8(out, simpleUpper(c));
    }
    i += len;
  }
  return out;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

}  // namespace sky
