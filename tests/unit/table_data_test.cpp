#include "base/table_data.h"

#include <gtest/gtest.h>

namespace sky {
namespace {

// A one-column table of the given cells, ids 0, 1, 2 ... in that order.
tableData column(std::initializer_list<const char*> cells) {
  tableData t;
  t.Headers = {"C"};
  int id = 0;
  for (const char* c : cells) t.add({c}, id++);
  return t;
}

std::vector<std::string> cells(const tableData& t) {
  std::vector<std::string> out;
  for (const row& r : t.Rows.copy()) out.push_back(r[0]);
  return out;
}

TEST(TableData, AddKeepsRowsAndIdsTogether) {
  tableData t;
  t.Headers = {"A", "B"};
  t.add({"x", "1"}, 7);
  t.add({"y", "2"}, -1);
  EXPECT_EQ(t.Rows, (std::vector<row>{{"x", "1"}, {"y", "2"}}));
  EXPECT_EQ(t.IDs, (std::vector<int>{7, -1}));
}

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
    std::vector<int> expected = descending ? std::vector<int>{1, 3, 0, 2, 4} : std::vector<int>{0, 2, 4, 1, 3};
    EXPECT_EQ(t.IDs, expected) << descending;
    for (size_t i = 0; i < t.Rows.size(); ++i) {
      // Rows travelled with their ids.
      const char* second[] = {"2300", "x", "0100", "y", "1200"};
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
  for (int i = 0; i < 400; ++i) t.add({mix[(i * 7) % 8]}, i);
  for (bool descending : {false, true}) {
    t.sort(0, descending);
    std::vector<bool> seen(400, false);
    for (size_t r = 0; r < t.Rows.size(); ++r) {
      int id = t.IDs[r];
      ASSERT_GE(id, 0);
      ASSERT_LT(id, 400);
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
  for (int col : {-1, 2, 100}) {
    t.sort(col, false);
    EXPECT_EQ(t.Rows, before.Rows) << col;
    EXPECT_EQ(t.IDs, before.IDs) << col;
  }
  t.sort(1, true);
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 0}));
}

TEST(TableData, SortReadsMissingCellsOfShortRowsAsEmpty) {
  tableData t;
  t.Headers = {"A", "B"};
  t.add({"x", "b"}, 0);
  t.add({"y"}, 1);  // shorter than the headers
  t.add({"z", "a"}, 2);
  t.sort(1, false);
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(t.Rows[0], (row{"y"}));
}

TEST(TableData, KeysSortByByteAndJoin) {
  EXPECT_EQ(keys({}), "");
  EXPECT_EQ(keys({"JO20"}), "JO20");
  EXPECT_EQ(keys({"fn42", "FN42", "IO91"}), "FN42, IO91, fn42");
}

}  // namespace
}  // namespace sky
