#pragma once
// The plain table sort the fast one is checked against: every row's key made up front, one stable
// comparison sort, rows and ids moved into their places.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/table_data.h"
#include "base/text.h"

namespace sky::reference {

inline std::optional<int64_t> int32Cell(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return v;
}

// Sorts `rows` and `ids` (of the same length) by column `col`.
inline void sortTable(std::vector<row>& rows, std::vector<int>& ids, size_t col, bool descending) {
  struct entry {
    std::optional<int64_t> number;
    std::string upper;
    size_t row;
  };
  std::vector<entry> entries;
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::string cell = col < rows[i].size() ? rows[i][col] : std::string();
    entries.push_back({int32Cell(cell), upperCase(cell), i});
  }
  std::stable_sort(entries.begin(), entries.end(), [descending](const entry& x, const entry& y) {
    if (x.number && y.number) return descending ? *x.number > *y.number : *x.number < *y.number;
    return descending ? x.upper > y.upper : x.upper < y.upper;
  });
  std::vector<row> sortedRows;
  std::vector<int> sortedIds;
  for (const entry& e : entries) {
    sortedRows.push_back(rows[e.row]);
    sortedIds.push_back(ids[e.row]);
  }
  rows = std::move(sortedRows);
  ids = std::move(sortedIds);
}

}  // namespace sky::reference
