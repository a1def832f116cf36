// The target table, with no scope or with a scope that has windows, in three steps. Collect: all
// bands from one pass over the records in list order, where each callsign gets a number once and
// each record leaves a small fact. Sort: a counting sort over the callsigns' byte order gathers each
// callsign's facts. Rate: each callsign's facts are rated per band in a few local slots, and the rows
// come out in callsign order without a sort of the finished table.
#include <array>
#include <span>
#include <utility>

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

// classOf for many dates: the two instants as the day numbers they fall between.
class dateClasses {
 public:
  dateClasses(instant now, instant cutoff) {
    const auto today = std::chrono::floor<std::chrono::days>(now);
    const auto first = std::chrono::floor<std::chrono::days>(cutoff);
    last_ = dayNumber(date{today});
    // midnight(d) < cutoff: before the cutoff's day, or on it when the cutoff is past its midnight.
    older_ = dayNumber(date{first}) + (cutoff > first ? 1 : 0);
  }
  int rank(std::string_view text) const {
    const std::optional<date> d = dashlessDate(text);
    if (!d || dayNumber(*d) > last_) return 1;
    return dayNumber(*d) < older_ ? 2 : 3;
  }

 private:
  int64_t last_, older_;  // the last day not after now; the first day not before the cutoff
};

// What the view was asked, worked out once.
struct targetQuery {
  const viewQuery& q;
  const comparisonScope* scope;  // only a scope that has windows
  bool validStation;
  dateClasses dates;
  int only;                      // the one band asked for, or -1
  bool anyBand;                  // false: a band outside the list was asked for
  bool bandUnknown;              // the rows of evidence without band are shown

  targetQuery(std::string_view viewName, const viewQuery& query, const comparisonScope* s)
      : q(query),
        scope(s != nullptr && !historical(*s) ? s : nullptr),
        validStation(validCall(q.station)),
        dates(q.now, targetCutoff(q.now)),
        only(q.band.empty() ? -1 : bandIndex(q.band)),
        anyBand(q.band.empty() || only >= 0),
        bandUnknown(q.band.empty() && viewName != view::newInitials &&
                    (q.status.empty() || q.status == status::bandUnknown)) {}

  // The band's index when the view shows it, else -1.
  int bandOf(std::string_view band) const {
    const int b = bandIndex(band);
    return b < 0 || (only >= 0 && b != only) ? -1 : b;
  }
};

constexpr auto noBand = static_cast<uint8_t>(bands.size());

// Every fact the view needs, read in one pass over the records. Callsigns are numbered as they are
// met, so that the per-number state and the byte order cover them all. The grids are copied one
// after another as the records are read: the records themselves are not visited again.
struct collected {
  callIds ids;
  uint32_t self;  // the audit station's number
  std::vector<fact> facts;
  std::string gridText;
  std::array<bool, bands.size()> stationHasEME{}, anyEME{};  // per band

  explicit collected(const workspace& ws, const std::string& station) : self(ids.id(station)) {
    facts.reserve(ws.QSOs.size() + ws.Evidence.size());
  }
  uint32_t keep(const std::string& grid) {
    const auto at = static_cast<uint32_t>(gridText.size());
    gridText += grid;
    return at;
  }
  std::string_view gridOf(const fact& f) const { return std::string_view(gridText).substr(f.grid, f.gridSize); }
};

// The QSOs in list order. The audit station's own callsign is never a target: its QSOs count
// only for the band.
void collectQSOs(const workspace& ws, const targetQuery& tq, collected& c) {
  const viewQuery& q = tq.q;
  for (const contact& qso : ws.QSOs) {
    const int b = tq.bandOf(qso.Band);
    if (b < 0) continue;
    const uint32_t id = c.ids.id(qso.Call);
    if (id == callIds::none) continue;
    fact f{id, 0, static_cast<uint32_t>(qso.Grid.size()), 0, false, static_cast<uint8_t>(b)};
    f.own = normalizedEquals(qso.Station, q.station);
    f.eme = isEME(qso);
    if (f.eme && f.own) c.stationHasEME[static_cast<size_t>(b)] = true;
    if ((!f.eme && !f.own) || id == c.self) continue;
    if (f.eme) {
      f.rank = static_cast<uint8_t>(tq.dates.rank(qso.Day));
      f.grid = c.keep(qso.Grid);
      if (f.own) c.anyEME[static_cast<size_t>(b)] = true;
    }
    if (tq.scope && f.own) {
      const std::optional<instant> when = qTime(qso);
      f.dated = when.has_value();
      f.inside = when && contains(*tq.scope, *when);
    }
    c.facts.push_back(f);
  }
}

// The evidence rows with a band, in list order.
void collectEvidence(const workspace& ws, const targetQuery& tq, collected& c) {
  for (const evidence& e : ws.Evidence) {
    const int b = tq.bandOf(e.Band);
    if (b < 0) continue;
    const uint32_t id = c.ids.id(e.Call);
    if (id == callIds::none || id == c.self) continue;
    const int rank = e.Date.empty() ? 1 : tq.dates.rank(e.Date);
    c.facts.push_back({id, c.keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), static_cast<uint8_t>(rank),
                       e.Date.empty(), static_cast<uint8_t>(b)});
  }
}

// One row per callsign for evidence without a band, from the first such row that passes the
// search; the audit station is not left out here. Every callsign is numbered before any is
// searched, as the byte order of the numbers must cover them all.
void collectUnknownBand(const workspace& ws, const targetQuery& tq, collected& c) {
  std::vector<fact> rows;
  for (const evidence& e : ws.Evidence)
    if (e.Band.empty())
      if (uint32_t id = c.ids.id(e.Call); id != callIds::none)
        rows.push_back({id, c.keep(e.Grid), static_cast<uint32_t>(e.Grid.size()), 0, false, noBand});
  std::vector<bool> listed(c.ids.size());
  for (const fact& f : rows) {
    if (listed[f.id] || !tq.q.searchMatch(c.ids.text(f.id), c.gridOf(f))) continue;
    listed[f.id] = true;
    c.facts.push_back(f);
  }
}

using bandSlots = std::array<callState, bands.size() + 1>;  // one callsign's state per band, then without band

// One callsign's facts, in their original order, into its slots.
void rate(std::span<const fact> facts, const collected& c, bandSlots& slots) {
  slots.fill(callState{});
  for (const fact& f : facts) {
    callState& s = slots[f.band];
    s.touched = true;
    if (f.band == noBand) {
      s.grid = c.gridOf(f);
      continue;
    }
    if (f.rank > 0) offer(s, c.gridOf(f), {f.listed ? evidenceClass::listed : classes[f.rank], f.rank});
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
}

// The lifetime status and, with a scope, the status inside it, of one callsign on band b.
std::pair<std::string_view, std::string_view> statusesOf(const callState& s, size_t b, const targetQuery& tq,
                                                       const collected& c) {
  if (!tq.scope)
    return {s.worked                 ? status::worked
            : s.review               ? status::reviewPropagation
            : !tq.validStation       ? status::selectStation
            : c.stationHasEME[b]     ? status::notInLog
                                     : status::insufficient,
            {}};
  if (!tq.validStation) return {status::selectStation, status::selectStation};
  return {s.lifetime     ? status::worked
          : s.lifeReview ? status::reviewPropagation
          : c.anyEME[b]  ? status::notInLog
                         : status::insufficient,
          s.period         ? status::worked
          : s.periodReview ? status::reviewPropagation
          : s.unknown      ? status::reviewDateTime
                           : status::notInPeriod};
}

// One callsign's rows: one per band with evidence, in band order, then its row without band.
void writeRows(tableData& t, std::string_view call, const bandSlots& slots, const targetQuery& tq,
               const collected& c) {
  for (size_t b = 0; b < bands.size(); ++b) {
    const callState& s = slots[b];
    if (s.rank == 0 || !tq.q.searchMatch(call, s.grid)) continue;
    const auto [life, inScope] = statusesOf(s, b, tq, c);
    if (!tq.q.statusMatch(tq.scope ? inScope : life)) continue;
    if (tq.scope)
      t.add(-1, call, bands[b], s.grid, s.kind, life, inScope);
    else
      t.add(-1, call, bands[b], s.grid, s.kind, life);
  }
  if (!slots[noBand].touched) return;
  const std::string_view unknown = status::bandUnknown;
  if (tq.scope)
    t.add(-1, call, "", slots[noBand].grid, unknown, unknown, unknown);
  else
    t.add(-1, call, "", slots[noBand].grid, unknown, unknown);
}

}  // namespace

tableData targetTable(const workspace& ws, std::string_view viewName, const viewQuery& q,
                      const comparisonScope* scope) {
  const targetQuery tq(viewName, q, scope);
  tableData t;
  if (tq.scope)
    t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Lifetime status", "Selected scope status"};
  else
    t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Status"};

  // Collect: the facts of every band (the QSOs in list order, then the evidence rows in list
  // order, then the rows without band that will be shown).
  collected c(ws, q.station);
  if (tq.anyBand) {
    collectQSOs(ws, tq, c);
    collectEvidence(ws, tq, c);
  }
  if (tq.bandUnknown) collectUnknownBand(ws, tq, c);

  // Sort: the facts in callsign order (a stable counting sort over the callsigns' byte order), so
  // that each callsign's facts lie together in their original order.
  const std::vector<uint32_t> rank = c.ids.ranks();
  const std::vector<fact> facts = sortedByRank(c.facts, c.ids.size(), [&](const fact& f) { return rank[f.id]; });
  c.facts = {};

  // Rate: each callsign from a few local slots, one per band; its rows come out in band order with
  // the row without band last.
  bandSlots slots;
  for (size_t i = 0; i < facts.size();) {
    size_t end = i + 1;
    while (end < facts.size() && facts[end].id == facts[i].id) ++end;
    rate(std::span<const fact>(facts).subspan(i, end - i), c, slots);
    writeRows(t, c.ids.text(facts[i].id), slots, tq, c);
    i = end;
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!c.ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
