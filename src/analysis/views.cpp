#include "analysis/views.h"

#include "analysis/view_rules.h"

namespace sky {

tableData table(const workspace& ws, std::string_view viewName, std::string_view station,
                std::string_view band, std::string_view search, std::string_view status, instant now) {
  const viewQuery q(station, band, search, status, now);
  const qsoSelection all{ws.QSOs};
  // The historical and target tables come sorted by callsign; the band audit is in band order.
  if (viewName == view::historical) return historicalTable(ws, q);
  if (viewName == view::bandAudit) return bandAuditTable(all, q);
  if (viewName != view::qsoLog) return targetTable(ws, viewName, q);
  tableData t = qsoLogTable(all, q);
  if (!t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
