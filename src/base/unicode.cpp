/*
 * Converts between UTF-8 bytes and Unicode scalar values, checks whole texts for valid UTF-8, and
 * answers two questions about one character: whether it is white space and what its simple upper
 * case is. decodeUtf8 is the single decoder: validUtf8 calls it on each non-ASCII byte, and an
 * invalid sequence comes back as kInvalidUtf8 with a length of one byte, so callers can step past
 * it and go on. appendUtf8 is its inverse for valid scalar values. simpleUpper maps ASCII directly
 * and looks up every other character in a generated table.
 */
#include "base/unicode.h"

#include <cstdint>
#include <cstring>

namespace sky {

char32_t decodeUtf8(std::string_view s, size_t pos, size_t& len) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data()) + pos;
  size_t left = s.size() - pos;
  len = 1;
  unsigned char b0 = p[0];
  if (b0 < 0x80) return b0;
  int need;
  char32_t c, min;
  // Lead bytes C0, C1 and F5 and above, as well as stray continuation bytes 80 to BF, fall to the
  // invalid branch; min below then rejects overlong three- and four-byte forms.
  if (b0 >= 0xC2 && b0 <= 0xDF) { need = 1; c = b0 & 0x1F; min = 0x80; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { need = 2; c = b0 & 0x0F; min = 0x800; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { need = 3; c = b0 & 0x07; min = 0x10000; }
  else return kInvalidUtf8;
  // A sequence cut short by the end of the text is refused before any continuation byte is read.
  if (left < static_cast<size_t>(need) + 1) return kInvalidUtf8;
  for (int i = 1; i <= need; ++i) {
    if ((p[i] & 0xC0) != 0x80) return kInvalidUtf8;
    c = (c << 6) | (p[i] & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalidUtf8;
  len = static_cast<size_t>(need) + 1;
  return c;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

bool validUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Whole files pass through here, nearly all ASCII: 32 and then eight bytes at a time while no high
    // bit is set.
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    uint64_t w[4];
    while (i + 32 <= s.size() && (std::memcpy(w, s.data() + i, 32), ((w[0] | w[1] | w[2] | w[3]) & kHigh) == 0)) i += 32;
    while (i + 8 <= s.size() && (std::memcpy(w, s.data() + i, 8), (w[0] & kHigh) == 0)) i += 8;
    if (i >= s.size()) break;
    // Reached for a short ASCII tail, or for ASCII bytes just before a non-ASCII one, which are
    // stepped one at a time.
    if (static_cast<unsigned char>(s[i]) < 0x80) { ++i; continue; }
    size_t len = 0;
    if (decodeUtf8(s, i, len) == kInvalidUtf8) return false;
    i += len;
  }
  return true;
}

bool isUnicodeSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

}  // namespace sky

namespace sky {
namespace {
struct CasePair {
  char32_t from, to;
};
constexpr CasePair kUpper[] = {
#include "base/unicode_case.inc"
};
}  // namespace

char32_t simpleUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  // Finds the first entry whose from is not below c. This relies on kUpper being sorted ascending
  // by from; a character with no entry maps to itself.
  size_t lo = 0, hi = sizeof kUpper / sizeof kUpper[0];
  while (lo < hi) {
    size_t mid = (lo + hi) / 2;
    if (kUpper[mid].from < c) lo = mid + 1;
    else hi = mid;
  }
  return (lo < sizeof kUpper / sizeof kUpper[0] && kUpper[lo].from == c) ? kUpper[lo].to : c;
}

}  // namespace sky
