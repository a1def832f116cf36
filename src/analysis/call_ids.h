#pragma once
// Dense numbers for the distinct normalised callsigns that one view meets. A view numbers each
// record's callsign once and then keeps what it learns about a callsign in flat arrays indexed by
// that number, instead of a map keyed by text per record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class callIds {
 public:
  static constexpr uint32_t none = UINT32_MAX;

  // The number of normalized(text), new ones counting up from 0; `none` when the normalised text
  // is not a valid callsign. Each distinct text is normalised and judged once.
  uint32_t id(std::string_view text);
  std::string_view text(uint32_t id) const { return {bytes_.data() + start_[id], start_[id + 1] - start_[id]}; }
  // Numbers handed out so far (invalid texts hold numbers too, never returned by `id`).
  uint32_t size() const { return static_cast<uint32_t>(start_.size() - 1); }
  // False when some numbered callsign has a byte outside ASCII.
  bool ascii() const { return ascii_; }
  // For each number, its place among the texts in byte order (equal texts cannot occur).
  std::vector<uint32_t> ranks() const;

 private:
  // Open addressing. A probe compares the slot's head and check and reads a text only where a longer
  // one agrees with them.
  struct slot {
    uint64_t head = 0;    // headOf the text
    uint32_t check = 0;   // checkOf the text
    uint32_t number = 0;  // its number + 1, with kInvalid when not a valid callsign; 0 when free
  };
  static constexpr uint32_t kInvalid = 0x80000000u;
  static uint64_t headOf(std::string_view key);
  static uint32_t checkOf(std::string_view key, uint64_t hash);
  uint32_t insert(std::string_view key, uint64_t hash, slot made);
  void place(const slot& made, uint64_t hash);
  void grow();

  std::string bytes_;                   // every text, one after another
  std::vector<uint32_t> start_{0};      // text n is bytes_[start_[n], start_[n + 1])
  std::vector<uint32_t> result_;        // per number: itself, or none when not a valid callsign
  std::vector<slot> slots_;
  std::string scratch_;
  bool ascii_ = true;
};

// The items in order of rankOf(item), each below `ranks`; items of equal rank keep their order. A
// counting sort that reads the items in order and writes each once to its place: the caller then
// reads them in sequence, where following a list of indices would read them out of order.
template <class Item, class RankOf>
std::vector<Item> sortedByRank(const std::vector<Item>& items, uint32_t ranks, RankOf&& rankOf) {
  std::vector<uint32_t> itemRank(items.size());
  std::vector<uint32_t> place(size_t{ranks} + 1, 0);
  for (size_t i = 0; i < items.size(); ++i) ++place[(itemRank[i] = rankOf(items[i])) + 1];
  for (size_t r = 1; r < place.size(); ++r) place[r] += place[r - 1];
  std::vector<Item> out(items.size());
  for (size_t i = 0; i < items.size(); ++i) out[place[itemRank[i]]++] = items[i];
  return out;
}

}  // namespace sky
