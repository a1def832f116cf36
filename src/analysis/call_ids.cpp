#include "analysis/call_ids.h"

#include <algorithm>
#include <cstring>

#include "base/text.h"
#include "workspace/fields.h"

namespace sky {

namespace {

uint64_t hashOf(std::string_view s) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  uint64_t w = 0;
  for (size_t k = 0; i + k < s.size(); ++k) w |= uint64_t{static_cast<unsigned char>(s[i + k])} << (8 * k);
  h = (h ^ w) * 0x94D049BB133111EBull;
  return h ^ (h >> 31);
}

// True when the text is its own normalised form: ASCII, nothing to trim, no lower-case letter.
bool plain(std::string_view s) {
  if (s.empty()) return true;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80 || (c >= 'a' && c <= 'z')) return false;
  }
  const auto f = static_cast<unsigned char>(s.front()), b = static_cast<unsigned char>(s.back());
  auto space = [](unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; };
  return !space(f) && !space(b);
}

}  // namespace

uint32_t callIds::id(std::string_view raw) {
  std::string_view key = raw;
  if (!plain(raw)) {
    scratch_ = normalized(raw);
    key = scratch_;
  }
  const uint64_t hash = hashOf(key);
  if (slots_.empty()) slots_.assign(1024, 0);
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const uint32_t at = slots_[s];
    if (at == 0) break;
    if (hashes_[at - 1] == static_cast<uint32_t>(hash) && text(at - 1) == key) return result_[at - 1];
  }
  return insert(key, hash);
}

uint32_t callIds::insert(std::string_view key, uint64_t hash) {
  const auto n = static_cast<uint32_t>(start_.size() - 1);
  bytes_.append(key);
  start_.push_back(static_cast<uint32_t>(bytes_.size()));
  hashes_.push_back(static_cast<uint32_t>(hash));
  const bool valid = validCall(key);
  result_.push_back(valid ? n : none);
  if (valid)
    for (char c : key) ascii_ = ascii_ && static_cast<unsigned char>(c) < 0x80;
  if (2 * (size_t{n} + 1) > slots_.size()) {
    grow();
  } else {
    const size_t mask = slots_.size() - 1;
    size_t s = hash & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = n + 1;
  }
  return result_[n];
}

// Twice the slots; every number is placed again by the low bits of its kept hash. The kept hash
// has 32 bits, enough for any table this size.
void callIds::grow() {
  slots_.assign(slots_.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (uint32_t n = 0; n < size(); ++n) {
    size_t s = hashes_[n] & mask;
    while (slots_[s] != 0) s = (s + 1) & mask;
    slots_[s] = n + 1;
  }
}

std::vector<uint32_t> callIds::ranks() const {
  struct keyed {
    uint64_t prefix;
    uint32_t n;
  };
  std::vector<keyed> order(size());
  for (uint32_t n = 0; n < size(); ++n) order[n] = {bytePrefix(text(n)), n};
  std::sort(order.begin(), order.end(), [&](const keyed& a, const keyed& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : text(a.n) < text(b.n);
  });
  std::vector<uint32_t> rank(size());
  for (uint32_t r = 0; r < order.size(); ++r) rank[order[r].n] = r;
  return rank;
}

std::vector<uint32_t> orderByRank(const std::vector<uint32_t>& itemRank, uint32_t ranks) {
  std::vector<uint32_t> first(size_t{ranks} + 1, 0);
  for (uint32_t r : itemRank) ++first[r + 1];
  for (size_t r = 1; r < first.size(); ++r) first[r] += first[r - 1];
  std::vector<uint32_t> out(itemRank.size());
  for (uint32_t i = 0; i < itemRank.size(); ++i) out[first[itemRank[i]]++] = i;
  return out;
}

}  // namespace sky
