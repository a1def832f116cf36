/*
 * Appends rows with their ids, sorts a table by one column and joins set members. sort builds each
 * row's key once (the upper-cased cell, plus its value when it is a 32-bit integer), stable-sorts
 * a list of row positions, then rebuilds Rows and IDs together so each id stays with its row.
 */
#include "analysis/table_data.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/text.h"

namespace sky {

void tableData::add(row r, int id) {
  Rows.push_back(std::move(r));
  IDs.push_back(id);
}

namespace {

// A whole decimal integer: optional "+" or "-", then only digits, within the signed 32-bit range.
std::optional<int64_t> int32Cell(const std::string& s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // An empty cell or a lone sign is not a number.
  if (i == s.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    v = v * 10 + (s[i] - '0');
    // The limit is the magnitude of INT32_MIN, so v never overflows: "-2147483648" still passes,
    // while "2147483648" is rejected by the range check after the sign is applied.
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return std::nullopt;
  return v;
}

struct SortKey {
  std::string upper;
  std::optional<int64_t> number;
};

}  // namespace

void tableData::sort(int column, bool descending) {
  if (column < 0 || column >= static_cast<int>(Headers.size())) return;
  std::vector<SortKey> sortKeys(Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i) {
    // A row shorter than the headers has empty cells at its end.
    const row& r = Rows[i];
    static const std::string empty;
    const std::string& cell = static_cast<size_t>(column) < r.size() ? r[static_cast<size_t>(column)] : empty;
    sortKeys[i] = {upperCase(cell), int32Cell(cell)};
  }
  std::vector<size_t> order(Rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  auto less = [&](size_t a, size_t b) {
    const SortKey& x = sortKeys[a];
    const SortKey& y = sortKeys[b];
    // Two integer cells compare by value, so "9" sorts before "10"; any other pair compares the
    // upper-cased text.
    if (x.number && y.number) return descending ? *x.number > *y.number : *x.number < *y.number;
    return descending ? x.upper > y.upper : x.upper < y.upper;
  };
  // Stable, so rows with equal keys keep their previous order.
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<row> rows;
  std::vector<int> ids;
  rows.reserve(order.size());
  ids.reserve(order.size());
  for (size_t i : order) {
    rows.push_back(std::move(Rows[i]));
    // A row with no matching id gets -1.
    ids.push_back(i < IDs.size() ? IDs[i] : -1);
  }
  Rows = std::move(rows);
  IDs = std::move(ids);
}

// Members come out in the set's sorted order, so {"B", "A"} gives "A, B".
std::string keys(const std::set<std::string>& members) {
  std::string out;
  for (const std::string& m : members) {
    if (!out.empty()) out += ", ";
    out += m;
  }
  return out;
}

}  // namespace sky
