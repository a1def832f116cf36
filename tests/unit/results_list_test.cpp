/*
 * Checks three helpers of the results list: column widths, copying a cell into a caller's UTF-16
 * buffer, and the sort mark in a header's format flags. It then checks header-click sorting
 * through AppHarness, where sortByHeader reorders the shown table in place and reports to the fake
 * port. Each table-driven test prints the case's name or input on a mismatch, so a failing row can
 * be found.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/results_list.h"
#include "app_harness.h"

namespace sky {
namespace {

using namespace testing;

// Widths follow from the cases: "Source" gets 400 and "MHz" 80. A set of named headers, and any
// header containing lower-case "status", gets 250; any other header gets 190 from 18 bytes up and
// 120 below. "Selected scope status" is 21 bytes yet gets 250, so the word rule is applied before
// the length rule.
TEST(ResultsList, ColumnWidthByHeader) {
  struct Case {
    const char* header;
    int width;
  } cases[] = {
      {"Source", 400},
      {"MHz", 80},
      {"Evidence", 250},
      {"Status", 250},
      {"Selected scope status", 250},  // contains "status", also past 18 bytes
      {"Issue", 250},
      {"Grids", 250},
      {"Callsign", 120},
      {"Seventeen bytes..", 120},
      {"Eighteen bytes....", 190},
      {"Twenty bytes header.", 190},
      {"STATUS", 120},  // only the lower-case word counts
      {"", 120},
  };
  for (const Case& c : cases) EXPECT_EQ(columnWidth(c.header), c.width) << c.header;
}

// Row 0 has an embedded NUL in its third cell, row 1 has only one cell, and row 2 has a two-byte
// UTF-8 character and a ten-character cell. The second argument of add gives the rows the IDs 0, 1
// and 2.
tableData sample() {
  tableData t;
  t.Headers = {"Call", "Band", "Note"};
  t.add({"Q1ABC", "144", std::string("a\0b", 3)}, 0);
  t.add({"Q2XY"}, 1);  // shorter than the headers
  t.add({"K\xC3\xA9", "432", "0123456789"}, 2);
  return t;
}

TEST(ResultsList, CellTextFollowsTheBufferRules) {
  // Twelve '~' units fill the buffer before each call, so a unit written past the expected NUL, or
  // any write at all on a refused call, shows up as a change.
  const std::u16string untouched = u"~~~~~~~~~~~~";
  struct Case {
    const char* name;
    int row, column, textMax;
    bool nullBuffer;
    bool written;
    std::u16string expected;  // the buffer up to and including its NUL
  } cases[] = {
      {"plain cell", 0, 0, 12, false, true, std::u16string(u"Q1ABC\0", 6)},
      {"NUL removed", 0, 2, 12, false, true, std::u16string(u"ab\0", 3)},
      {"UTF-8 to UTF-16", 2, 0, 12, false, true, std::u16string(u"K\u00e9\0", 3)},
      {"cut to the buffer", 2, 2, 5, false, true, std::u16string(u"0123\0", 5)},
      {"exactly fits", 2, 2, 11, false, true, std::u16string(u"0123456789\0", 11)},
      {"one unit: only NUL", 2, 2, 1, false, true, std::u16string(u"\0", 1)},
      {"short row: empty", 1, 2, 12, false, true, std::u16string(u"\0", 1)},
      {"row past the table", 3, 0, 12, false, false, {}},
      {"negative row", -1, 0, 12, false, false, {}},
      {"column past the headers", 0, 3, 12, false, false, {}},
      {"negative column", 0, -1, 12, false, false, {}},
      {"zero-length buffer", 0, 0, 0, false, false, {}},
      {"buffer too large to be real", 0, 0, 65536, false, false, {}},
      {"null buffer", 0, 0, 12, true, false, {}},
  };
  tableData t = sample();
  for (const Case& c : cases) {
    std::u16string buffer = untouched;
    // textMax counts the NUL: with 5 the ten digits are cut to "0123" plus NUL, and 11 fits all
    // ten. A cell the short row lacks is written as an empty string. A row or column outside the
    // table, a size of 0 or 65536, or a null pointer returns false and writes nothing.
    bool written = cellText(t, c.row, c.column, c.nullBuffer ? nullptr : buffer.data(), c.textMax);
    EXPECT_EQ(written, c.written) << c.name;
    if (c.written) {
      EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected) << c.name;
      EXPECT_EQ(buffer.substr(c.expected.size()), untouched.substr(c.expected.size())) << c.name;
    } else {
      EXPECT_EQ(buffer, untouched) << c.name;
    }
  }
}

TEST(ResultsList, OnlyTheSortedColumnCarriesTheSortMark) {
  // In every case the sorted column carries exactly one of up (ascending) or down (descending),
  // replacing whichever it had. Every other column loses both marks but keeps other bits such as
  // right and image, and a sortColumn of -1 marks no column.
  constexpr int up = 0x400, down = 0x200, right = 0x1, image = 0x800;
  struct Case {
    int format, column, sortColumn;
    bool descending;
    int expected;
  } cases[] = {
      {0, 2, 2, false, up},
      {0, 2, 2, true, down},
      {up, 2, 2, true, down},             // the direction flips in place
      {down | right, 1, 2, false, right},  // another column loses its mark, keeps its alignment
      {up | image, 0, -1, false, image},   // a table in its built order shows none
      {right, 3, 3, false, right | up},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(headerSortFormat(c.format, c.column, c.sortColumn, c.descending), c.expected)
        << c.format << " column " << c.column << " sorted by " << c.sortColumn;
  }
}

TEST(ResultsList, HeaderClicksCycleAndIdsMoveWithTheirRows) {
  AppHarness h;
  tableData t;
  t.Headers = {"Call", "Count"};
  t.add({"Q3", "10"}, 30);
  t.add({"Q1", "9"}, 10);
  t.add({"Q2", "12"}, 20);
  t.add({"Q4", "9"}, 40);
  h.app.showTable("Station QSO log", t);

  // Joins the first cell of each shown row, so the row order can be compared as one string.
  auto calls = [&] {
    std::string out;
    for (const row& r : h.app.shown.currentTable.Rows.copy()) out += r[0] + " ";
    return out;
  };
  // Counts 10, 9, 12, 9 in the built order Q3, Q1, Q2, Q4 sort ascending to Q1 Q4 Q3 Q2 and
  // descending to Q2 Q3 Q1 Q4, with Q1 ahead of Q4 both ways. A third click on the same header
  // returns to ascending, not to the built order, and a column outside the headers is still
  // recorded as sortColumn.
  struct Step {
    int column;
    int sortColumn;
    bool descending;
    const char* calls;
    std::vector<int> ids;
  } steps[] = {
      // Numbers compare as numbers (9 before 10); equal cells keep their order.
      {1, 1, false, "Q1 Q4 Q3 Q2 ", {10, 40, 30, 20}},
      {1, 1, true, "Q2 Q3 Q1 Q4 ", {20, 30, 10, 40}},
      {1, 1, false, "Q1 Q4 Q3 Q2 ", {10, 40, 30, 20}},
      {0, 0, false, "Q1 Q2 Q3 Q4 ", {10, 20, 30, 40}},  // another header starts ascending
      {5, 5, false, "Q1 Q2 Q3 Q4 ", {10, 20, 30, 40}},  // outside the headers: order kept
  };
  // The fake port counts reorders, so each click, the one outside the headers included, must
  // repaint exactly once.
  int repaints = 0;
  for (const Step& s : steps) {
    h.port.row = 2;  // the operator's selection, cleared by every sort
    sortByHeader(h.app, s.column);
    EXPECT_EQ(h.app.shown.sortColumn, s.sortColumn);
    EXPECT_EQ(h.app.shown.sortDescending, s.descending);
    EXPECT_EQ(calls(), s.calls) << s.column;
    EXPECT_EQ(h.app.shown.currentTable.IDs, s.ids) << s.column;
    EXPECT_EQ(h.port.reorders, ++repaints);
    EXPECT_EQ(h.port.row, -1);
    // The header of the sorted column shows the direction.
    EXPECT_EQ(h.port.sortMark, std::make_pair(s.sortColumn, s.descending)) << s.column;
  }
  EXPECT_EQ(h.port.tables.size(), 1u);  // sorting never reloads the table

  // A new table forgets the sort.
  h.app.showTable("Station QSO log", t);
  // showTable resets sortColumn to -1 and the direction to ascending even when the same table is
  // shown again.
  EXPECT_EQ(h.app.shown.sortColumn, -1);
  EXPECT_FALSE(h.app.shown.sortDescending);
}

}  // namespace
}  // namespace sky
