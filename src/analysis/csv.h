#pragma once
// CSV export of a shown table: UTF-8, LF line ends, quoting where a reader would misread a field, and
// data cells that a spreadsheet would run as a formula defused with a leading apostrophe.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/table_data.h"

namespace sky {

struct comparisonScope;

// Where writeTable sends its bytes, a buffer's worth at a time (for a file: File::writeAll).
using byteWriter = std::function<Error(std::string_view bytes)>;

// Writes the header record, then one record per row, through a buffer; returns the first error of
// writing, or of the final flush of the buffer. Nothing is written after an error.
Error writeTable(const byteWriter& writer, const std::vector<std::string>& headers,
                 const std::vector<row>& rows);

// The headers and rows to export: copies of the inputs, with the columns "Comparison station" and
// "Comparison scope (UTC)" (the station and the scope's description in every row) appended when
// withContext is set.
std::pair<std::vector<std::string>, std::vector<row>> exportWithContext(
    const std::vector<std::string>& headers, const std::vector<row>& rows,
    const std::string& station, const comparisonScope& scope, bool withContext);

}  // namespace sky
