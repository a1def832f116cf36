#include "analysis/scoped_views.h"

#include <array>
#include <optional>

#include "analysis/call_ids.h"
#include "analysis/status.h"
#include "base/text.h"
#include "analysis/view_rules.h"
#include "analysis/views.h"

namespace sky {

namespace {

// The QSOs with a usable date and time inside the scope, by index into the full list.
std::vector<size_t> insideScope(const workspace& ws, const comparisonScope& scope) {
  std::vector<size_t> kept;
  scanRecords(
      ws.QSOs,
      [&](const contact& c, size_t i) {
        std::optional<instant> t = qTime(c);
        if (t && contains(scope, *t)) kept.push_back(i);
      },
      &contact::Day, &contact::UTC);
  return kept;
}

// The table with `more(row)`'s cells after each row's own: rebuilt, since stored rows do not grow.
template <class More>
tableData extended(const tableData& t, const More& more) {
  tableData out;
  out.Headers = t.Headers;
  out.Rows.reserve(t.Rows.size());
  out.IDs.reserve(t.Rows.size());
  std::vector<std::string_view> cells;
  for (size_t r = 0; r < t.Rows.size(); ++r) {
    const rowView old = t.Rows[r];
    cells.assign(old.begin(), old.end());
    const auto added = more(old);
    cells.insert(cells.end(), added.begin(), added.end());
    out.addRow(r < t.IDs.size() ? t.IDs[r] : -1, cells);
  }
  return out;
}

void appendGrids(tableData& t, const std::vector<size_t>& grids) {
  t = extended(t, [&](const rowView& r) {
    return std::array<std::string, 1>{std::to_string(grids[static_cast<size_t>(bandIndex(r[0]))])};
  });
}

// What the audit station's QSOs on one band over the whole list say, as the comparison index
// counts them: the callsigns first worked by EME inside the scope (none of their EME QSOs without
// a date and time), the callsigns ever worked by EME, and the counted QSOs without date and time.
struct bandHistory {
  size_t firstTime = 0, lifetime = 0;
  long long unplaced = 0;
};

// The QSOs inside the scope (by index into the full list) and the history of every band, from one
// reading of each QSO's date and time.
// Only the query's band is counted when it names one.
std::array<bandHistory, bands.size()> scopeHistory(const workspace& ws, const viewQuery& q,
                                                   const comparisonScope& scope, std::vector<size_t>& kept) {
  const std::string& S = q.station;
  struct counted {
    uint32_t id;
    bool eme, dated, inside;
    instant when;
  };
  callIds ids;
  const uint32_t self = ids.id(S);
  std::array<std::vector<counted>, bands.size()> byBand;
  for (size_t i = 0; i < ws.QSOs.size(); ++i) {
    const contact& c = ws.QSOs[i];
    const std::optional<instant> t = qTime(c);
    const bool inside = t && contains(scope, *t);
    if (inside) kept.push_back(i);
    const int b = bandIndex(c.Band);
    if (b < 0 || !q.bandMatch(c) || !normalizedEquals(c.Station, S)) continue;
    const uint32_t id = ids.id(c.Call);
    if (id == callIds::none || id == self) continue;
    byBand[static_cast<size_t>(b)].push_back({id, isEME(c), t.has_value(), inside, t.value_or(instant{})});
  }
  struct facts {
    bool touched = false, lifetime = false, period = false, unknownEME = false;
    std::optional<instant> first;
  };
  std::array<bandHistory, bands.size()> out;
  std::vector<facts> state(ids.size());
  std::vector<uint32_t> touched;
  for (size_t b = 0; b < bands.size(); ++b) {
    for (const counted& q : byBand[b]) {
      facts& f = state[q.id];
      if (!f.touched) touched.push_back(q.id), f.touched = true;
      if (q.eme) {
        f.lifetime = true;
        if (q.dated && (!f.first || q.when < *f.first)) f.first = q.when;
        if (!q.dated) f.unknownEME = true;
        if (q.inside) f.period = true;
      }
      if (!q.dated) ++out[b].unplaced;
    }
    for (uint32_t id : touched) {
      facts& f = state[id];
      if (f.period && !f.unknownEME && f.first && contains(scope, *f.first)) ++out[b].firstTime;
      if (f.lifetime) ++out[b].lifetime;
      f = facts{};
    }
    touched.clear();
  }
  return out;
}

tableData scopedBandAudit(const workspace& ws, const viewQuery& q, const comparisonScope& scope) {
  std::vector<size_t> kept;
  const std::array<bandHistory, bands.size()> history = scopeHistory(ws, q, scope, kept);
  const qsoSelection inside{ws.QSOs, &kept};
  tableData t = bandAuditTable(inside, q);
  t.Headers[4] = "Period unique EME calls";
  for (const char* h : {"First-time initials", "Unique EME grids", "Unplaced QSOs", "Lifetime unique EME calls"})
    t.Headers.push_back(h);
  const std::vector<size_t> grids = uniqueEMEGrids(inside, q);
  return extended(t, [&](const rowView& r) {
    const auto b = static_cast<size_t>(bandIndex(r[0]));
    return std::array<std::string, 4>{std::to_string(history[b].firstTime), std::to_string(grids[b]),
                                      std::to_string(history[b].unplaced), std::to_string(history[b].lifetime)};
  });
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
    if (audit) return scopedBandAudit(ws, q, scope);
    const std::vector<size_t> kept = insideScope(ws, scope);
    return qsoLogTable(qsoSelection{ws.QSOs, &kept}, q);
  }
  return targetTable(ws, viewName, q, &scope);
}

}  // namespace sky
