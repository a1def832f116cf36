// The three views built from the station's own records: the QSO log, the band audit and the
// historical EME stations.
#include <array>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "analysis/status.h"
#include "analysis/view_rules.h"
#include "base/text.h"

namespace sky {

namespace {

// The kinds of QSO a callsign has on a band, as bits.
enum : unsigned { workedQSO = 1, reviewQSO = 2, nonEMEQSO = 4 };

struct bandCounts {
  size_t qsos = 0, emeQSOs = 0;
  std::unordered_map<std::string, unsigned> calls;  // one look-up per QSO serves all four counts

  size_t callsWith(unsigned kind) const {
    size_t n = 0;
    for (const auto& [call, kinds] : calls) n += (kinds & kind) != 0;
    return n;
  }
};

}  // namespace

tableData qsoLogTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"Date UTC", "Time UTC", "Callsign", "MHz", "Mode", "Propagation", "Grid", "Status"};
  qsos.each([&](const contact& c, size_t i) {
    if (!q.stationMatch(c) || !q.bandMatch(c) || !q.searchMatch(c.Call, c.Grid)) return;
    std::string_view status = statusOf(c);
    if (!q.statusMatch(status)) return;
    t.add(makeRow(c.Day, c.UTC, c.Call, c.Band, c.Mode, c.Prop, c.Grid, status), static_cast<int>(i));
  });
  return t;
}

tableData bandAuditTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials", "Review calls", "Non-EME calls"};
  std::array<bandCounts, bands.size()> counts;
  qsos.each([&](const contact& c, size_t) {
    int b = bandIndex(c.Band);
    if (b < 0 || !q.stationMatch(c)) return;
    std::string call = normalized(c.Call);
    if (!validCall(call)) return;
    bandCounts& n = counts[static_cast<size_t>(b)];
    ++n.qsos;
    std::string_view status = statusOf(c);
    unsigned kind = status == status::worked ? workedQSO : status == status::reviewLog ? reviewQSO : nonEMEQSO;
    if (kind == workedQSO) ++n.emeQSOs;
    n.calls[std::move(call)] |= kind;
  });
  for (std::string_view band : q.bandsConsidered()) {
    const bandCounts& n = counts[static_cast<size_t>(bandIndex(band))];
    t.add(makeRow(band, std::to_string(n.qsos), std::to_string(n.calls.size()), std::to_string(n.emeQSOs),
                  std::to_string(n.callsWith(workedQSO)), std::to_string(n.callsWith(reviewQSO)),
                  std::to_string(n.callsWith(nonEMEQSO))),
          -1);
  }
  return t;
}

std::vector<size_t> uniqueEMEGrids(const qsoSelection& qsos, const viewQuery& q) {
  std::array<std::unordered_set<std::string>, bands.size()> grids;
  qsos.each([&](const contact& c, size_t) {
    int b = bandIndex(c.Band);
    if (b < 0 || !isEME(c) || !q.stationMatch(c)) return;
    std::string grid = normalized(c.Grid);
    if (gridPattern.matches(grid)) grids[static_cast<size_t>(b)].insert(std::move(grid));
  });
  std::vector<size_t> out;
  for (const auto& g : grids) out.push_back(g.size());
  return out;
}

tableData historicalTable(const workspace& ws, const viewQuery& q) {
  struct agg {
    std::string_view b;
    date first, last;  // compared as dates, which orders them as their YYYY-MM-DD texts would
    std::set<std::string> grids;
    long long n = 0, m = 0;
  };
  // Per band, by callsign. The accumulators stay where the maps put them, so `created` can list
  // them in order of creation, which keeps the rows of one callsign in the same order every time.
  std::array<std::unordered_map<std::string, agg>, bands.size()> byCall;
  std::vector<std::pair<const std::string, agg>*> created;

  // The cheap tests on the band and the date come first: most offers that fail, fail there.
  auto offer = [&](std::string_view call, std::string_view band, std::string_view day,
                   const std::string& grid, bool isQSO) {
    int b = bandIndex(band);
    if (b < 0 || (!q.band.empty() && band != q.band)) return;
    std::optional<date> d = acceptedDate(day, q.now);
    if (!d) return;
    std::string c = normalized(call);
    if (!validCall(c)) return;
    auto [it, isNew] = byCall[static_cast<size_t>(b)].try_emplace(std::move(c), agg{bands[static_cast<size_t>(b)], *d, *d});
    if (isNew) created.push_back(&*it);
    agg& a = it->second;
    if (*d < a.first) a.first = *d;
    if (*d > a.last) a.last = *d;
    if (!grid.empty()) a.grids.insert(grid);
    ++(isQSO ? a.n : a.m);
  };
  for (const evidence& e : ws.Evidence) offer(e.Call, e.Band, e.Date, e.Grid, false);
  for (const contact& c : ws.QSOs)
    if (isEME(c)) offer(c.Call, c.Band, c.Day, c.Grid, true);

  tableData t;
  t.Headers = {"Callsign", "MHz", "First dated EME", "Last dated EME", "Grids", "Saved EME QSOs", "Evidence rows"};
  for (auto* entry : created) {
    const std::string& c = entry->first;
    const agg& a = entry->second;
    std::string grids = keys(a.grids);
    if (!q.searchMatch(c, grids)) continue;
    t.add(makeRow(c, a.b, isoDate(a.first), isoDate(a.last), std::move(grids), std::to_string(a.n),
                  std::to_string(a.m)),
          -1);
  }
  return t;
}

}  // namespace sky
