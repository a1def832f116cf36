#pragma once
// CSV export of a shown table: UTF-8, LF line ends, quoting where a reader would misread a field, and
// data cells that a spreadsheet would run as a formula defused with a leading apostrophe.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/table_data.h"
#include "base/error.h"

namespace sky {

// Where writeTable sends its bytes, a buffer's worth at a time (for a file: File::writeAll).
using byteWriter = std::function<Error(std::string_view bytes)>;

// Writes the header record, then one record per row, through a buffer; returns the first error of
// writing, or of the final flush of the buffer. Nothing is written after an error.
Error writeTable(const byteWriter& writer, const std::vector<std::string>& headers,
                 const std::vector<row>& rows);

}  // namespace sky
