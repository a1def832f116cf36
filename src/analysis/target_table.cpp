// The target table, with no scope or with a scope that has windows. All bands are built from one
// pass over the records: each callsign gets a number once, each band's records are visited in list
// order through flat per-number state that the next band reuses, and the rows come out in callsign
// order by a counting sort over the callsigns' byte order instead of a sort of the finished table.
#include <array>

#include "analysis/call_ids.h"
#include "analysis/status.h"
#include "analysis/targets.h"
#include "analysis/view_rules.h"
#include "analysis/views.h"
#include "base/text.h"

namespace sky {

namespace {

struct placed {
  uint32_t id;  // callsign number
  uint32_t at;  // index into the record list
};

// What one band's records say about one callsign.
struct callState {
  const std::string* grid = nullptr;  // of the best evidence, as stored
  std::string_view kind;               // its evidence class
  uint8_t rank = 0;                    // 0: no evidence yet
  bool touched = false;
  bool worked = false, review = false;  // the audit station's QSOs, as targets rate them
  // The audit station's counted QSOs, as the comparison index rates them.
  bool lifetime = false, period = false, lifeReview = false, periodReview = false, unknown = false;
};

// A lower rank never replaces; an equal one only with a grid that sorts first.
void offer(callState& s, const std::string& grid, dateClass cls) {
  if (cls.rank < s.rank) return;
  if (cls.rank == s.rank && !(grid < *s.grid)) return;
  s.grid = &grid;
  s.kind = cls.kind;
  s.rank = static_cast<uint8_t>(cls.rank);
}

// One row to be: the callsign's number and the row's cells but the callsign.
struct pending {
  uint32_t id;
  std::string_view band, kind, life, scoped;
  const std::string* grid;
};

}  // namespace

tableData targetTable(const workspace& ws, std::string_view viewName, const viewQuery& q,
                      const comparisonScope* scope) {
  const bool scoped = scope != nullptr && !historical(*scope);
  tableData t;
  if (scoped)
    t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Lifetime status", "Selected scope status"};
  else
    t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Status"};

  const std::string& S = q.station;
  const bool validStation = validCall(S);
  const instant cutoff = targetCutoff(q.now);
  const int only = q.band.empty() ? -1 : bandIndex(q.band);
  const bool anyBand = q.band.empty() || only >= 0;
  const bool bandUnknown =
      q.band.empty() && viewName != view::newInitials && (q.status.empty() || q.status == status::bandUnknown);

  // Number every callsign first, so that the per-number state and the byte order cover them all.
  callIds ids;
  const uint32_t self = ids.id(S);
  std::array<std::vector<placed>, bands.size()> qsosOf, rowsOf;
  std::vector<placed> unknownRows;
  auto place = [&](auto& by, std::string_view band, std::string_view call, size_t at) {
    const int b = bandIndex(band);
    if (b < 0 || (only >= 0 && b != only)) return;
    const uint32_t id = ids.id(call);
    if (id != callIds::none) by[static_cast<size_t>(b)].push_back({id, static_cast<uint32_t>(at)});
  };
  if (anyBand) {
    for (size_t i = 0; i < ws.QSOs.size(); ++i) place(qsosOf, ws.QSOs[i].Band, ws.QSOs[i].Call, i);
    for (size_t i = 0; i < ws.Evidence.size(); ++i) place(rowsOf, ws.Evidence[i].Band, ws.Evidence[i].Call, i);
  }
  if (bandUnknown)
    for (size_t i = 0; i < ws.Evidence.size(); ++i)
      if (ws.Evidence[i].Band.empty())
        if (uint32_t id = ids.id(ws.Evidence[i].Call); id != callIds::none)
          unknownRows.push_back({id, static_cast<uint32_t>(i)});

  std::vector<callState> state(ids.size());
  std::vector<uint32_t> touched;
  std::vector<pending> rows;
  for (size_t b = 0; b < bands.size(); ++b) {
    if (only >= 0 && static_cast<size_t>(only) != b) continue;
    bool stationHasEME = false, anyEME = false;
    for (const placed& p : qsosOf[b]) {
      const contact& c = ws.QSOs[p.at];
      const bool own = normalizedEquals(c.Station, S), eme = isEME(c);
      if (!eme && !own) continue;
      callState& s = state[p.id];
      if (!s.touched) touched.push_back(p.id), s.touched = true;
      if (eme) {
        if (p.id != self) offer(s, c.Grid, classOf(c.Day, q.now, cutoff));
        if (own) s.worked = stationHasEME = true;
      } else {
        s.review = true;
      }
      if (!scoped || !own || p.id == self) continue;
      const std::optional<instant> when = qTime(c);
      const bool inside = when && contains(*scope, *when);
      if (eme) {
        s.lifetime = anyEME = true;
        s.period = s.period || inside;
      } else {
        s.lifeReview = true;
        s.periodReview = s.periodReview || inside;
      }
      if (!when) s.unknown = true;
    }
    for (const placed& p : rowsOf[b]) {
      if (p.id == self) continue;
      const evidence& e = ws.Evidence[p.at];
      callState& s = state[p.id];
      if (!s.touched) touched.push_back(p.id), s.touched = true;
      offer(s, e.Grid, e.Date.empty() ? dateClass{evidenceClass::listed, 1} : classOf(e.Date, q.now, cutoff));
    }

    for (uint32_t id : touched) {
      callState& s = state[id];
      if (s.rank > 0 && q.searchMatch(ids.text(id), *s.grid)) {
        std::string_view life, inScope;
        if (!scoped) {
          life = s.worked         ? status::worked
                 : s.review       ? status::reviewPropagation
                 : !validStation  ? status::selectStation
                 : stationHasEME  ? status::notInLog
                                  : status::insufficient;
        } else {
          life = !validStation  ? status::selectStation
                 : s.lifetime   ? status::worked
                 : s.lifeReview ? status::reviewPropagation
                 : anyEME       ? status::notInLog
                                : status::insufficient;
          inScope = !validStation    ? status::selectStation
                    : s.period       ? status::worked
                    : s.periodReview ? status::reviewPropagation
                    : s.unknown      ? status::reviewDateTime
                                     : status::notInPeriod;
        }
        if (q.statusMatch(scoped ? inScope : life)) rows.push_back({id, bands[b], s.kind, life, inScope, s.grid});
      }
      s = callState{};
    }
    touched.clear();
  }

  // One row per callsign for evidence without a band, from the first such row that passes the
  // search; the audit station is not left out here.
  if (bandUnknown) {
    std::vector<bool> listed(ids.size());
    const std::string_view unknown = status::bandUnknown;
    for (const placed& p : unknownRows) {
      const evidence& e = ws.Evidence[p.at];
      if (listed[p.id] || !q.searchMatch(ids.text(p.id), e.Grid)) continue;
      listed[p.id] = true;
      rows.push_back({p.id, "", unknown, unknown, unknown, &e.Grid});
    }
  }

  // By callsign; rows of one callsign stay in band order, the row without band last.
  const std::vector<uint32_t> rank = ids.ranks();
  std::vector<uint32_t> rowRank(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) rowRank[i] = rank[rows[i].id];
  t.Rows.reserve(rows.size());
  t.IDs.reserve(rows.size());
  for (uint32_t i : orderByRank(rowRank, ids.size())) {
    const pending& r = rows[i];
    if (scoped)
      t.add(makeRow(ids.text(r.id), r.band, *r.grid, r.kind, r.life, r.scoped), -1);
    else
      t.add(makeRow(ids.text(r.id), r.band, *r.grid, r.kind, r.life), -1);
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
