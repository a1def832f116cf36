/*
 * Tests tableData, which holds header names, rows of string cells and one int id per row, and
 * keeps rows intact through growth, copying and moving. add appends a row and its id together,
 * taking either a row vector or separate cells. sort reorders rows and ids together on one column,
 * stably, comparing signed 32-bit integers as numbers and other cells as upper-cased bytes. The
 * last test checks sort against reference::sortTable on random tables from cellMaker, and keys
 * sorts strings by byte and joins them with ", ".
 */
#include "base/table_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "reference_table_sort.h"

namespace sky {
namespace {

// A one-column table of the given cells, ids 0, 1, 2 ... in that order.
tableData column(std::initializer_list<const char*> cells) {
  tableData t;
  t.Headers = {"C"};
  int id = 0;
  // Ids follow insertion order, so after a sort they show where each input row went.
  for (const char* c : cells) t.add({c}, id++);
  return t;
}

std::vector<std::string> cells(const tableData& t) {
  std::vector<std::string> out;
  // Reads through Rows.copy(), a plain vector of rows, and takes the first cell of each.
  for (const row& r : t.Rows.copy()) out.push_back(r[0]);
  return out;
}

TEST(TableData, AddKeepsRowsAndIdsTogether) {
  tableData t;
  t.Headers = {"A", "B"};
  t.add({"x", "1"}, 7);
  t.add({"y", "2"}, -1);
  EXPECT_EQ(t.Rows, (std::vector<row>{{"x", "1"}, {"y", "2"}}));
  // Ids are stored exactly as given, and -1 is accepted like any other.
  EXPECT_EQ(t.IDs, (std::vector<int>{7, -1}));
}

// Rows of every size, one far larger than the first blocks of text, read back whole after the table
// grew past many blocks, in a copy, and after being moved.
TEST(TableData, RowsOfAnySizeReadBackAsAdded) {
  tableData t;
  t.Headers = {"A", "B"};
  std::vector<row> added;
  for (size_t i = 0; i < 3000; ++i) {
    row r;
    // From row 7 on, every 500th row has a first cell of 100000 + i bytes.
    if (i % 500 == 7) r = {std::string(100000 + i, 'x'), "big"};  // longer than a run of small blocks
    else if (i % 11 == 0) r = {};
    else if (i % 7 == 0) r = {std::string(200, static_cast<char>('a' + i % 26)), "", std::string(1, '\0')};
    else r = {std::to_string(i), "cell"};
    added.push_back(r);
    // Odd rows use the vector form and even two-cell rows the separate-cell form, so both forms
    // must write the same storage.
    if (i % 2) t.add(r, static_cast<int>(i));
    else if (r.size() == 2) t.add(static_cast<int>(i), r[0], std::string_view(r[1]));
    else t.add(r, static_cast<int>(i));
  }
  EXPECT_EQ(t.Rows, added);
  // The copy must own its rows: the later add on the moved table leaves it one row shorter.
  const tableData copy = t;
  EXPECT_EQ(copy.Rows, added);
  tableData moved = std::move(t);
  moved.add(-1, "after", "the move");
  added.push_back({"after", "the move"});
  EXPECT_EQ(moved.Rows, added);
  EXPECT_EQ(copy.Rows.size() + 1, moved.Rows.size());
  // Row 7 is the first large row, 100000 + 7 bytes long.
  EXPECT_EQ(moved.Rows[7][0].size(), 100007u);
  EXPECT_EQ(moved.Rows[7].back(), "big");
  // Row 0 has no cells, because 0 % 11 == 0.
  EXPECT_TRUE(moved.Rows[0].empty());
}

// A number is an optional sign and digits that fit a signed 32-bit int, and numbers sort before
// text when ascending. "2147483648" falls outside and is text, so by bytes it sorts before "9".
// For é and É the upper-cased bytes are equal, so stable order keeps é first, while "z" becomes
// "Z" (0x5A) and sorts before the 0xC3 lead byte.
TEST(TableData, SortComparesNumbersAsNumbersAndTextAsUpperCasedBytes) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> in;
    bool descending;
    std::vector<std::string> out;
  } cases[] = {
      {"numbers and text", {"10", "9", "N/A"}, false, {"9", "10", "N/A"}},
      {"numbers and text, descending", {"10", "9", "N/A"}, true, {"N/A", "10", "9"}},
      {"stored days", {"20240105", "20231231"}, false, {"20231231", "20240105"}},
      {"signs", {"+50", "6", "-7", "-2147483648"}, false, {"-2147483648", "-7", "6", "+50"}},
      {"leading zeros are digits", {"09", "1"}, false, {"1", "09"}},
      {"above 32 bits is text", {"9", "2147483648"}, false, {"2147483648", "9"}},
      {"top of 32 bits is a number", {"9", "2147483647"}, false, {"9", "2147483647"}},
      {"below 32 bits is text", {"-1", "-2147483649"}, false, {"-1", "-2147483649"}},
      {"a sign alone is text", {"1", "-", "+"}, false, {"+", "-", "1"}},
      {"upper-cased before bytes", {"_x", "b", "a"}, false, {"a", "b", "_x"}},
      {"upper-cased beyond ASCII", {"\xC3\xA9", "\xC3\x89", "z"}, false, {"z", "\xC3\xA9", "\xC3\x89"}},
  };
  for (const Case& c : cases) {
    tableData t = column(c.in);
    t.sort(0, c.descending);
    EXPECT_EQ(cells(t), c.out) << c.what;
  }
}

TEST(TableData, SortIsStableInBothDirections) {
  for (bool descending : {false, true}) {
    tableData t;
    t.Headers = {"Day", "Time"};
    t.add({"20240105", "2300"}, 0);
    t.add({"Q1ABC", "x"}, 1);
    t.add({"20240105", "0100"}, 2);
    t.add({"q1abc", "y"}, 3);
    t.add({"20240105", "1200"}, 4);
    t.sort(0, descending);
    // "Q1ABC" and "q1abc" tie once upper-cased, and the three equal days tie too. Ascending gives
    // 0, 2, 4, 1, 3; descending puts text first, 1, 3, 0, 2, 4, keeping tied rows in input order
    // rather than reversing them.
    std::vector<int> expected = descending ? std::vector<int>{1, 3, 0, 2, 4} : std::vector<int>{0, 2, 4, 1, 3};
    EXPECT_EQ(t.IDs, expected) << descending;
    for (size_t i = 0; i < t.Rows.size(); ++i) {
      // Rows travelled with their ids.
      const char* second[] = {"2300", "x", "0100", "y", "1200"};
      // Each row's second cell still matches its id, so rows moved together with their ids.
      EXPECT_EQ(t.Rows[i][1], second[t.IDs[i]]);
    }
  }
}

// Numbers compare as numbers and everything else as text, so some cells form a cycle (9 < 10 < 1a < 9).
// Sorting such a column must still give every row exactly once, with its own id.
TEST(TableData, SortOfCyclicCellsKeepsEveryRow) {
  const char* mix[] = {"10", "9", "1a", "100", "2b", "-5", "x", "09"};
  tableData t;
  t.Headers = {"C"};
  // As 7 and 8 share no factor, (i * 7) % 8 cycles through all eight cells, giving 50 copies of
  // each.
  for (int i = 0; i < 400; ++i) t.add({mix[(i * 7) % 8]}, i);
  for (bool descending : {false, true}) {
    t.sort(0, descending);
    std::vector<bool> seen(400, false);
    for (size_t r = 0; r < t.Rows.size(); ++r) {
      int id = t.IDs[r];
      ASSERT_GE(id, 0);
      ASSERT_LT(id, 400);
      // Each id must appear exactly once and still sit beside the cell it was added with.
      EXPECT_FALSE(seen[static_cast<size_t>(id)]);
      seen[static_cast<size_t>(id)] = true;
      EXPECT_EQ(t.Rows[r][0], mix[(id * 7) % 8]);
    }
  }
}

TEST(TableData, SortOutsideTheColumnsChangesNothing) {
  tableData t;
  t.Headers = {"A", "B"};
  t.add({"b", "1"}, 0);
  t.add({"a", "2"}, 1);
  const tableData before = t;
  // Columns below zero or past the two headers leave rows and ids untouched.
  for (int col : {-1, 2, 100}) {
    t.sort(col, false);
    EXPECT_EQ(t.Rows, before.Rows) << col;
    EXPECT_EQ(t.IDs, before.IDs) << col;
  }
  // Descending on the second column puts "2" before "1", so the ids become 1, 0.
  t.sort(1, true);
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 0}));
}

TEST(TableData, SortReadsMissingCellsOfShortRowsAsEmpty) {
  tableData t;
  t.Headers = {"A", "B"};
  t.add({"x", "b"}, 0);
  t.add({"y"}, 1);  // shorter than the headers
  t.add({"z", "a"}, 2);
  // The short row reads its missing cell as empty text, which sorts before "a" and "b"; the row
  // itself keeps its single cell.
  t.sort(1, false);
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(t.Rows[0], (row{"y"}));
}

TEST(TableData, KeysSortByByteAndJoin) {
  EXPECT_EQ(keys({}), "");
  EXPECT_EQ(keys({"JO20"}), "JO20");
  // Byte order puts upper case first, so "FN42" < "IO91" < "fn42".
  EXPECT_EQ(keys({"fn42", "FN42", "IO91"}), "FN42, IO91, fn42");
}

// Generated columns for comparing the sort with the plain one: numbers at and beyond the 32-bit
// limits, signs and leading zeros, texts that upper-casing changes (also in length), long shared
// beginnings, zero bytes, dates, and cycles of numbers and texts.
struct cellMaker {
  uint64_t state;
  // A 64-bit xorshift step with shifts 13, 7 and 17; a fixed seed repeats the same tables on every
  // run.
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // Gives a value in [0, n) by remainder, so n must not be zero.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }

  std::string number() {
    static const char* edges[] = {"2147483647", "-2147483648", "2147483648", "-2147483649", "+2147483647",
                                  "0",          "-0",          "+0",         "007",         "4294967296"};
    // One draw in four takes an edge value: the 32-bit limits and one past them, signed zeros,
    // leading zeros, or 2^32.
    if (below(4) == 0) return edges[below(std::size(edges))];
    const auto v = static_cast<int64_t>(below(2001)) - 1000;
    std::string s = std::to_string(v);
    // Sometimes puts '+' before a non-negative value so that explicit signs are exercised.
    if (v >= 0 && below(5) == 0) s = "+" + s;
    return s;
  }
  std::string text() {
    static const char* pieces[] = {"a", "A", "b", "Z", "_", "-", "0", "9", " ", "\xC3\xA9", "\xC3\x89",
                                   "\xC3\x9F", "SS", "\xE1\xBA\x9E", "(zero byte)"};
    // An optional long run of 'A' or 'a' gives many cells a shared beginning, so comparisons must
    // read deep into them.
    std::string s = below(3) == 0 ? "AAAAAAAAAAAA" : below(3) == 0 ? "aaaaaaa" : "";
    const size_t n = below(12);
    for (size_t i = 0; i < n; ++i) {
      const size_t k = below(std::size(pieces));
      // The last piece is only a label; choosing it appends a single zero byte.
      if (k + 1 == std::size(pieces)) s.push_back('\0');
      else s += pieces[k];
    }
    return s;
  }
  // Texts that sort below or above every number: empty, or beginning with a letter.
  std::string word() {
    std::string w;
    // Five words in six are 'Q' followed by a text, and the rest are empty.
    if (below(6) != 0) w.append(1, 'Q').append(text());
    return w;
  }
  std::string date() {
    char buf[16];
    // Picks the dashed or plain form at random; the plain eight-digit form parses as a number, the
    // dashed form is text.
    std::snprintf(buf, sizeof buf, below(2) ? "%04zu-%02zu-%02zu" : "%04zu%02zu%02zu", 2020 + below(3), 1 + below(12),
                  1 + below(28));
    return buf;
  }
  // kind sets one column's mix: 0 numbers, 1 texts, 2 numbers with words, 3 numbers, texts and
  // cells like "12a" that form cycles with numbers, otherwise dates.
  std::string cell(int kind) {
    switch (kind) {
      case 0: return number();
      case 1: return text();
      case 2: return below(2) ? number() : word();
      case 3: return below(2) ? number() : below(2) ? text() : std::to_string(below(30)) + "a";
      default: return date();
    }
  }
};

TEST(TableData, SortAgreesWithThePlainSortOnGeneratedTables) {
  // A fixed nonzero seed, so any failure repeats exactly.
  cellMaker make{0x9E3779B97F4A7C15ULL};
  // Sizes include 0 and 1, values on either side of 32 and 64, and large tables.
  const size_t sizes[] = {0, 1, 2, 5, 31, 33, 63, 65, 200, 1000, 3000};
  for (size_t n : sizes) {
    for (int kinds = 0; kinds < 5; ++kinds) {
      tableData t;
      t.Headers = {"A", "B", "C"};
      std::vector<row> rows;
      std::vector<int> ids;
      for (size_t i = 0; i < n; ++i) {
        row r;
        // One row in ten gets 0 to 2 cells, so missing cells are read as empty.
        const size_t cells = make.below(10) == 0 ? make.below(3) : 3;  // some rows are short
        // Each column's kind is offset by its index, so over the five kinds every column meets
        // every mix.
        for (size_t c = 0; c < cells; ++c) r.push_back(make.cell(static_cast<int>((kinds + c) % 5)));
        // Repeats, so that ties show whether the order is stable.
        if (!rows.empty() && make.below(4) == 0) r = rows[make.below(rows.size())];
        rows.push_back(r);
        ids.push_back(static_cast<int>(i));
        t.add(r, static_cast<int>(i));
      }
      for (int col = 0; col < 3; ++col)
        for (bool descending : {false, true}) {
          // Each sort works on a fresh copy, so every column and direction starts from insertion
          // order.
          tableData fast = t;
          fast.sort(col, descending);
          std::vector<row> wantRows = rows;
          std::vector<int> wantIds = ids;
          // The reference sorts plain vectors; rows and ids must both match exactly, which also
          // checks stable order on the repeated rows.
          reference::sortTable(wantRows, wantIds, static_cast<size_t>(col), descending);
          const std::string what =
              "n=" + std::to_string(n) + " kinds=" + std::to_string(kinds) + " col=" + std::to_string(col) +
              (descending ? " descending" : "");
          ASSERT_EQ(fast.IDs, wantIds) << what;
          ASSERT_EQ(fast.Rows, wantRows) << what;
        }
    }
  }
}

}  // namespace
}  // namespace sky
