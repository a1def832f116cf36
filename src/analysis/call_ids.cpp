#include "analysis/call_ids.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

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

// The first eight bytes of a text, zero bytes for missing ones.
uint64_t callIds::headOf(std::string_view key) {
  uint64_t head = 0;
  if (!key.empty()) std::memcpy(&head, key.data(), std::min<size_t>(key.size(), 8));
  return head;
}

// The hash's upper bits and the text's length (255 for any longer): with the same head, texts of
// up to eight bytes are equal exactly when these are.
uint32_t callIds::checkOf(std::string_view key, uint64_t hash) {
  return (static_cast<uint32_t>(hash >> 32) & ~0xFFu) | static_cast<uint32_t>(std::min<size_t>(key.size(), 0xFF));
}

uint32_t callIds::id(std::string_view raw) {
  std::string_view key = raw;
  if (!plain(raw)) {
    scratch_ = normalized(raw);
    key = scratch_;
  }
  const uint64_t hash = hashOf(key);
  const slot want{headOf(key), checkOf(key, hash), 0};
  if (slots_.empty()) slots_.assign(1024, slot{});
  const size_t mask = slots_.size() - 1;
  for (size_t s = hash & mask;; s = (s + 1) & mask) {
    const slot& at = slots_[s];
    if (at.number == 0) break;
    if (at.check != want.check || at.head != want.head) continue;
    // A text of up to eight bytes is told by its slot alone; a longer one by its whole text.
    const uint32_t n = (at.number & ~kInvalid) - 1;
    if (key.size() <= 8 || text(n) == key) return at.number & kInvalid ? none : n;
  }
  return insert(key, hash, want);
}

uint32_t callIds::insert(std::string_view key, uint64_t hash, slot made) {
  const auto n = static_cast<uint32_t>(start_.size() - 1);
  if (n + 1 >= kInvalid) throw std::length_error("too many callsigns");
  bytes_.append(key);
  start_.push_back(static_cast<uint32_t>(bytes_.size()));
  const bool valid = validCall(key);
  result_.push_back(valid ? n : none);
  if (valid)
    for (char c : key) ascii_ = ascii_ && static_cast<unsigned char>(c) < 0x80;
  made.number = (n + 1) | (valid ? 0 : kInvalid);
  place(made, hash);
  if (2 * (size_t{n} + 1) > slots_.size()) grow();
  return result_[n];
}

void callIds::place(const slot& made, uint64_t hash) {
  const size_t mask = slots_.size() - 1;
  size_t s = hash & mask;
  while (slots_[s].number != 0) s = (s + 1) & mask;
  slots_[s] = made;
}

// Twice the slots; every text is placed again, in the order of the numbers, where its text and its
// validity lie in sequence.
void callIds::grow() {
  slots_.assign(slots_.size() * 2, slot{});
  for (uint32_t n = 0; n < size(); ++n) {
    const std::string_view key = text(n);
    const uint64_t hash = hashOf(key);
    place({headOf(key), checkOf(key, hash), (n + 1) | (result_[n] == none ? kInvalid : 0)}, hash);
  }
}

// The texts' first eight bytes put in order by a least-significant-byte-first radix sort (a byte
// that every text has alike takes no pass), then the few runs of equal first bytes by their whole
// text: linear in the number of texts where a comparison sort is not.
std::vector<uint32_t> callIds::ranks() const {
  struct keyed {
    uint64_t prefix;
    uint32_t n;
  };
  const uint32_t count = size();
  std::vector<keyed> order(count), spare(count);
  std::array<std::array<uint32_t, 256>, 8> histogram{};
  for (uint32_t n = 0; n < count; ++n) {
    order[n] = {bytePrefix(text(n)), n};
    for (size_t d = 0; d < 8; ++d) ++histogram[d][(order[n].prefix >> (8 * d)) & 0xFF];
  }
  for (size_t d = 0; d < 8; ++d) {
    std::array<uint32_t, 256>& place = histogram[d];
    if (place[(order.empty() ? 0 : order[0].prefix >> (8 * d)) & 0xFF] == count) continue;
    uint32_t sum = 0;
    for (uint32_t& p : place) sum += std::exchange(p, sum);
    for (const keyed& k : order) spare[place[(k.prefix >> (8 * d)) & 0xFF]++] = k;
    order.swap(spare);
  }
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    while (j < order.size() && order[j].prefix == order[i].prefix) ++j;
    if (j - i > 1)
      std::sort(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j),
                [&](const keyed& a, const keyed& b) { return text(a.n) < text(b.n); });
    i = j;
  }
  std::vector<uint32_t> rank(count);
  for (uint32_t r = 0; r < count; ++r) rank[order[r].n] = r;
  return rank;
}

}  // namespace sky
