#include "base/text.h"

#include "base/unicode.h"

namespace sky {

namespace {

// The white space among the ASCII characters: tab to carriage return, and space.
bool asciiSpace(unsigned char b) { return (b >= 0x09 && b <= 0x0D) || b == 0x20; }

}  // namespace

// ASCII bytes are judged directly; only other characters are decoded.
std::string_view trimSpace(std::string_view s) {
  size_t begin = 0;
  while (begin < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[begin]);
    if (b < 0x80) {
      if (!asciiSpace(b)) break;
      ++begin;
      continue;
    }
    size_t len = 0;
    char32_t c = decodeUtf8(s, begin, len);
    if (!isUnicodeSpace(c)) break;
    begin += len;
  }
  size_t end = s.size();
  while (end > begin) {
    unsigned char b = static_cast<unsigned char>(s[end - 1]);
    if (b < 0x80) {
      if (!asciiSpace(b)) break;
      --end;
      continue;
    }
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

bool normalizedEquals(std::string_view text, std::string_view want) {
  // Mostly the text is stored as it is wanted: ASCII without spaces around it or lower-case letters.
  if (text.size() == want.size() && !text.empty() && text == want) {
    bool plain = !asciiSpace(static_cast<unsigned char>(text.front())) &&
                 !asciiSpace(static_cast<unsigned char>(text.back()));
    for (char c : text) plain = plain && static_cast<unsigned char>(c) < 0x80 && !(c >= 'a' && c <= 'z');
    if (plain) return true;
  }
  std::string_view t = trimSpace(text);
  for (char c : t)
    if (static_cast<unsigned char>(c) >= 0x80) return upperCase(t) == want;  // may change length
  if (t.size() != want.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != want[i]) return false;
  }
  return true;
}

std::string upperCase(std::string_view t) {
  // The ASCII run at the front (mostly the whole text) is copied at once and upper-cased in place.
  size_t i = 0;
  while (i < t.size() && static_cast<unsigned char>(t[i]) < 0x80) ++i;
  std::string out(t.substr(0, i));
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (i == t.size()) return out;
  out.reserve(t.size());
  while (i < t.size()) {
    unsigned char b = static_cast<unsigned char>(t[i]);
    if (b < 0x80) {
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

uint64_t bytePrefix(std::string_view s) {
  uint64_t key = 0;
  for (size_t i = 0; i < 8; ++i)
    key = (key << 8) | (i < s.size() ? static_cast<unsigned char>(s[i]) : 0u);
  return key;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

namespace {

struct fullUpper {
  char32_t from;
  const char32_t* to;
};

constexpr fullUpper kFullUpper[] =
#include "base/unicode_full_upper.inc"
    ;

}  // namespace

std::string fullUpperCase(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0, len = 0; i < s.size(); i += len) {
    char32_t c = decodeUtf8(s, i, len);
    const fullUpper* hit = nullptr;
    if (c >= 0xDF)
      for (const fullUpper& f : kFullUpper)
        if (f.from == c) hit = &f;
    if (hit) {
      for (const char32_t* p = hit->to; *p; ++p) appendUtf8(out, *p);
    } else {
      out += upperCase(s.substr(i, len));
    }
  }
  return out;
}

}  // namespace sky
