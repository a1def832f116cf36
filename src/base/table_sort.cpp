// Sorting a table by one column. Cells that both read as 32-bit decimal integers compare as numbers,
// all others as their upper-cased bytes. When a column's cells allow one consistent order (no number
// between two texts, or no mix at all), rows are ordered by stable radix passes over an eight-byte key
// (the number, or eight bytes of the text) and only rows with equal keys look further into their
// texts. A column whose numbers and texts interleave (9 < 10 < "1A" < 9) has no such order: it keeps
// the comparison sort whose result users have always seen.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "base/table_data.h"
#include "base/text.h"

namespace sky {

namespace {

// A whole decimal integer: optional "+" or "-", then only digits, within the signed 32-bit range.
std::optional<int64_t> int32Cell(std::string_view s) {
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

// Text that upper-casing leaves as it is: ASCII without lower-case letters (numbers, dates, callsigns).
bool alreadyUpper(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'a' && c <= 'z')) return false;
  return true;
}

// The key of a row in one radix ordering, and the row: eight bytes of text, or a number.
struct keyed {
  uint64_t key;
  uint32_t row;
};
struct numbered {
  uint32_t key;
  uint32_t row;
};

// Stable ascending sort by key: one counting pass per byte that differs between the keys.
template <class Entry>
void radixSort(std::span<Entry> v, std::span<Entry> spare) {
  if (v.size() < 64) {
    std::stable_sort(v.begin(), v.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return;
  }
  decltype(Entry::key) differ = 0;
  for (const Entry& e : v) differ |= e.key ^ v[0].key;
  Entry* from = v.data();
  Entry* to = spare.data();
  for (unsigned shift = 0; shift < 8 * sizeof differ; shift += 8) {
    if (((differ >> shift) & 0xFF) == 0) continue;
    size_t count[257] = {};
    for (size_t i = 0; i < v.size(); ++i) ++count[((from[i].key >> shift) & 0xFF) + 1];
    for (size_t b = 1; b < 257; ++b) count[b] += count[b - 1];
    for (size_t i = 0; i < v.size(); ++i) to[count[(from[i].key >> shift) & 0xFF]++] = from[i];
    std::swap(from, to);
  }
  if (from != v.data()) std::copy(from, from + v.size(), v.data());
}

// Eight bytes of the text from `depth` on, as bytePrefix makes them.
uint64_t chunk(std::string_view s, size_t depth) { return depth < s.size() ? bytePrefix(s.substr(depth)) : 0; }

// Sorts rows by their texts (`text(row)`), stably, ascending or descending, all of which agree in
// their first `depth` bytes (zero bytes counted for missing ones).
template <class Text>
void sortTexts(std::span<keyed> v, std::span<keyed> spare, size_t depth, bool descending, const Text& text) {
  auto byText = [&](const keyed& a, const keyed& b) {
    return descending ? text(b.row) < text(a.row) : text(a.row) < text(b.row);
  };
  if (v.size() < 32) {
    std::stable_sort(v.begin(), v.end(), byText);
    return;
  }
  for (keyed& e : v) e.key = descending ? ~chunk(text(e.row), depth) : chunk(text(e.row), depth);
  radixSort(v, spare);
  // Rows whose eight bytes are equal: ordered by what follows them.
  for (size_t a = 0; a < v.size();) {
    size_t b = a + 1;
    size_t shortest = text(v[a].row).size(), longest = shortest;
    for (; b < v.size() && v[b].key == v[a].key; ++b) {
      const size_t length = text(v[b].row).size();
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
    std::span<keyed> group = v.subspan(a, b - a);
    if (group.size() > 1) {
      // Texts that end within these eight bytes differ at most by trailing zero bytes: none when
      // they are all as long. Past a few rounds (long equal beginnings) the texts are compared whole.
      if (longest <= depth + 8) {
        if (shortest != longest) std::stable_sort(group.begin(), group.end(), byText);
      } else if (depth >= 64) {
        std::stable_sort(group.begin(), group.end(), byText);
      } else {
        sortTexts(group, spare, depth + 8, descending, text);
      }
    }
    a = b;
  }
}

// Stable ascending or descending sort by number.
void sortNumbers(std::span<numbered> v, bool descending) {
  for (numbered& e : v) e.key = descending ? ~e.key : e.key;
  std::vector<numbered> spare(v.size());
  radixSort(v, std::span<numbered>(spare));
}

// The order of the rows by the comparison sort of old: for columns with no consistent order.
std::vector<uint32_t> comparisonOrder(const std::vector<std::optional<int64_t>>& numbers,
                                    const std::vector<std::string_view>& upper, bool descending) {
  struct sortEntry {
    std::optional<int64_t> number;
    uint64_t prefix;
    std::string_view upper;
    size_t row;
  };
  std::vector<sortEntry> entries;
  entries.reserve(upper.size());
  for (size_t i = 0; i < upper.size(); ++i) entries.push_back({numbers[i], bytePrefix(upper[i]), upper[i], i});
  auto less = [descending](const sortEntry& x, const sortEntry& y) {
    if (x.number && y.number) return descending ? *x.number > *y.number : *x.number < *y.number;
    if (x.prefix != y.prefix) return descending ? x.prefix > y.prefix : x.prefix < y.prefix;
    return descending ? x.upper > y.upper : x.upper < y.upper;
  };
  std::stable_sort(entries.begin(), entries.end(), less);
  std::vector<uint32_t> order;
  order.reserve(entries.size());
  for (const sortEntry& e : entries) order.push_back(static_cast<uint32_t>(e.row));
  return order;
}

}  // namespace

void tableData::sort(int column, bool descending) {
  if (column < 0 || column >= static_cast<int>(Headers.size())) return;
  const auto col = static_cast<size_t>(column);
  const size_t n = Rows.size();
  if constexpr (sizeof(size_t) > sizeof(uint32_t))
    if (n > UINT32_MAX) throw std::length_error("table too long to sort");
  // A row shorter than the headers has empty cells at its end.
  auto cell = [&](size_t r) -> std::string_view {
    rowView v = Rows[r];
    return col < v.size() ? v[col] : std::string_view();
  };
  // Cells that upper-casing changes are copied upper-cased, once; the others are read where they are.
  std::vector<std::string> copies;
  std::vector<size_t> copied;  // the rows of the copies, ascending
  // Which rows hold numbers, and the least and greatest text of a number.
  std::vector<numbered> numbers;
  std::vector<keyed> texts;
  std::string_view lowNumber, highNumber;
  for (size_t r = 0; r < n; ++r) {
    std::string_view c = cell(r);
    if (std::optional<int64_t> v = int32Cell(c)) {
      // Biased so that the keys order as the numbers do.
      numbers.push_back({static_cast<uint32_t>(*v - INT32_MIN), static_cast<uint32_t>(r)});
      if (numbers.size() == 1 || c < lowNumber) lowNumber = c;
      if (numbers.size() == 1 || c > highNumber) highNumber = c;
    } else {
      texts.push_back({0, static_cast<uint32_t>(r)});
      if (!alreadyUpper(c)) {
        copies.push_back(upperCase(c));
        copied.push_back(r);
      }
    }
  }
  auto upper = [&](size_t r) -> std::string_view {
    if (!copied.empty()) {
      auto at = std::lower_bound(copied.begin(), copied.end(), r);
      if (at != copied.end() && *at == r) return copies[static_cast<size_t>(at - copied.begin())];
    }
    return cell(r);
  };
  // Texts below every number and texts above every number, or neither when some text falls between
  // two numbers (numbers are their own upper case).
  std::vector<keyed> below, above;
  bool consistent = true;
  if (!numbers.empty()) {
    for (const keyed& t : texts) {
      std::string_view u = upper(t.row);
      if (u < lowNumber) below.push_back(t);
      else if (u > highNumber) above.push_back(t);
      else {
        consistent = false;
        break;
      }
    }
  } else {
    below = std::move(texts);
  }
  texts = {};

  std::vector<uint32_t> order;
  if (consistent) {
    {
      std::vector<keyed> spare(std::max(below.size(), above.size()));
      sortTexts(std::span<keyed>(below), spare, 0, descending, upper);
      sortTexts(std::span<keyed>(above), spare, 0, descending, upper);
    }
    sortNumbers(numbers, descending);
    // Descending reverses the blocks as well as each block.
    order.reserve(n);
    auto take = [&order](const auto& block) {
      for (const auto& e : block) order.push_back(e.row);
    };
    take(descending ? above : below);
    take(numbers);
    take(descending ? below : above);
  } else {
    std::vector<std::optional<int64_t>> values(n);
    std::vector<std::string_view> uppers(n);
    for (size_t r = 0; r < n; ++r) {
      uppers[r] = upper(r);
      values[r] = int32Cell(cell(r));
    }
    order = comparisonOrder(values, uppers, descending);
  }
  below = {};
  above = {};
  numbers = {};

  Rows.reorder(order);
  std::vector<int> ids(n, -1);
  for (size_t k = 0; k < n; ++k)
    if (order[k] < IDs.size()) ids[k] = IDs[order[k]];
  IDs = std::move(ids);
}

}  // namespace sky
