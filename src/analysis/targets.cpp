#include "analysis/targets.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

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

namespace {

struct candidate {
  std::string grid;
  std::string_view kind;
  int rank = 0;
};

struct classed {
  std::string_view kind;
  int rank;
};

// How recent a dated piece of evidence is. Dates are read as YYYYMMDD once the hyphens are gone.
classed classOf(std::string_view dateText, instant now, instant cutoff) {
  std::optional<date> d = dashlessDate(dateText);
  if (!d || midnight(*d) > now) return {evidenceClass::undated, 1};
  if (midnight(*d) < cutoff) return {evidenceClass::older, 2};
  return {evidenceClass::recent, 3};
}

}  // namespace

std::vector<target> targets(const workspace& ws, std::string_view station, std::string_view band,
                            instant now) {
  if (!validBand(band)) return {};
  const std::string S = normalized(station);
  const instant cutoff = targetCutoff(now);
  std::unordered_map<std::string, candidate> candidates;
  std::unordered_set<std::string> worked, review;
  bool stationHasEME = false;

  auto offer = [&](std::string call, const std::string& grid, classed cls) {
    if (call == S || !validCall(call)) return;
    candidate& cur = candidates[std::move(call)];  // rank 0 when new
    if (cls.rank < cur.rank) return;
    if (cls.rank == cur.rank && !(grid < cur.grid)) return;
    cur = {grid, cls.kind, cls.rank};
  };

  for (const contact& c : ws.QSOs) {
    if (c.Band != band) continue;
    std::string call = normalized(c.Call);
    if (!validCall(call)) continue;
    bool own = normalized(c.Station) == S;
    if (isEME(c)) {
      offer(call, c.Grid, classOf(c.Day, now, cutoff));
      if (own) {
        worked.insert(std::move(call));
        stationHasEME = true;
      }
    } else if (own) {
      review.insert(std::move(call));
    }
  }
  for (const evidence& e : ws.Evidence) {
    if (e.Band != band) continue;
    classed cls = e.Date.empty() ? classed{evidenceClass::listed, 1} : classOf(e.Date, now, cutoff);
    offer(normalized(e.Call), e.Grid, cls);
  }

  const bool validStation = validCall(S);
  std::vector<target> out;
  out.reserve(candidates.size());
  for (auto& [call, cand] : candidates) {
    std::string_view st = worked.count(call)    ? status::worked
                          : review.count(call)  ? status::reviewPropagation
                          : !validStation       ? status::selectStation
                          : stationHasEME       ? status::notInLog
                                                : status::insufficient;
    out.push_back({call, std::string(band), std::move(cand.grid), std::string(cand.kind), std::string(st)});
  }
  std::sort(out.begin(), out.end(), [](const target& a, const target& b) { return a.Call < b.Call; });
  return out;
}

std::vector<row> bandUnknownRows(const workspace& ws, std::string_view viewName, const viewQuery& q) {
  std::vector<row> rows;
  if (!q.band.empty() || viewName == view::newInitials) return rows;
  std::unordered_set<std::string> listed;
  for (const evidence& e : ws.Evidence) {
    if (!e.Band.empty()) continue;
    std::string call = normalized(e.Call);
    if (!validCall(call) || listed.count(call) || !q.searchMatch(call, e.Grid)) continue;
    rows.push_back({call, "", e.Grid, std::string(status::bandUnknown), std::string(status::bandUnknown)});
    listed.insert(std::move(call));
  }
  return rows;
}

tableData targetTable(const workspace& ws, std::string_view viewName, const viewQuery& q) {
  tableData t;
  t.Headers = {"Callsign", "MHz", "Grid", "Evidence", "Status"};
  for (std::string_view band : q.bandsConsidered())
    for (target& g : targets(ws, q.station, band, q.now))
      if (q.searchMatch(g.Call, g.Grid) && q.statusMatch(g.Status))
        t.add({std::move(g.Call), std::move(g.Band), std::move(g.Grid), std::move(g.Evidence),
               std::move(g.Status)},
              -1);

  if (q.status.empty() || q.status == status::bandUnknown)
    for (row& r : bandUnknownRows(ws, viewName, q)) t.add(std::move(r), -1);
  return t;
}

}  // namespace sky
