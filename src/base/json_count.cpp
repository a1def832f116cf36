#include "base/json_count.h"

#include <cstdint>
#include <cstring>

#include "base/byte_scan.h"  // SKY_SCAN_X86, haveSse2

#ifdef SKY_SCAN_X86
#include <immintrin.h>
#endif

namespace sky::json {
namespace {

// What the counting carries from one block to the next.
struct Counting {
  uint64_t inString = 0;    // all ones when a string is open at the start of the next block
  bool escapeNext = false;  // the next block's first byte follows a backslash
  size_t depth = 0;
  bool inArray = false;  // the container at level 2 is an array being counted
  std::vector<ArrayCommas> arrays;
};

// Bit i of each mask stands for byte i of a block of 64.
struct Masks {
  uint64_t quote, backslash, open, square, close, comma;
};

inline int lowest(uint64_t v) { return __builtin_ctzll(v); }

// The bits at and above each quote's, flipped per quote: ones inside strings (and on opening quotes).
inline uint64_t prefixXor(uint64_t x) {
  x ^= x << 1;
  x ^= x << 2;
  x ^= x << 4;
  x ^= x << 8;
  x ^= x << 16;
  x ^= x << 32;
  return x;
}

// One block, at offset `base` of the text. The bytes between brackets need no look one at a time:
// the commas between two brackets are counted together.
__attribute__((always_inline)) inline void countBlock(Counting& st, size_t base, Masks m) {
  uint64_t escaped = st.escapeNext ? 1 : 0;
  st.escapeNext = false;
  for (uint64_t b = m.backslash; b; b &= b - 1) {  // rare: only escapes inside strings
    int i = lowest(b);
    if ((escaped >> i) & 1) continue;
    if (i == 63) st.escapeNext = true;
    else escaped |= uint64_t(2) << i;
  }
  const uint64_t inString = prefixXor(m.quote & ~escaped) ^ st.inString;
  st.inString = uint64_t(0) - (inString >> 63);
  const uint64_t outside = ~inString & ~escaped;
  uint64_t comma = m.comma & outside;
  const uint64_t open = m.open & outside;
  for (uint64_t br = (open | m.close) & outside; br; br &= br - 1) {
    const uint64_t bit = br & (uint64_t(0) - br), before = bit - 1;
    if (st.depth == 2 && st.inArray) st.arrays.back().commas += static_cast<size_t>(__builtin_popcountll(comma & before));
    comma &= ~before;
    if (open & bit) {
      if (st.depth == 1) {
        st.inArray = (m.square & bit) != 0;
        if (st.inArray) st.arrays.push_back({base + static_cast<size_t>(lowest(bit)), 0});
      }
      ++st.depth;
    } else if (st.depth > 0) {
      --st.depth;
    }
  }
  if (st.depth == 2 && st.inArray) st.arrays.back().commas += static_cast<size_t>(__builtin_popcountll(comma));
}

// The last, partial block of a text, padded with spaces (which count for nothing).
struct LastBlock {
  char bytes[64];
  LastBlock(std::string_view text, size_t pos) {
    std::memset(bytes, ' ', sizeof bytes);
    std::memcpy(bytes, text.data() + pos, text.size() - pos);
  }
};

// The whole text in blocks of 64 bytes, each block's masks made by MASKS(pointer). A macro, not a
// template, so that the masks' instructions stay within a function built for them.
#define SKY_COUNT_BLOCKS(text, MASKS)                                                     \
  Counting st;                                                                            \
  size_t pos = 0;                                                                         \
  for (; pos + 64 <= text.size(); pos += 64) countBlock(st, pos, MASKS(text.data() + pos)); \
  if (pos < text.size()) countBlock(st, pos, MASKS(LastBlock(text, pos).bytes));          \
  return std::move(st.arrays)

#ifdef SKY_SCAN_X86
#if defined(__GNUC__) && !defined(__SSE2__)
#define SKY_COUNT_SSE2 __attribute__((target("sse2")))
#else
#define SKY_COUNT_SSE2
#endif

SKY_COUNT_SSE2 __attribute__((always_inline)) inline Masks sse2Masks(const char* p) {
  Masks m{};
  const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), open = _mm_set1_epi8('{'),
                square = _mm_set1_epi8('['), close = _mm_set1_epi8('}'), comma = _mm_set1_epi8(','),
                lower = _mm_set1_epi8(0x20);
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i folded = _mm_or_si128(v, lower);  // '[' and ']' as '{' and '}'
    const int at = 16 * k;
    m.quote |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, quote)))) << at;
    m.backslash |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, backslash)))) << at;
    m.open |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, open)))) << at;
    m.square |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, square)))) << at;
    m.close |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(folded, close)))) << at;
    m.comma |= uint64_t(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma)))) << at;
  }
  return m;
}

SKY_COUNT_SSE2 std::vector<ArrayCommas> countSse2(std::string_view text) { SKY_COUNT_BLOCKS(text, sse2Masks); }

#define SKY_COUNT_AVX2 __attribute__((target("avx2,popcnt,bmi")))

SKY_COUNT_AVX2 __attribute__((always_inline)) inline Masks avx2Masks(const char* p) {
  Masks m{};
  const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'), open = _mm256_set1_epi8('{'),
                square = _mm256_set1_epi8('['), close = _mm256_set1_epi8('}'), comma = _mm256_set1_epi8(','),
                lower = _mm256_set1_epi8(0x20);
  for (int k = 0; k < 2; ++k) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * k));
    const __m256i folded = _mm256_or_si256(v, lower);
    const int at = 32 * k;
    m.quote |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, quote)))) << at;
    m.backslash |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, backslash)))) << at;
    m.open |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(folded, open)))) << at;
    m.square |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, square)))) << at;
    m.close |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(folded, close)))) << at;
    m.comma |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, comma)))) << at;
  }
  return m;
}

SKY_COUNT_AVX2 std::vector<ArrayCommas> countAvx2(std::string_view text) { SKY_COUNT_BLOCKS(text, avx2Masks); }

bool haveAvx2() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") &&
                                                     __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi"));
  return have;
}
#endif

}  // namespace

std::vector<ArrayCommas> memberArrayCommasPlain(std::string_view text) {
  std::vector<ArrayCommas> arrays;
  bool escapeNext = false, inString = false, inArray = false;
  size_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (escapeNext) {
      escapeNext = false;
    } else if (c == '\\') {
      escapeNext = true;
    } else if (c == '"') {
      inString = !inString;
    } else if (inString) {
    } else if (c == '[' || c == '{') {
      if (depth == 1) {
        inArray = c == '[';
        if (inArray) arrays.push_back({i, 0});
      }
      ++depth;
    } else if (c == ']' || c == '}') {
      if (depth > 0) --depth;
    } else if (c == ',' && depth == 2 && inArray) {
      ++arrays.back().commas;
    }
  }
  return arrays;
}

std::vector<ArrayCommas> memberArrayCommas(std::string_view text) {
#ifdef SKY_SCAN_X86
  if (haveAvx2()) return countAvx2(text);
  if (scan::haveSse2()) return countSse2(text);
#endif
  return memberArrayCommasPlain(text);
}

const char* commaCounter() {
#ifdef SKY_SCAN_X86
  if (haveAvx2()) return "avx2";
  if (scan::haveSse2()) return "sse2";
#endif
  return "plain";
}

std::vector<CommaCounter> commaCounters() {
  std::vector<CommaCounter> all{{"plain", memberArrayCommasPlain}};
#ifdef SKY_SCAN_X86
  if (scan::haveSse2()) all.push_back({"sse2", countSse2});
  if (haveAvx2()) all.push_back({"avx2", countAvx2});
#endif
  return all;
}

}  // namespace sky::json
