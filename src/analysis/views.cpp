#include "analysis/views.h"

#include "analysis/view_rules.h"

namespace sky {

tableData table(const workspace& ws, std::string_view viewName, std::string_view station,
                std::string_view band, std::string_view search, std::string_view status, instant now) {
  const viewQuery q(station, band, search, status, now);
  const qsoSelection all{ws.QSOs};
  // Every builder returns its rows sorted by the first column: the QSO log by day, the band audit
  // in band order, the other tables by callsign.
  if (viewName == view::qsoLog) return qsoLogTable(all, q);
  if (viewName == view::bandAudit) return bandAuditTable(all, q);
  if (viewName == view::historical) return historicalTable(ws, q);
  return targetTable(ws, viewName, q);
}

}  // namespace sky
