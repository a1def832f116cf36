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

// What a view needs of one QSO or evidence row, read in one pass over the records in list order:
// the records are large and lie far apart once grouped by band, so each is read only once.
struct fact {
  uint32_t id;                        // callsign number
  uint32_t grid, gridSize;            // as stored, copied to the table's grid texts
  std::string_view kind;              // evidence class, for a QSO only when it is offered
  uint8_t rank;                       // 0: not offered as evidence
  bool own = false, eme = false;      // a QSO of the audit station; by EME
  bool dated = false, inside = false;  // a QSO of the audit station with usable date and time; inside the scope
};

// What one band's records say about one callsign.
struct callState {
  std::string_view grid;               // of the best evidence, as stored
  std::string_view kind;               // its evidence class
  uint8_t rank = 0;                    // 0: no evidence yet
  bool touched = false;
  bool worked = false, review = false;  // the audit station's QSOs, as targets rate them
  // The audit station's counted QSOs, as the comparison index rates them.
  bool lifetime = false, period = false, lifeReview = false, periodReview = false, unknown = false;
};

// A lower rank never replaces; an equal one only with a grid that sorts first.
void offer(callState& s, std::string_view grid, dateClass cls) {
  if (cls.rank < s.rank) return;
  if (cls.rank == s.rank && !(grid < s.grid)) return;
  s.grid = grid;
  s.kind = cls.kind;
  s.rank = static_cast<uint8_t>(cls.rank);
}

// One row to be: the callsign's number and the row's cells but the callsign.
struct pending {
  uint32_t id;
  std::string_view band, kind, life, scoped, grid;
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
  std::array<std::vector<fact>, bands.size()> qsosOf, rowsOf;
  std::vector<fact> unknownRows;
  // The grids of the facts, copied one after another as the records are read: the records
  // themselves are not visited again.
  std::string gridText;
  auto keep = [&](const std::string& grid) {
    const auto at = static_cast<uint32_t>(gridText.size());
    gridText += grid;
    return at;
  };
  auto bandOf = [&](std::string_view band) {
    const int b = bandIndex(band);
    return b < 0 || (only >= 0 && b != only) ? -1 : b;
  };
  if (anyBand) {
    for (const contact& c : ws.QSOs) {
      const int b = bandOf(c.Band);
      if (b < 0) continue;
      const uint32_t id = ids.id(c.Call);
      if (id == callIds::none) continue;
      fact f{id, 0, static_cast<uint32_t>(c.Grid.size()), {}, 0};
      f.own = normalizedEquals(c.Station, S);
      f.eme = isEME(c);
      if (!f.eme && !f.own) continue;
      if (f.eme && id != self) {
        const dateClass cls = classOf(c.Day, q.now, cutoff);
        f.kind = cls.kind;
        f.rank = static_cast<uint8_t>(cls.rank);
      }
      if (scoped && f.own && id != self) {
        const std::optional<instant> when = qTime(c);
        f.dated = when.has_value();
        f.inside = when && contains(*scope, *when);
      }
      if (f.rank > 0) f.grid = keep(c.Grid);
      qsosOf[static_cast<size_t>(b)].push_back(f);
    }
    for (const evidence& e : ws.Evidence) {
      const int b = bandOf(e.Band);
      if (b < 0) continue;
      const uint32_t id = ids.id(e.Call);
      if (id == callIds::none || id == self) continue;
      const dateClass cls = e.Date.empty() ? dateClass{evidenceClass::listed, 1} : classOf(e.Date, q.now, cutoff);
      rowsOf[static_cast<size_t>(b)].push_back(
          {id, keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), cls.kind, static_cast<uint8_t>(cls.rank)});
    }
  }
  if (bandUnknown)
    for (const evidence& e : ws.Evidence)
      if (e.Band.empty())
        if (uint32_t id = ids.id(e.Call); id != callIds::none)
          unknownRows.push_back({id, keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), {}, 0});
  const std::string_view grids = gridText;
  auto gridOf = [&](const fact& f) { return grids.substr(f.grid, f.gridSize); };

  std::vector<callState> state(ids.size());
  std::vector<uint32_t> touched;
  std::vector<pending> rows;
  for (size_t b = 0; b < bands.size(); ++b) {
    if (only >= 0 && static_cast<size_t>(only) != b) continue;
    bool stationHasEME = false, anyEME = false;
    for (const fact& f : qsosOf[b]) {
      callState& s = state[f.id];
      if (!s.touched) touched.push_back(f.id), s.touched = true;
      if (f.eme) {
        if (f.rank > 0) offer(s, gridOf(f), {f.kind, f.rank});
        if (f.own) s.worked = stationHasEME = true;
      } else {
        s.review = true;
      }
      if (!scoped || !f.own || f.id == self) continue;
      if (f.eme) {
        s.lifetime = anyEME = true;
        s.period = s.period || f.inside;
      } else {
        s.lifeReview = true;
        s.periodReview = s.periodReview || f.inside;
      }
      if (!f.dated) s.unknown = true;
    }
    for (const fact& f : rowsOf[b]) {
      callState& s = state[f.id];
      if (!s.touched) touched.push_back(f.id), s.touched = true;
      offer(s, gridOf(f), {f.kind, f.rank});
    }

    for (uint32_t id : touched) {
      callState& s = state[id];
      if (s.rank > 0 && q.searchMatch(ids.text(id), s.grid)) {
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
    for (const fact& f : unknownRows) {
      if (listed[f.id] || !q.searchMatch(ids.text(f.id), gridOf(f))) continue;
      listed[f.id] = true;
      rows.push_back({f.id, "", unknown, unknown, unknown, gridOf(f)});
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
      t.add(makeRow(ids.text(r.id), r.band, r.grid, r.kind, r.life, r.scoped), -1);
    else
      t.add(makeRow(ids.text(r.id), r.band, r.grid, r.kind, r.life), -1);
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
