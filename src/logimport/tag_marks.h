#pragma once
// What the ADIF reader needs to know of the bytes after a tag's "<": where the ">" and the ":" stand
// and which bytes cannot be part of a plain name, for 32 bytes at once. Sixteen bytes at a time with
// SSE2 where the processor has it (every x86-64, where it is inlined; checked once at run time in the
// 32-bit build), else eight at a time in a machine word. The plain form, one byte at a time, is what
// both are checked against in the tests.
#include <cstdint>
#include <cstring>

#include "base/byte_scan.h"  // SKY_SCAN_X86, SKY_SSE2

namespace sky::adifscan {

inline constexpr size_t kWindow = 32;

// Bit i stands for byte i of the window.
struct TagMarks {
  uint32_t close = 0;  // ">"
  uint32_t colon = 0;  // ":"
  uint32_t odd = 0;    // white space, a control character or a byte outside ASCII (a name's slow way)
};

inline bool oddByte(unsigned char c) { return c <= 0x20 || c >= 0x80; }

inline TagMarks marksPlain(const char* p) {
  TagMarks m;
  for (size_t i = 0; i < kWindow; ++i) {
    auto c = static_cast<unsigned char>(p[i]);
    m.close |= uint32_t(c == '>') << i;
    m.colon |= uint32_t(c == ':') << i;
    m.odd |= uint32_t(oddByte(c)) << i;
  }
  return m;
}

// The high bit of each byte gathered into the low eight bits (the products land on distinct bits).
inline uint32_t highBits(uint64_t x) {
  return static_cast<uint32_t>(((x & 0x8080808080808080ull) * 0x0002040810204081ull) >> 56);
}
// The high bit of every byte of `w` that equals the byte repeated in `c`, exactly.
inline uint64_t equalBytes(uint64_t w, uint64_t c) {
  uint64_t v = w ^ c;
  return ~(((v & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | v | 0x7F7F7F7F7F7F7F7Full);
}

inline TagMarks marksWord(const char* p) {
  TagMarks m;
  for (size_t i = 0; i < kWindow; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    uint64_t low7 = w & 0x7F7F7F7F7F7F7F7Full;
    // A byte of at most 0x20 keeps its high bit clear when 0x5F is added to its low seven bits.
    uint64_t odd = (w | ~(low7 + 0x5F5F5F5F5F5F5F5Full)) & 0x8080808080808080ull;
    m.close |= highBits(equalBytes(w, 0x3E3E3E3E3E3E3E3Eull)) << i;
    m.colon |= highBits(equalBytes(w, 0x3A3A3A3A3A3A3A3Aull)) << i;
    m.odd |= highBits(odd) << i;
  }
  return m;
}

#ifdef SKY_SCAN_X86
SKY_SSE2 inline TagMarks marksSse2(const char* p) {
  const __m128i close = _mm_set1_epi8('>'), colon = _mm_set1_epi8(':'), plain = _mm_set1_epi8(0x21);
  __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  // As signed bytes, those outside ASCII are below 0x21 too.
  TagMarks m;
  m.close = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, close))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, close))) << 16;
  m.colon = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, colon))) |
            static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, colon))) << 16;
  m.odd = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(a, plain))) |
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(b, plain))) << 16;
  return m;
}
#endif

}  // namespace sky::adifscan
