// The target table, with no scope or with a scope that has windows. All bands are built from one
// pass over the records in list order: each callsign gets a number once and each record leaves a
// small fact. A counting sort over the callsigns' byte order then gathers each callsign's facts,
// which are rated per band in a few local slots, and the rows come out in callsign order without a
// sort of the finished table.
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
  uint8_t rank;                       // 0: not offered as evidence; else the rank of its class
  bool listed;                        // of rank 1: an evidence row without date
  uint8_t band;                       // index into the band list; its size for a row without band
  bool own = false, eme = false;      // a QSO of the audit station; by EME
  bool dated = false, inside = false;  // a QSO of the audit station with usable date and time; inside the scope
};

// What one band's records say about one callsign (the last slot: its row without band).
struct callState {
  std::string_view grid;               // of the best evidence, as stored
  std::string_view kind;               // its evidence class
  uint8_t rank = 0;                    // 0: no evidence yet
  bool touched = false;
  bool worked = false, review = false;  // the audit station's QSOs, as targets rate them
  // The audit station's counted QSOs, as the comparison index rates them.
  bool lifetime = false, period = false, lifeReview = false, periodReview = false, unknown = false;
};

// The class of each rank of a date.
constexpr std::string_view classes[] = {{}, evidenceClass::undated, evidenceClass::older, evidenceClass::recent};

// A lower rank never replaces; an equal one only with a grid that sorts first.
void offer(callState& s, std::string_view grid, dateClass cls) {
  if (cls.rank < s.rank) return;
  if (cls.rank == s.rank && !(grid < s.grid)) return;
  s.grid = grid;
  s.kind = cls.kind;
  s.rank = static_cast<uint8_t>(cls.rank);
}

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
  // The facts of every band: the QSOs in list order, then the evidence rows in list order, then
  // the rows without band that will be shown. The grids are copied one after another as the
  // records are read: the records themselves are not visited again.
  std::vector<fact> facts;
  facts.reserve(ws.QSOs.size() + ws.Evidence.size());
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
  std::array<bool, bands.size()> stationHasEME{}, anyEME{};  // per band
  if (anyBand) {
    for (const contact& c : ws.QSOs) {
      const int b = bandOf(c.Band);
      if (b < 0) continue;
      const uint32_t id = ids.id(c.Call);
      if (id == callIds::none) continue;
      fact f{id, 0, static_cast<uint32_t>(c.Grid.size()), 0, false, static_cast<uint8_t>(b)};
      f.own = normalizedEquals(c.Station, S);
      f.eme = isEME(c);
      if (f.eme && f.own) stationHasEME[static_cast<size_t>(b)] = true;
      // The audit station's own callsign is never a target: its QSOs count only for the band.
      if ((!f.eme && !f.own) || id == self) continue;
      if (f.eme) {
        f.rank = static_cast<uint8_t>(classOf(c.Day, q.now, cutoff).rank);
        f.grid = keep(c.Grid);
        if (f.own) anyEME[static_cast<size_t>(b)] = true;
      }
      if (scoped && f.own) {
        const std::optional<instant> when = qTime(c);
        f.dated = when.has_value();
        f.inside = when && contains(*scope, *when);
      }
      facts.push_back(f);
    }
    for (const evidence& e : ws.Evidence) {
      const int b = bandOf(e.Band);
      if (b < 0) continue;
      const uint32_t id = ids.id(e.Call);
      if (id == callIds::none || id == self) continue;
      const int rank = e.Date.empty() ? 1 : classOf(e.Date, q.now, cutoff).rank;
      facts.push_back({id, keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), static_cast<uint8_t>(rank),
                       e.Date.empty(), static_cast<uint8_t>(b)});
    }
  }
  constexpr auto noBand = static_cast<uint8_t>(bands.size());
  std::vector<fact> unknownRows;
  if (bandUnknown)
    for (const evidence& e : ws.Evidence)
      if (e.Band.empty())
        if (uint32_t id = ids.id(e.Call); id != callIds::none)
          unknownRows.push_back({id, keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), 0, false, noBand});
  const std::string_view grids = gridText;
  auto gridOf = [&](const fact& f) { return grids.substr(f.grid, f.gridSize); };
  // One row per callsign for evidence without a band, from the first such row that passes the
  // search; the audit station is not left out here.
  if (bandUnknown) {
    std::vector<bool> listed(ids.size());
    for (const fact& f : unknownRows) {
      if (listed[f.id] || !q.searchMatch(ids.text(f.id), gridOf(f))) continue;
      listed[f.id] = true;
      facts.push_back(f);
    }
  }

  // The facts in callsign order (a stable counting sort over the callsigns' byte order), so that
  // each callsign's facts lie together in their original order and are rated from a few local
  // slots, one per band, and its rows come out in band order with the row without band last.
  const std::vector<uint32_t> rank = ids.ranks();
  facts = sortedByRank(facts, ids.size(), [&](const fact& f) { return rank[f.id]; });
  auto sorted = [&](size_t k) -> const fact& { return facts[k]; };

  const std::string_view unknown = status::bandUnknown;
  std::array<callState, bands.size() + 1> slots;
  for (size_t i = 0; i < facts.size();) {
    const uint32_t id = sorted(i).id;
    slots.fill(callState{});
    for (; i < facts.size() && sorted(i).id == id; ++i) {
      const fact& f = sorted(i);
      callState& s = slots[f.band];
      s.touched = true;
      if (f.band == noBand) {
        s.grid = gridOf(f);
        continue;
      }
      if (f.rank > 0) offer(s, gridOf(f), {f.listed ? evidenceClass::listed : classes[f.rank], f.rank});
      if (!f.own) continue;  // evidence rows and other stations' QSOs
      if (f.eme) {
        s.worked = s.lifetime = true;
        s.period = s.period || f.inside;
      } else {
        s.review = s.lifeReview = true;
        s.periodReview = s.periodReview || f.inside;
      }
      if (!f.dated) s.unknown = true;
    }
    const std::string_view call = ids.text(id);
    for (size_t b = 0; b < bands.size(); ++b) {
      const callState& s = slots[b];
      if (s.rank == 0 || !q.searchMatch(call, s.grid)) continue;
      std::string_view life, inScope;
      if (!scoped) {
        life = s.worked                ? status::worked
               : s.review              ? status::reviewPropagation
               : !validStation         ? status::selectStation
               : stationHasEME[b]      ? status::notInLog
                                       : status::insufficient;
      } else {
        life = !validStation  ? status::selectStation
               : s.lifetime   ? status::worked
               : s.lifeReview ? status::reviewPropagation
               : anyEME[b]    ? status::notInLog
                              : status::insufficient;
        inScope = !validStation    ? status::selectStation
                  : s.period       ? status::worked
                  : s.periodReview ? status::reviewPropagation
                  : s.unknown      ? status::reviewDateTime
                                   : status::notInPeriod;
      }
      if (!q.statusMatch(scoped ? inScope : life)) continue;
      if (scoped)
        t.add(-1, call, bands[b], s.grid, s.kind, life, inScope);
      else
        t.add(-1, call, bands[b], s.grid, s.kind, life);
    }
    if (slots[noBand].touched) {
      if (scoped)
        t.add(-1, call, "", slots[noBand].grid, unknown, unknown, unknown);
      else
        t.add(-1, call, "", slots[noBand].grid, unknown, unknown);
    }
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
