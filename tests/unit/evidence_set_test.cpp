#include "directory/evidence_set.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace sky {
namespace {

using rowKey = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string, int64_t>;
rowKey keyOf(const evidence& e) { return {e.Call, e.Band, e.Date, e.Grid, e.Source.str(), e.Kind.str(), e.Year}; }

// The plain way the filter is checked against: an ordered set of whole rows.
std::vector<evidence> referenceFresh(const std::vector<evidence>& existing, const std::vector<evidence>& candidates) {
  std::set<rowKey> seen;
  for (const evidence& e : existing) seen.insert(keyOf(e));
  std::vector<evidence> fresh;
  for (const evidence& e : candidates)
    if (seen.insert(keyOf(e)).second) fresh.push_back(e);
  return fresh;
}

// Rows from a few values per field, so that rows equal in all fields but one are common.
std::vector<evidence> randomRows(uint64_t& state, size_t count) {
  auto next = [&](uint64_t n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % n;
  };
  const char* calls[] = {"Q1ABC", "Q2ABC", "Q1ABC/P", "Q9XYZ"};
  const char* bands[] = {"", "144", "432"};
  const char* grids[] = {"", "FN42", "FN42AB"};
  const char* sources[] = {"Skyrill:00:a.txt", "Skyrill:00:b.txt", "elsewhere"};
  const char* kinds[] = {"EME tagged (undated)", "user-listed EME band (undated)"};
  std::vector<evidence> rows;
  for (size_t i = 0; i < count; ++i)
    rows.push_back(evidence{calls[next(4)], bands[next(3)], next(4) ? "" : "20240105", grids[next(3)],
                            sources[next(3)], kinds[next(2)], static_cast<int64_t>(next(2) * 2024)});
  return rows;
}

TEST(FreshRows, AgreesWithAPlainSetOfRows) {
  uint64_t state = 7;
  for (size_t round = 0; round < 100; ++round) {
    std::vector<evidence> existing = randomRows(state, round % 7 * 20);
    std::vector<evidence> candidates = randomRows(state, round * 3);
    SCOPED_TRACE(round);
    std::vector<evidence> want = referenceFresh(existing, candidates);
    EXPECT_EQ(freshRows(existing, candidates), want);
    EXPECT_EQ(freshCount(existing, candidates), want.size());

    // Rows remembered as they are appended, as the list readers do; the array grows meanwhile.
    std::vector<evidence> added;
    rowFilter filter(existing, added);
    for (const evidence& e : candidates) {
      added.push_back(e);
      if (!filter.remember(added.size() - 1)) added.pop_back();
    }
    EXPECT_EQ(added, want);
  }
}

}  // namespace
}  // namespace sky
