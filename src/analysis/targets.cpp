#include "analysis/targets.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "analysis/status.h"
#include "analysis/view_rules.h"
#include "analysis/views.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {

namespace chr = std::chrono;

instant targetCutoff(instant now) {
  chr::sys_days day = chr::floor<chr::days>(now);
  chr::seconds timeOfDay = now - day;
  date d{day};
  date back{d.year() - chr::years{3}, d.month(), d.day()};
  if (!back.ok()) back = date{back.year(), chr::March, chr::day{1}};  // 29 February of a common year
  return midnight(back) + timeOfDay;
}

dateClass classOf(std::string_view dateText, instant now, instant cutoff) {
  std::optional<date> d = dashlessDate(dateText);
  if (!d || midnight(*d) > now) return {evidenceClass::undated, 1};
  if (midnight(*d) < cutoff) return {evidenceClass::older, 2};
  return {evidenceClass::recent, 3};
}

namespace {

struct candidate {
  std::string grid;
  std::string_view kind;
  int rank = 0;
};

// What the band's records say about one callsign: its best evidence (rank 0: none, so no target)
// and the audit station's own QSOs with it. One map serves all three, one look-up per record.
struct callRecord {
  candidate best;
  bool worked = false;  // the audit station has an EME QSO with it
  bool review = false;  // the audit station has a QSO of other or blank propagation with it
};

using classed = dateClass;

// A lower rank never replaces; an equal one only with a grid that sorts first.
void offer(candidate& best, const std::string& grid, classed cls) {
  if (cls.rank < best.rank) return;
  if (cls.rank == best.rank && !(grid < best.grid)) return;
  best = {grid, cls.kind, cls.rank};
}

}  // namespace

std::vector<target> targets(const workspace& ws, std::string_view station, std::string_view band,
                            instant now) {
  return targets(qsoSelection{ws.QSOs}, evidenceSelection{ws.Evidence}, station, band, now);
}

std::vector<target> targets(const qsoSelection& qsos, const evidenceSelection& rows, std::string_view station,
                            std::string_view band, instant now) {
  if (!validBand(band)) return {};
  const std::string S = normalized(station);
  const instant cutoff = targetCutoff(now);
  std::unordered_map<std::string, callRecord> calls;  // by normalised valid callsign
  bool stationHasEME = false;

  // EME QSOs of every station are evidence; only the audit station's own QSOs fill in its standing.
  qsos.each([&](const contact& c, size_t) {
    if (c.Band != band) return;
    std::string call = normalized(c.Call);
    if (!validCall(call)) return;
    const bool own = normalizedEquals(c.Station, S), eme = isEME(c);
    if (!eme && !own) return;
    const bool self = call == S;  // never a target of its own
    callRecord& r = calls[std::move(call)];
    if (eme) {
      if (!self) offer(r.best, c.Grid, classOf(c.Day, now, cutoff));
      if (own) r.worked = stationHasEME = true;
    } else {
      r.review = true;
    }
  });
  rows.each([&](const evidence& e, size_t) {
    if (e.Band != band) return;
    std::string call = normalized(e.Call);
    if (call == S || !validCall(call)) return;
    classed cls = e.Date.empty() ? classed{evidenceClass::listed, 1} : classOf(e.Date, now, cutoff);
    offer(calls[std::move(call)].best, e.Grid, cls);
  });

  // Sorted as pointers to the map's entries with the callsigns' first bytes beside them: a swap moves
  // no texts, and most comparisons need not look into the entries.
  struct sortable {
    uint64_t prefix;
    std::pair<const std::string, callRecord>* entry;
  };
  std::vector<sortable> sorted;
  sorted.reserve(calls.size());
  for (auto& entry : calls)
    if (entry.second.best.rank > 0) sorted.push_back({bytePrefix(entry.first), &entry});
  std::sort(sorted.begin(), sorted.end(), [](const sortable& a, const sortable& b) {
    return a.prefix != b.prefix ? a.prefix < b.prefix : a.entry->first < b.entry->first;
  });

  const bool validStation = validCall(S);
  std::vector<target> out;
  out.reserve(sorted.size());
  for (const sortable& s : sorted) {
    auto* entry = s.entry;
    callRecord& r = entry->second;
    std::string_view st = r.worked        ? status::worked
                          : r.review      ? status::reviewPropagation
                          : !validStation ? status::selectStation
                          : stationHasEME ? status::notInLog
                                          : status::insufficient;
    out.push_back({entry->first, std::string(band), std::move(r.best.grid), std::string(r.best.kind),
                   std::string(st)});
  }
  return out;
}

}  // namespace sky
