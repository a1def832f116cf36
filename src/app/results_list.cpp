/*
 * Decides column widths of the results list, answers its cell text requests into UTF-16 buffers,
 * and re-sorts the shown table when a header is clicked, recording the column and direction in the
 * shown-table state.
 */
#include "app/results_list.h"

#include <algorithm>

#include "base/utf16.h"

namespace sky {

int columnWidth(std::string_view h) {
  if (h == "Source") return 400;
  if (h == "MHz") return 80;
  // Any header containing "status", such as "Selected scope status", gets 250.
  if (h == "Evidence" || h == "Status" || h.find("status") != std::string_view::npos) return 250;
  if (h == "Issue" || h == "Grids") return 250;
  // Other headers go by length: "Callsign" (8 characters) gets 120, a header of 18 or more gets
  // 190.
  return h.size() < 18 ? 120 : 190;
}

bool cellText(const tableData& table, int r, int column, char16_t* buffer, int textMax) {
  if (!buffer || textMax < 1 || textMax > 65535) return false;
  if (r < 0 || static_cast<size_t>(r) >= table.Rows.size()) return false;
  const rowView cells = table.Rows[static_cast<size_t>(r)];
  if (column < 0 || static_cast<size_t>(column) >= cells.size()) {
    // Beyond the row's cells but within the headers: an empty cell.
    if (column < 0 || static_cast<size_t>(column) >= table.Headers.size()) return false;
    buffer[0] = 0;
    return true;
  }
  std::u16string text = toUtf16(cells[static_cast<size_t>(column)]);
  // NULs are removed before cutting, so an embedded NUL cannot end the text early or count against
  // textMax.
  text.erase(std::remove(text.begin(), text.end(), u'\0'), text.end());
  // With textMax 1 nothing is copied and the buffer holds only the terminator.
  size_t n = std::min(text.size(), static_cast<size_t>(textMax) - 1);
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return true;
}

int headerSortFormat(int format, int column, int sortColumn, bool descending) {
  // Both flags are cleared first, so a column that lost the sort loses its arrow.
  format &= ~(headerSortUp | headerSortDown);
  if (column >= 0 && column == sortColumn) format |= descending ? headerSortDown : headerSortUp;
  return format;
}

void sortByHeader(App& app, int column) {
  shownTableState& s = app.shown;
  if (column == s.sortColumn) {
    s.sortDescending = !s.sortDescending;
  } else {
    s.sortColumn = column;
    s.sortDescending = false;
  }
  s.currentTable.sort(column, s.sortDescending);
  app.port.tableReordered(s.sortColumn, s.sortDescending);
}

}  // namespace sky
