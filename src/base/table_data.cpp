#include "base/table_data.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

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

// One row's place in the sort: its key and where it came from. The entries are sorted themselves,
// not indices into a side table, so that merging reads them in sequence.
struct sortEntry {
  std::optional<int64_t> number;
  uint64_t prefix;         // of `upper`: most texts are told apart by it alone
  std::string_view upper;  // into the upper-cased cells, which outlive the sort
  size_t row;
};

}  // namespace

void tableData::sort(int column, bool descending) {
  if (column < 0 || column >= static_cast<int>(Headers.size())) return;
  const auto col = static_cast<size_t>(column);
  // A row shorter than the headers has empty cells at its end.
  static const std::string empty;
  auto cell = [&](const row& r) -> const std::string& { return col < r.size() ? r[col] : empty; };
  std::vector<std::string> upper;
  upper.reserve(Rows.size());
  for (const row& r : Rows) upper.push_back(upperCase(cell(r)));
  std::vector<sortEntry> entries;
  entries.reserve(Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i)
    entries.push_back({int32Cell(cell(Rows[i])), bytePrefix(upper[i]), upper[i], i});
  auto less = [descending](const sortEntry& x, const sortEntry& y) {
    if (x.number && y.number) return descending ? *x.number > *y.number : *x.number < *y.number;
    if (x.prefix != y.prefix) return descending ? x.prefix > y.prefix : x.prefix < y.prefix;
    return descending ? x.upper > y.upper : x.upper < y.upper;
  };
  std::stable_sort(entries.begin(), entries.end(), less);
  std::vector<row> rows;
  std::vector<int> ids;
  rows.reserve(entries.size());
  ids.reserve(entries.size());
  for (const sortEntry& e : entries) {
    rows.push_back(std::move(Rows[e.row]));
    ids.push_back(e.row < IDs.size() ? IDs[e.row] : -1);
  }
  Rows = std::move(rows);
  IDs = std::move(ids);
}

std::string keys(const std::set<std::string>& members) {
  std::string out;
  for (const std::string& m : members) {
    if (!out.empty()) out += ", ";
    out += m;
  }
  return out;
}

}  // namespace sky
