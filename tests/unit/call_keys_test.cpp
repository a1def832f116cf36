#include "analysis/call_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sky {
namespace {

// Texts from the keys' alphabet, lengths 0 to 24, drawn so that many share long prefixes and meet
// at both ends of the alphabet and at the twelfth character, where the second number starts.
std::vector<std::string> awkwardTexts(size_t count, uint64_t seed) {
  const std::string alphabet = "/0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string edges = "/09AZ";
  uint64_t state = seed;
  auto next = [&](uint64_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % n;
  };
  std::vector<std::string> texts = {"", "/", "Z", "ZZZZZZZZZZZZ", "ZZZZZZZZZZZZ/", "ZZZZZZZZZZZZZZZZZZZZZZZZ",
                                    "////////////////////////", "Q1AW", "Q1AW/P", "Q1AWA"};
  while (texts.size() < count) {
    std::string t;
    if (!texts.empty() && next(2)) t = texts[next(texts.size())];  // an extension or a cut of an earlier one
    if (next(2) && !t.empty()) t.resize(next(t.size() + 1));
    size_t add = next(callKeyLimit + 1 - t.size());
    for (size_t i = 0; i < add; ++i) t += next(3) == 0 ? edges[next(edges.size())] : alphabet[next(alphabet.size())];
    texts.push_back(t);
  }
  return texts;
}

TEST(CallKeys, KeysOrderAndRestoreTextsAsBytesDo) {
  const std::vector<std::string> texts = awkwardTexts(3000, 7);
  for (const std::string& t : texts) {
    ASSERT_TRUE(fitsCallKey(t)) << t;
    callKey k = makeCallKey(t);
    EXPECT_EQ(callKeyText(k), t);
    EXPECT_EQ(k.low == 0, t.size() <= callKeyShort) << t;
  }
  // Every pair among a window of neighbours in a shuffled order, and the whole set sorted.
  for (size_t i = 0; i < texts.size(); ++i) {
    for (size_t j = i; j < std::min(texts.size(), i + 40); ++j) {
      const std::string &a = texts[i], &b = texts[j];
      EXPECT_EQ(makeCallKey(a) <=> makeCallKey(b), a.compare(b) <=> 0) << a << " / " << b;
    }
  }
  std::vector<std::string> byText = texts;
  std::sort(byText.begin(), byText.end());
  std::vector<callKey> keys;
  for (const std::string& t : texts) keys.push_back(makeCallKey(t));
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> byKey;
  for (callKey k : keys) byKey.push_back(callKeyText(k));
  EXPECT_EQ(byKey, byText);
}

TEST(CallKeys, OnlyShortTextsOfTheAlphabetFit) {
  const struct {
    std::string text;
    bool fits;
  } cases[] = {
      {"", true},
      {"Q1AW/P", true},
      {std::string(24, 'Z'), true},
      {std::string(25, 'Z'), false},
      {"q1aw", false},
      {"Q1AW P", false},
      {"Q1AW-P", false},
      {"\xC3\x89/Q1AW", false},
      {std::string("Q1\0AW", 5), false},
  };
  for (const auto& c : cases) EXPECT_EQ(fitsCallKey(c.text), c.fits) << c.text;
}

// sortNumbers against std::sort: sizes around the point where it stops splitting, values crowded
// into a narrow range, repeats, all equal, spread over all 64 bits, and the keys of callsigns.
TEST(CallKeys, SortNumbersAgreesWithAComparisonSort) {
  uint64_t state = 99;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return state ^ (state >> 29);
  };
  struct kind {
    const char* name;
    uint64_t (*make)(uint64_t random, size_t i);
  };
  const kind kinds[] = {
      {"full range", [](uint64_t r, size_t) -> uint64_t { return r; }},
      {"narrow range", [](uint64_t r, size_t) -> uint64_t { return 1000000007ull + r % 5000; }},
      {"few values", [](uint64_t r, size_t) -> uint64_t { return (r % 3) << 62; }},
      {"all equal", [](uint64_t, size_t) -> uint64_t { return uint64_t(42); }},
      {"ascending", [](uint64_t, size_t i) -> uint64_t { return uint64_t(i) * 3; }},
      {"descending", [](uint64_t, size_t i) -> uint64_t { return ~uint64_t(i); }},
      {"top and bottom", [](uint64_t r, size_t) -> uint64_t { return r % 2 ? ~uint64_t(0) - r % 7 : r % 7; }},
      {"callsign keys", [](uint64_t r, size_t) -> uint64_t {
         std::string call = "Q0AAAA";
         call[1] = static_cast<char>('0' + r % 10);
         for (size_t i = 2; i < 6; ++i) call[i] = static_cast<char>('A' + (r >> (8 * i)) % 26);
         return makeCallKey(call.substr(0, 3 + r % 4)).high;
       }},
  };
  for (const kind& k : kinds) {
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(255), size_t(256), size_t(257), size_t(3000),
                     size_t(70000)}) {
      SCOPED_TRACE(std::string(k.name) + ", " + std::to_string(n));
      std::vector<uint64_t> v(n);
      for (size_t i = 0; i < n; ++i) v[i] = k.make(next(), i);
      std::vector<uint64_t> want = v;
      std::sort(want.begin(), want.end());
      sortNumbers(v.data(), v.size());
      EXPECT_EQ(v, want);
    }
  }
}

}  // namespace
}  // namespace sky
