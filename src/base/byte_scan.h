#pragma once
// The byte searches that most of a JSON scan is made of: the end of a run of white space and the end of
// the plain part of a string. Sixteen bytes at a time with SSE2 where the processor has it (every x86-64,
// where they are inlined; checked once at run time in the 32-bit build), else a machine word at a time.
// The plain forms, one byte at a time, are what the fast ones are checked against in tests and fuzzing.
#include <cstddef>
#include <string_view>
#include <vector>

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define SKY_SCAN_X86 1
#if defined(__GNUC__) && !defined(__SSE2__)
#define SKY_SSE2 __attribute__((target("sse2")))
#else
#define SKY_SSE2
#endif
#endif

namespace sky::scan {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// A byte a string's plain content cannot hold: a quote, a backslash or a control character.
inline bool endsPlain(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }
// The same, or a byte that is not ASCII.
inline bool endsAsciiPlain(char c) { return endsPlain(c) || static_cast<unsigned char>(c) >= 0x80; }

// One byte at a time: the first index from `pos` on whose byte is not white space, ends a string's
// plain content, or ends its plain ASCII content; s.size() when there is none.
size_t spaceEndPlain(std::string_view s, size_t pos);
size_t plainEndPlain(std::string_view s, size_t pos);
size_t asciiPlainEndPlain(std::string_view s, size_t pos);

#ifdef SKY_SCAN_X86
// Each block of sixteen bytes gives a mask of the bytes that end the run; its lowest set bit is the end.
SKY_SSE2 inline size_t spaceEndSse2(std::string_view s, size_t pos) {
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                cr = _mm_set1_epi8('\r');
  for (; pos + 16 <= s.size(); pos += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + pos));
    __m128i white = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, lf)),
                                 _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, tab)));
    unsigned stop = ~static_cast<unsigned>(_mm_movemask_epi8(white)) & 0xFFFFu;
    if (stop) return pos + static_cast<size_t>(__builtin_ctz(stop));
  }
  return spaceEndPlain(s, pos);
}

SKY_SSE2 inline size_t plainEndSse2(std::string_view s, size_t pos) {
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x1F);
  for (; pos + 16 <= s.size(); pos += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + pos));
    // v <= 0x1F, unsigned, exactly when min(v, 0x1F) == v.
    __m128i stopBytes = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                     _mm_cmpeq_epi8(_mm_min_epu8(v, control), v));
    unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(stopBytes));
    if (stop) return pos + static_cast<size_t>(__builtin_ctz(stop));
  }
  return plainEndPlain(s, pos);
}

SKY_SSE2 inline size_t asciiPlainEndSse2(std::string_view s, size_t pos) {
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), control = _mm_set1_epi8(0x20);
  for (; pos + 16 <= s.size(); pos += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s.data() + pos));
    // As signed bytes, both the controls and the bytes from 0x80 on are below 0x20.
    __m128i stopBytes = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)),
                                     _mm_cmplt_epi8(v, control));
    unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(stopBytes));
    if (stop) return pos + static_cast<size_t>(__builtin_ctz(stop));
  }
  return asciiPlainEndPlain(s, pos);
}
#endif

#ifdef SKY_SCAN_X86
// Whether the processor runs SSE2: always on x86-64; asked once at run time in the 32-bit build.
#ifdef __SSE2__
constexpr bool haveSse2() { return true; }
#else
bool haveSse2();
#endif
#endif

#if defined(SKY_SCAN_X86) && defined(__SSE2__)
inline size_t spaceEndLong(std::string_view s, size_t pos) { return spaceEndSse2(s, pos); }
inline size_t plainEnd(std::string_view s, size_t pos) { return plainEndSse2(s, pos); }
inline size_t asciiPlainEnd(std::string_view s, size_t pos) { return asciiPlainEndSse2(s, pos); }
#else
size_t spaceEndLong(std::string_view s, size_t pos);
size_t plainEnd(std::string_view s, size_t pos);
size_t asciiPlainEnd(std::string_view s, size_t pos);
#endif

// The first index from `pos` on whose byte is not JSON white space, or s.size(). Most runs between
// tokens are empty or one byte long: those are decided without a block search.
inline size_t spaceEnd(std::string_view s, size_t pos) {
  if (pos >= s.size() || !isSpace(s[pos])) return pos;
  if (pos + 1 >= s.size() || !isSpace(s[pos + 1])) return pos + 1;
  return spaceEndLong(s, pos + 2);
}

// The way the searches run on this processor: "sse2" or "word".
const char* kernel();

// Every way this build can run them on this processor, so that each is checked against the plain forms.
struct Kernel {
  const char* name;
  size_t (*spaceEnd)(std::string_view, size_t);
  size_t (*plainEnd)(std::string_view, size_t);
  size_t (*asciiPlainEnd)(std::string_view, size_t);
};
std::vector<Kernel> kernels();

}  // namespace sky::scan
