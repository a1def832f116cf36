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

// Writes the header record, then one record per row (its cells, then the `context` cells that every
// row shares), through a buffer; returns the first error of writing, or of the final flush of the
// buffer. Nothing is written after an error.
Error writeTable(const byteWriter& writer, const std::vector<std::string>& headers, const rowTable& rows,
                 const std::vector<std::string>& context = {});

// What an export adds to the shown table: the headers with "Comparison station" and "Comparison
// scope (UTC)" appended, and the station and the scope's description as the context cells of every
// row, when withContext is set; else the headers alone.
struct exportColumns {
  std::vector<std::string> headers;
  std::vector<std::string> context;
};
exportColumns exportWithContext(const std::vector<std::string>& headers, const std::string& station,
                                const comparisonScope& scope, bool withContext);

}  // namespace sky
