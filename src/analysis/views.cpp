#include "analysis/views.h"

#include "analysis/view_rules.h"

namespace sky {

tableData table(const workspace& ws, std::string_view viewName, std::string_view station,
                std::string_view band, std::string_view search, std::string_view status, instant now) {
  const viewQuery q(station, band, search, status, now);
  const qsoSelection all{ws.QSOs};
  if (viewName != view::qsoLog && viewName != view::bandAudit && viewName != view::historical)
    return targetTable(ws, viewName, q);  // comes sorted
  tableData t = viewName == view::qsoLog      ? qsoLogTable(all, q)
                : viewName == view::bandAudit ? bandAuditTable(all, q)
                                              : historicalTable(ws, q);
  if (!t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
