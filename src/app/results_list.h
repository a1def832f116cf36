#pragma once
// The decisions of the results list: how wide a column is, what a cell request gets, and the
// header-click sort of the shown table.
#include <array>
#include <cstddef>
#include <string_view>

#include "app/app.h"
#include "platform/windows_values.h"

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
inline constexpr int headerSortUp = win::hdfSortUp;
inline constexpr int headerSortDown = win::hdfSortDown;
// The arrow as a bitmap right of the header text (HDF_BITMAP | HDF_BITMAP_ON_RIGHT), for common
// controls that do not draw the sort flags.
inline constexpr int headerBitmap = win::hdfBitmap;
inline constexpr int headerBitmapOnRight = win::hdfBitmapOnRight;

// Common controls draw HDF_SORTUP and HDF_SORTDOWN from version 6 on; a program without a
// version 6 manifest gets 5.x (0: the version could not be read, counted as old).
bool headerDrawsSortArrows(unsigned commonControlsMajor);

enum class SortArrow { none, up, down };
struct HeaderSortMark {
  int format;
  SortArrow bitmap;  // the arrow bitmap the item shows (none: no bitmap)
};
// Column `column`'s header format `format` with the sort mark of the table sorted by `sortColumn`
// (-1: none) in the given direction: only the sorted column is marked, with the sort flag and, where
// the header does not draw that flag, with the arrow bitmap on the right; every other format bit stays.
HeaderSortMark headerSortMark(int format, int column, int sortColumn, bool descending, bool arrowsDrawn);

// The corners of the arrow triangle in a bitmap of width x height pixels: pointing up for an
// ascending sort, down for a descending one, horizontally centred, its width odd so both halves match.
struct ArrowPoint {
  int x, y;
};
std::array<ArrowPoint, 3> sortArrowTriangle(int width, int height, bool descending);
// The arrow bitmap's size in pixels at `dpi`.
struct ArrowSize {
  int width, height;
};
ArrowSize sortArrowSize(int dpi);

}  // namespace sky
