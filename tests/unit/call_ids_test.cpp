// Callsign numbers: each text's number against a map of texts; the byte order of the numbered texts (ranks) against a plain sort of the texts,
// on texts that share long beginnings, differ only past their eighth byte, hold bytes outside ASCII
// or are shorter than eight bytes; and the counting sort by rank against a stable sort.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/call_ids.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {
namespace {

// The ranks as a plain comparison sort of the numbered texts gives them.
std::vector<uint32_t> plainRanks(const callIds& ids) {
  std::vector<uint32_t> order(ids.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return ids.text(a) < ids.text(b); });
  std::vector<uint32_t> rank(ids.size());
  for (uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  return rank;
}

// The numbers against a map from normalised text to number: the same text (after normalising)
// always has the same number, new ones count up, invalid ones are never returned. Texts of up to
// eight bytes are told apart in the table's slots, longer ones by their whole text: many of them
// share their first eight bytes here, and the table grows several times.
TEST(CallIds, NumbersAgainstAMapOfTexts) {
  // Zero bytes too: a short text and the same text with zero bytes after it share their first eight.
  const std::string pieces[] = {"Q1AW", "q1aw", " Q1AW ", "VK2ABCDE", "vk2abcde", "VK2ABCDEF", "/P", "/QRP",
                                "0", "\xC3\xA4", "\xC3\x84", "NOTACALL", "", " ", "/", "A", std::string("\0", 1),
                                std::string("Q1AW\0", 5)};
  std::mt19937 r(11);
  callIds ids;
  std::map<std::string, uint32_t> numbers;  // normalised text -> number, for every text numbered
  for (size_t i = 0; i < 20000; ++i) {
    std::string t = pieces[r() % std::size(pieces)];
    if (r() % 2) t += pieces[r() % std::size(pieces)];
    if (r() % 2) t += std::to_string(r() % 700);
    const uint32_t got = ids.id(t);
    const std::string key = normalized(t);
    const auto [it, isNew] = numbers.try_emplace(key, static_cast<uint32_t>(numbers.size()));
    ASSERT_EQ(ids.size(), numbers.size()) << t;
    ASSERT_EQ(ids.text(it->second), key) << t;
    ASSERT_EQ(got, validCall(key) ? it->second : callIds::none) << t << (isNew ? " new" : " again");
  }
  EXPECT_GT(numbers.size(), 2000u);  // the table grew past its first size
}

TEST(CallIds, RanksFollowTheTextsByteOrder) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"Q1AW"},
      {"Q1AW", "Q1AW/P", "Q1AW/QRP", "Q1AW/QRPP", "Q1AW/QRP1", "Q1AW/QRPA", "Q1A", "Q1"},
      {"VK2ABCDEF", "VK2ABCDEG", "VK2ABCDE", "VK2ABCDEF/MM", "VK2ABCDEF/M", "VK2ABCDEA"},
      {"\xC3\x84/Q1AW", "\xC3\xA4/Q1AW", "Z9ZZ", "A1AA", "\xC3\x84/Q1AW/P", "0A0A"},
      {"NOTACALL", "", "  ", "q1aw", "Q1AW"},  // invalid ones hold numbers too
  };
  for (const auto& texts : cases) {
    callIds ids;
    for (const std::string& t : texts) ids.id(t);
    EXPECT_EQ(ids.ranks(), plainRanks(ids)) << (texts.empty() ? "" : texts.front());
  }
}

TEST(CallIds, RanksOfGeneratedTexts) {
  // Few letters and long shared beginnings, so that many texts agree in their first eight bytes and
  // every byte position varies somewhere.
  const std::string alphabet = "AB0/\xC3\x84";
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::mt19937 r(seed);
    callIds ids;
    const size_t count = 50 + 100 * seed;
    for (size_t i = 0; i < count; ++i) {
      std::string t = r() % 2 ? "Q1AW" : "VK2ABC";
      const size_t extra = r() % 9;
      for (size_t k = 0; k < extra; ++k) t += alphabet[r() % alphabet.size()];
      ids.id(t);
    }
    ASSERT_EQ(ids.ranks(), plainRanks(ids)) << "seed " << seed;
  }
}

TEST(CallIds, SortedByRankIsStable) {
  std::mt19937 r(3);
  for (uint32_t ranks : {1u, 2u, 17u, 300u}) {
    // Items as (rank, original place): equal ranks must keep their places' order.
    std::vector<std::pair<uint32_t, uint32_t>> items(500);
    for (uint32_t i = 0; i < items.size(); ++i) items[i] = {static_cast<uint32_t>(r() % ranks), i};
    std::vector<std::pair<uint32_t, uint32_t>> plain = items;
    std::stable_sort(plain.begin(), plain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    EXPECT_EQ(sortedByRank(items, ranks, [](const auto& x) { return x.first; }), plain) << ranks;
  }
  EXPECT_TRUE(sortedByRank(std::vector<std::pair<uint32_t, uint32_t>>{}, 0, [](const auto& x) { return x.first; }).empty());
}

}  // namespace
}  // namespace sky
