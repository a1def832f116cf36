#include "analysis/call_keys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

namespace sky {
namespace {

constexpr uint64_t kBase = 38;

// The digit of each byte: 0 is past the end, then "/", "0"-"9", "A"-"Z" in byte order; 0 also for
// bytes that never occur in a key.
constexpr std::array<uint8_t, 256> kDigit = [] {
  std::array<uint8_t, 256> d{};
  d['/'] = 1;
  for (int c = '0'; c <= '9'; ++c) d[static_cast<size_t>(c)] = static_cast<uint8_t>(2 + c - '0');
  for (int c = 'A'; c <= 'Z'; ++c) d[static_cast<size_t>(c)] = static_cast<uint8_t>(12 + c - 'A');
  return d;
}();

constexpr char kChar[kBase] = {'\0', '/', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                               'B',  'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
                               'O',  'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z'};

uint64_t number(const char* p, size_t n) {
  uint64_t v = 0;
  for (size_t i = 0; i < callKeyShort; ++i) v = v * kBase + (i < n ? kDigit[static_cast<unsigned char>(p[i])] : 0u);
  return v;
}

// The characters of one number, up to the first past-the-end digit.
size_t chars(uint64_t v, char* out) {
  char digits[callKeyShort];
  for (size_t i = callKeyShort; i-- > 0; v /= kBase) digits[i] = kChar[v % kBase];
  size_t n = 0;
  while (n < callKeyShort && digits[n] != '\0') {
    out[n] = digits[n];
    ++n;
  }
  return n;
}

// Ranges of at most this many keys are sorted by comparison.
constexpr size_t kSmall = 256;
constexpr unsigned kBits = 11;
constexpr size_t kBuckets = size_t(1) << kBits;

}  // namespace

bool fitsCallKey(std::string_view text) {
  if (text.size() > callKeyLimit) return false;
  for (char c : text)
    if (kDigit[static_cast<unsigned char>(c)] == 0) return false;
  return true;
}

callKey makeCallKey(std::string_view text) {
  callKey k;
  k.high = number(text.data(), std::min(text.size(), callKeyShort));
  if (text.size() > callKeyShort) k.low = number(text.data() + callKeyShort, text.size() - callKeyShort);
  return k;
}

size_t callKeyChars(callKey key, char* out) {
  size_t n = chars(key.high, out);
  if (key.low != 0) n += chars(key.low, out + n);
  return n;
}

std::string callKeyText(callKey key) {
  char s[callKeyLimit];
  return std::string(s, callKeyChars(key, s));
}

namespace {

// One level of sortNumbers; `counts` holds room for the bucket bounds of this level and those below.
void sortLevel(uint64_t* v, size_t n, size_t* counts) {
  if (n <= kSmall) {
    std::sort(v, v + n);
    return;
  }
  uint64_t lo = v[0], hi = v[0];
  for (size_t i = 1; i < n; ++i) {
    lo = std::min(lo, v[i]);
    hi = std::max(hi, v[i]);
  }
  if (lo == hi) return;
  const int width = std::bit_width(hi - lo);
  const int shift = width > static_cast<int>(kBits) ? width - static_cast<int>(kBits) : 0;
  auto bucket = [&](uint64_t x) { return static_cast<size_t>((x - lo) >> shift); };
  size_t* start = counts;  // bucket b is [start[b], start[b + 1])
  size_t* next = counts + kBuckets + 1;
  std::fill(start, start + kBuckets + 1, 0);
  for (size_t i = 0; i < n; ++i) ++start[bucket(v[i]) + 1];
  for (size_t b = 0; b < kBuckets; ++b) start[b + 1] += start[b];
  std::copy(start, start + kBuckets, next);
  for (size_t b = 0; b < kBuckets; ++b) {
    while (next[b] < start[b + 1]) {
      uint64_t x = v[next[b]];
      for (size_t d = bucket(x); d != b; d = bucket(x)) std::swap(x, v[next[d]++]);
      v[next[b]++] = x;
    }
  }
  if (shift == 0) return;  // each bucket holds one value
  for (size_t b = 0; b < kBuckets; ++b) sortLevel(v + start[b], start[b + 1] - start[b], next + kBuckets);
}

}  // namespace

// Most significant digit first, in place: the numbers lie between their least and greatest, so the
// leading eleven bits of their distance from the least order them into buckets; each bucket is moved
// into place by swapping (no second buffer), then sorted the same way or, when small, by comparison.
// Each level leaves at most 2^-11 of the range to the next: six levels cover 64 bits.
void sortNumbers(uint64_t* v, size_t n) {
  if (n <= kSmall) {
    std::sort(v, v + n);
    return;
  }
  std::vector<size_t> counts((kBuckets * 2 + 1) * 7);
  sortLevel(v, n, counts.data());
}

}  // namespace sky
