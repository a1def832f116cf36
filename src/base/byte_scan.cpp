#include "base/byte_scan.h"

#include <cstring>

namespace sky::scan {
namespace {

// A machine word at a time: the usual tests for a zero byte and for a byte below a bound mark the
// first such byte exactly (bytes above it may be marked falsely, which is why only "any" is asked).
constexpr size_t kOnes = ~size_t(0) / 255, kHighs = kOnes * 0x80;
inline size_t zeroByte(size_t v) { return (v - kOnes) & ~v & kHighs; }
inline size_t stopsPlain(size_t v) {
  return zeroByte(v ^ (kOnes * '"')) | zeroByte(v ^ (kOnes * '\\')) | ((v - kOnes * 0x20) & ~v & kHighs);
}

size_t spaceEndWord(std::string_view s, size_t pos) {
  // White space is a run of spaces with a line break and indentation now and then: a word of spaces
  // is passed whole, and the rest goes a byte at a time.
  while (pos + sizeof(size_t) <= s.size()) {
    size_t v;
    std::memcpy(&v, s.data() + pos, sizeof v);
    if (v != kOnes * ' ') break;
    pos += sizeof v;
  }
  return spaceEndPlain(s, pos);
}

size_t plainEndWord(std::string_view s, size_t pos) {
  while (pos + sizeof(size_t) <= s.size()) {
    size_t v;
    std::memcpy(&v, s.data() + pos, sizeof v);
    if (stopsPlain(v)) break;
    pos += sizeof v;
  }
  return plainEndPlain(s, pos);
}

size_t asciiPlainEndWord(std::string_view s, size_t pos) {
  while (pos + sizeof(size_t) <= s.size()) {
    size_t v;
    std::memcpy(&v, s.data() + pos, sizeof v);
    if (stopsPlain(v) | (v & kHighs)) break;
    pos += sizeof v;
  }
  return asciiPlainEndPlain(s, pos);
}

}  // namespace

#if defined(SKY_SCAN_X86) && !defined(__SSE2__)
bool haveSse2() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("sse2"));
  return have;
}
#endif

size_t spaceEndPlain(std::string_view s, size_t pos) {
  while (pos < s.size() && isSpace(s[pos])) ++pos;
  return pos;
}

size_t plainEndPlain(std::string_view s, size_t pos) {
  while (pos < s.size() && !endsPlain(s[pos])) ++pos;
  return pos;
}

size_t asciiPlainEndPlain(std::string_view s, size_t pos) {
  while (pos < s.size() && !endsAsciiPlain(s[pos])) ++pos;
  return pos;
}

#if !(defined(SKY_SCAN_X86) && defined(__SSE2__))
size_t spaceEndLong(std::string_view s, size_t pos) {
#ifdef SKY_SCAN_X86
  if (haveSse2()) return spaceEndSse2(s, pos);
#endif
  return spaceEndWord(s, pos);
}

size_t plainEnd(std::string_view s, size_t pos) {
#ifdef SKY_SCAN_X86
  if (haveSse2()) return plainEndSse2(s, pos);
#endif
  return plainEndWord(s, pos);
}

size_t asciiPlainEnd(std::string_view s, size_t pos) {
#ifdef SKY_SCAN_X86
  if (haveSse2()) return asciiPlainEndSse2(s, pos);
#endif
  return asciiPlainEndWord(s, pos);
}
#endif

const char* kernel() {
#ifdef SKY_SCAN_X86
  if (haveSse2()) return "sse2";
#endif
  return "word";
}

std::vector<Kernel> kernels() {
  std::vector<Kernel> all{{"word", spaceEndWord, plainEndWord, asciiPlainEndWord}};
#ifdef SKY_SCAN_X86
  if (haveSse2()) all.push_back({"sse2", spaceEndSse2, plainEndSse2, asciiPlainEndSse2});
#endif
  return all;
}

}  // namespace sky::scan
