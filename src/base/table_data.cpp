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
  std::string_view upper;  // the cell upper-cased: the cell itself or a copy, both outliving the sort
  size_t row;
};

// Text that upper-casing leaves as it is: ASCII without lower-case letters (numbers, dates, callsigns).
bool alreadyUpper(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z')) return false;
  return true;
}

}  // namespace

void tableData::sort(int column, bool descending) {
  if (column < 0 || column >= static_cast<int>(Headers.size())) return;
  const auto col = static_cast<size_t>(column);
  // A row shorter than the headers has empty cells at its end.
  static const std::string empty;
  auto cell = [&](const row& r) -> const std::string& { return col < r.size() ? r[col] : empty; };
  // The sort keys look at the cells themselves where upper-casing changes nothing; only the other
  // cells are copied upper-cased. Rows stay where they are until the order is known.
  std::vector<std::string> upper;
  std::vector<sortEntry> entries;
  entries.reserve(Rows.size());
  for (size_t i = 0; i < Rows.size(); ++i) {
    const std::string& c = cell(Rows[i]);
    entries.push_back({int32Cell(c), 0, c, i});
    if (!alreadyUpper(c)) upper.push_back(upperCase(c));
  }
  size_t next = 0;
  for (sortEntry& e : entries) {
    if (!alreadyUpper(e.upper)) e.upper = upper[next++];
    e.prefix = bytePrefix(e.upper);
  }
  auto less = [descending](const sortEntry& x, const sortEntry& y) {
    if (x.number && y.number) return descending ? *x.number > *y.number : *x.number < *y.number;
    if (x.prefix != y.prefix) return descending ? x.prefix > y.prefix : x.prefix < y.prefix;
    return descending ? x.upper > y.upper : x.upper < y.upper;
  };
  std::stable_sort(entries.begin(), entries.end(), less);
  // Row k of the result is row entries[k].row of the input: moved there in place, one cycle of the
  // permutation at a time, instead of into a second list. (The keys point into the cells and are not
  // looked at again.)
  IDs.resize(Rows.size(), -1);
  constexpr size_t kPlaced = ~size_t(0);
  for (size_t k = 0; k < entries.size(); ++k) {
    if (entries[k].row == kPlaced) continue;
    row held = std::move(Rows[k]);
    int heldId = IDs[k];
    size_t to = k;
    for (;;) {
      size_t from = entries[to].row;
      entries[to].row = kPlaced;
      if (from == k) {
        Rows[to] = std::move(held);
        IDs[to] = heldId;
        break;
      }
      Rows[to] = std::move(Rows[from]);
      IDs[to] = IDs[from];
      to = from;
    }
  }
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
