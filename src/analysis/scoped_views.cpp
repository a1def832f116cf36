#include "analysis/scoped_views.h"

#include "analysis/comparison.h"
#include "analysis/status.h"
#include "analysis/targets.h"
#include "analysis/view_rules.h"
#include "analysis/views.h"

namespace sky {

namespace {

// The QSOs with a usable date and time inside the scope, by index into the full list.
std::vector<size_t> insideScope(const workspace& ws, const comparisonScope& scope) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < ws.QSOs.size(); ++i) {
    std::optional<instant> t = qTime(ws.QSOs[i]);
    if (t && contains(scope, *t)) kept.push_back(i);
  }
  return kept;
}

void appendGrids(tableData& t, const std::vector<size_t>& grids) {
  for (size_t r = 0; r < t.Rows.size(); ++r)
    t.Rows[r].push_back(std::to_string(grids[static_cast<size_t>(bandIndex(t.Rows[r][0]))]));
}

tableData scopedBandAudit(const workspace& ws, const viewQuery& q, const comparisonScope& scope,
                          std::string_view station) {
  const std::vector<size_t> kept = insideScope(ws, scope);
  const qsoSelection inside{ws.QSOs, &kept};
  tableData t = bandAuditTable(inside, q);
  t.Headers[4] = "Period unique EME calls";
  for (const char* h : {"First-time initials", "Unique EME grids", "Unplaced QSOs", "Lifetime unique EME calls"})
    t.Headers.push_back(h);
  const std::vector<size_t> grids = uniqueEMEGrids(inside, q);
  const bandGroups groups(ws);
  for (row& r : t.Rows) {
    const compareIndex index = comparison(groups.qsos(r[0]), station, r[0], scope);
    size_t firstTime = 0, lifetime = 0;
    for (const auto& [call, f] : index.calls) {
      if (f.period && !f.unknownEME && f.first && contains(scope, *f.first)) ++firstTime;
      if (f.lifetime) ++lifetime;
    }
    r.push_back(std::to_string(firstTime));
    r.push_back(std::to_string(grids[static_cast<size_t>(bandIndex(r[0]))]));
    r.push_back(std::to_string(index.unplaced));
    r.push_back(std::to_string(lifetime));
  }
  return t;
}

}  // namespace

tableData scopedTable(const workspace& ws, std::string_view viewName, std::string_view station,
                      std::string_view band, std::string_view search, std::string_view status, instant now,
                      const comparisonScope& scope) {
  const bool qsoLog = viewName == view::qsoLog, audit = viewName == view::bandAudit;
  if (viewName == view::historical || (!qsoLog && !audit && historical(scope)))
    return table(ws, viewName, station, band, search, status, now);

  const viewQuery q(station, band, search, status, now);
  if (qsoLog || audit) {
    if (historical(scope)) {
      tableData t = table(ws, viewName, station, band, search, status, now);
      if (audit) {
        t.Headers.push_back("Unique EME grids");
        appendGrids(t, uniqueEMEGrids(qsoSelection{ws.QSOs}, q));
      }
      return t;
    }
    if (audit) return scopedBandAudit(ws, q, scope, station);
    const std::vector<size_t> kept = insideScope(ws, scope);
    tableData t = qsoLogTable(qsoSelection{ws.QSOs, &kept}, q);
    if (!t.Rows.empty()) t.sort(0, false);
    return t;
  }
  return targetTable(ws, viewName, q, &scope);
}

}  // namespace sky
