#include "query/table_output.h"

#include <algorithm>
#include <cstddef>

#include "analysis/csv.h"
#include "query/console_port.h"

namespace sky::query {

namespace {
constexpr size_t kSlice = 4096;  // rows exported at a time
}  // namespace

Result<Format> formatOption(const Options& o) {
  Result<Format> r;
  auto v = o.value("format");
  if (!v || *v == "text") {
    r.value = Format::text;
  } else if (*v == "csv") {
    r.value = Format::csv;
  } else {
    r.error = Error::of("unknown format \"" + *v + "\"; the formats are text, csv");
  }
  return r;
}

void printShown(Streams& io, Session& s, Format format) {
  const shownTableState& shown = s.app.shown;
  const tableData& t = shown.currentTable;
  if (format == Format::csv) {
    if (!s.port.tableShown || t.Headers.empty()) return;
    // The export copies the rows to add the context columns; a slice at a time, the copy of a view of
    // a large snapshot stays small (the 32-bit program has 2 GiB of address space).
    for (size_t start = 0; start == 0 || start < t.Rows.size(); start += kSlice) {
      size_t end = std::min(t.Rows.size(), start + kSlice);
      std::vector<row> slice(t.Rows.begin() + static_cast<std::ptrdiff_t>(start),
                             t.Rows.begin() + static_cast<std::ptrdiff_t>(end));
      auto [headers, rows] =
          exportWithContext(t.Headers, slice, shown.shownStation, shown.shownScope, shown.scopedView);
      writeCsv(io.out, headers, rows, start == 0);
    }
    return;
  }
  if (s.port.tableShown && !t.Headers.empty()) {
    writeTextTable(io.out, t.Headers, t.Rows);
    io.out.line("");
  }
  writeMessage(io.out, s.port.textOf(Control::summary));
}

}  // namespace sky::query
