#pragma once
// The decisions of the results list: how wide a column is, what a cell request gets, and the
// header-click sort of the shown table.
#include <cstddef>
#include <string_view>

#include "app/app.h"

namespace sky {

// A column's width in 96-DPI units, by its header's exact text.
int columnWidth(std::string_view header);

// Answers the list's request for the cell (row, column) of `table` into `buffer` of `textMax`
// UTF-16 units: NUL characters removed, cut to textMax - 1 units and always NUL-terminated. A row or
// column outside the table, a null buffer or a textMax outside 1..65535 leaves the buffer untouched;
// a row shorter than the headers gives empty cells. False when nothing was written.
bool cellText(const tableData& table, int row, int column, char16_t* buffer, int textMax);

// A click on the header of `column`: the same column again flips the direction, another column
// starts ascending. The shown rows (with their ids) are sorted stably, the selection is cleared and
// the list repainted through the port.
void sortByHeader(App& app, int column);

// The header format flags that mark the sort: HDF_SORTUP for ascending, HDF_SORTDOWN for descending.
inline constexpr int headerSortUp = 0x400;
inline constexpr int headerSortDown = 0x200;
// Column `column`'s header format `format` with the sort mark of the table sorted by `sortColumn`
// (-1: none) in the given direction: only the sorted column is marked; every other format bit stays.
int headerSortFormat(int format, int column, int sortColumn, bool descending);

}  // namespace sky
