/*
 * formatOption turns --format into a Format, and printShown writes whatever the session's
 * shown-table state holds after a command has run. The csv branch writes only the export records,
 * so standard output matches the exported file. The text branch adds the blank line and the
 * summary.
 */
#include "query/table_output.h"

#include "analysis/csv.h"
#include "query/console_port.h"

namespace sky::query {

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
    // Nothing at all is written when no table is shown or it has no headers.
    if (!s.port.tableShown || t.Headers.empty()) return;
    // The context columns are written with each row, not added to a copy of the table.
    exportColumns columns = exportWithContext(t.Headers, shown.shownStation, shown.shownScope, shown.scopedView);
    writeCsv(io.out, columns.headers, t.Rows, columns.context);
    return;
  }
  if (s.port.tableShown && !t.Headers.empty()) {
    writeTextTable(io.out, t.Headers, t.Rows);
    io.out.line("");
  }
  writeMessage(io.out, s.port.textOf(Control::summary));
}

}  // namespace sky::query
