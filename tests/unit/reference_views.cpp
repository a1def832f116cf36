/*
 * Builds each analysis view's table in the most direct way, as a baseline for the fast view
 * builders. scopedTable is the only entry point. It turns the controls into a viewQuery and keeps
 * the QSO indices inside the scope, or all of them when the scope is historical. It then
 * dispatches on the view name to qsoLog, bandAudit, historicalStations, or plainTargets for any
 * other name. Band audit rows get extra cells afterwards from one comparison index per band, and
 * every view except the band audit ends with the table's own ascending sort on column 0.
 */
#include "reference_views.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/comparison.h"
#include "analysis/status.h"
#include "analysis/targets.h"
#include "analysis/view_rules.h"
#include "analysis/views.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky::reference {

namespace {

// A QSO whose time does not parse is dropped here, so it never reaches a windowed view.
std::vector<size_t> insideScope(const workspace& ws, const comparisonScope& scope) {
  std::vector<size_t> kept;
  for (size_t i = 0; i < ws.QSOs.size(); ++i) {
    std::optional<instant> t = qTime(ws.QSOs[i]);
    if (t && contains(scope, *t)) kept.push_back(i);
  }
  return kept;
}

// Used when the scope is historical, so QSOs without a usable time still count.
std::vector<size_t> all(const workspace& ws) {
  std::vector<size_t> every(ws.QSOs.size());
  for (size_t i = 0; i < every.size(); ++i) every[i] = i;
  return every;
}

// The row id is the QSO's workspace index, so each row maps back to its contact; the status is
// computed once and serves both the filter and the cell.
tableData qsoLog(const workspace& ws, const std::vector<size_t>& kept, const viewQuery& q) {
  tableData t;
  t.Headers = {"Date UTC", "Time UTC", "Callsign", "MHz", "Mode", "Propagation", "Grid", "Status"};
  for (size_t i : kept) {
    const contact& c = ws.QSOs[i];
    if (!q.stationMatch(c) || !q.bandMatch(c) || !q.searchMatch(c.Call, c.Grid)) continue;
    std::string status(statusOf(c));
    if (!q.statusMatch(status)) continue;
    t.add({c.Day, c.UTC, c.Call, c.Band, c.Mode, c.Prop, c.Grid, status}, static_cast<int>(i));
  }
  return t;
}

// Only station and band filters apply here, not search or status. QSOs counts every passing
// contact, repeats included, while the set columns count distinct normalized calls; rows carry id
// -1 because they aggregate.
tableData bandAudit(const workspace& ws, const std::vector<size_t>& kept, const viewQuery& q) {
  tableData t;
  t.Headers = {"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials", "Review calls", "Non-EME calls"};
  for (std::string_view band : q.bandsConsidered()) {
    size_t qsos = 0, eme = 0;
    std::set<std::string> unique, initials, review, nonEME;
    for (size_t i : kept) {
      const contact& c = ws.QSOs[i];
      std::string call = normalized(c.Call);
      if (!q.stationMatch(c) || c.Band != band || !validCall(call)) continue;
      ++qsos;
      unique.insert(call);
      std::string_view status = statusOf(c);
      // The comma operator runs both the count and the insert.
      if (status == status::worked) ++eme, initials.insert(call);
      if (status == status::reviewLog) review.insert(call);
      if (status == status::nonEME) nonEME.insert(call);
    }
    t.add({std::string(band), std::to_string(qsos), std::to_string(unique.size()), std::to_string(eme),
           std::to_string(initials.size()), std::to_string(review.size()), std::to_string(nonEME.size())},
          -1);
  }
  return t;
}

// Distinct normalized grids, so several EME QSOs from one grid count once.
size_t emeGrids(const workspace& ws, const std::vector<size_t>& kept, const viewQuery& q, std::string_view band) {
  std::set<std::string> grids;
  for (size_t i : kept) {
    const contact& c = ws.QSOs[i];
    std::string grid = normalized(c.Grid);
    if (q.stationMatch(c) && c.Band == band && isEME(c) && gridPattern.matches(grid)) grids.insert(grid);
  }
  return grids.size();
}

// Reads the whole workspace, ignoring the scope's kept list. Evidence is offered before worked
// QSOs, so the aggregates are created in that order until the final sort. n counts saved QSOs and
// m counts evidence rows. first and last are ISO date strings, which compare in date order.
tableData historicalStations(const workspace& ws, const viewQuery& q) {
  struct agg {
    std::string c, b, first, last;
    std::set<std::string> grids;
    long long n = 0, m = 0;
  };
  std::map<std::string, size_t> byKey;
  std::vector<agg> aggs;  // in order of creation
  auto offer = [&](const std::string& call, const std::string& band, const std::string& day,
                   const std::string& grid, bool isQSO) {
    std::string c = normalized(call);
    std::optional<date> d = acceptedDate(day, q.now);
    // A non-empty band filter keeps only that band; the comparison uses the raw band text.
    if (!validCall(c) || !validBand(band) || !d || (!q.band.empty() && band != q.band)) return;
    const std::string iso = isoDate(*d);
    // On first sight the stored index is aggs.size(), which the push_back below makes valid; the
    // key joins call and band, e.g. "Q2XY|144".
    auto [it, isNew] = byKey.try_emplace(c + "|" + band, aggs.size());
    if (isNew) aggs.push_back({c, band, iso, iso, {}, 0, 0});
    agg& a = aggs[it->second];
    if (iso < a.first) a.first = iso;
    if (iso > a.last) a.last = iso;
    if (!grid.empty()) a.grids.insert(grid);
    // The conditional picks which counter is incremented by reference.
    ++(isQSO ? a.n : a.m);
  };
  for (const evidence& e : ws.Evidence) offer(e.Call, e.Band, e.Date, e.Grid, false);
  for (const contact& c : ws.QSOs)
    if (statusOf(c) == status::worked) offer(c.Call, c.Band, c.Day, c.Grid, true);
  tableData t;
  t.Headers = {"Callsign", "MHz", "First dated EME", "Last dated EME", "Grids", "Saved EME QSOs", "Evidence rows"};
  for (const agg& a : aggs)
    if (q.searchMatch(a.c, keys(a.grids)))
      t.add({a.c, a.b, a.first, a.last, keys(a.grids), std::to_string(a.n), std::to_string(a.m)}, -1);
  return t;
}

// Rows for evidence without band: one per callsign, the first row that passes the search.
std::vector<row> bandUnknownRows(const workspace& ws, std::string_view viewName, const viewQuery& q) {
  std::vector<row> rows;
  // Band-unknown rows appear only for all bands and never in the new-initials view.
  if (!q.band.empty() || viewName == view::newInitials) return rows;
  std::set<std::string> listed;
  for (const evidence& e : ws.Evidence) {
    std::string call = normalized(e.Call);
    // A call is marked listed only once a row passes the search, so a later row can list a call
    // whose earlier row failed.
    if (!e.Band.empty() || !validCall(call) || listed.count(call) || !q.searchMatch(call, e.Grid)) continue;
    rows.push_back({call, "", e.Grid});
    listed.insert(call);
  }
  return rows;
}

// With a scope, the status cells come from the comparison index and the status filter checks the
// scoped status; without one, the target's own status is used. Rows carry id -1.
tableData plainTargets(const workspace& ws, std::string_view viewName, const viewQuery& q,
                  const comparisonScope* scope) {
  tableData t;
  const std::string unknown(status::bandUnknown);
  t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Status"};
  if (scope) t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Lifetime status", "Selected scope status"};
  for (std::string_view band : q.bandsConsidered()) {
    const compareIndex index = comparison(ws, q.station, band, scope ? *scope : comparisonScope{});
    for (const target& g : targets(ws, q.station, band, q.now)) {
      if (!q.searchMatch(g.Call, g.Grid)) continue;
      if (!scope) {
        if (q.statusMatch(g.Status)) t.add({g.Call, g.Band, g.Grid, g.Evidence, g.Status}, -1);
        continue;
      }
      auto [life, scoped] = index.status(g.Call);
      if (q.statusMatch(scoped))
        t.add({g.Call, g.Band, g.Grid, g.Evidence, std::string(life), std::string(scoped)}, -1);
    }
  }
  // Band-unknown rows are added only when no status filter is set or the filter is band unknown.
  if (q.status.empty() || q.status == status::bandUnknown)
    for (row& r : bandUnknownRows(ws, viewName, q)) {
      // Pads the three cells to the header width (5 or 6) with the band-unknown status, filling
      // Evidence and every status column.
      r.resize(t.Headers.size(), unknown);
      t.add(r, -1);
    }
  return t;
}

}  // namespace

tableData scopedTable(const workspace& ws, std::string_view viewName, std::string_view station,
                      std::string_view band, std::string_view search, std::string_view status, instant now,
                      const comparisonScope& scope) {
  const viewQuery q(station, band, search, status, now);
  // windows is true for any scope that is not historical.
  const bool windows = !historical(scope);
  const std::vector<size_t> every = all(ws), kept = windows ? insideScope(ws, scope) : every;
  tableData t;
  if (viewName == view::qsoLog) {
    t = qsoLog(ws, kept, q);
  } else if (viewName == view::bandAudit) {
    t = bandAudit(ws, kept, q);
    if (windows) {
      // Column 4 ("EME initials") is relabelled. Cells are appended per row below in the same
      // order as these headers.
      t.Headers[4] = "Period unique EME calls";
      for (const char* h : {"First-time initials", "Unique EME grids", "Unplaced QSOs", "Lifetime unique EME calls"})
        t.Headers.push_back(h);
    } else {
      t.Headers.push_back("Unique EME grids");
    }
    // Works on a copy and assigns it back; r[0] is the row's band.
    std::vector<row> rows = t.Rows.copy();
    for (row& r : rows) {
      const std::string grids = std::to_string(emeGrids(ws, kept, q, r[0]));
      if (!windows) {
        r.push_back(grids);
        continue;
      }
      const compareIndex index = comparison(ws, station, r[0], scope);
      size_t firstTime = 0, lifetime = 0;
      for (const auto& [call, f] : index.calls) {
        // A call counts as first-time only if it is in the period, its EME is not unknown, and its
        // first date falls inside the scope.
        if (f.period && !f.unknownEME && f.first && contains(scope, *f.first)) ++firstTime;
        if (f.lifetime) ++lifetime;
      }
      for (const std::string& cell :
           {std::to_string(firstTime), grids, std::to_string(index.unplaced), std::to_string(lifetime)})
        r.push_back(cell);
    }
    t.Rows = rows;
  } else if (viewName == view::historical) {
    t = historicalStations(ws, q);
  } else {
    t = plainTargets(ws, viewName, q, windows ? &scope : nullptr);
  }
  // The band audit keeps the order of bandsConsidered.
  if (!t.Rows.empty() && (viewName != view::bandAudit)) t.sort(0, false);
  return t;
}

}  // namespace sky::reference
