// The three views built from the station's own records: the QSO log, the band audit and the
// historical EME stations. Callsigns are numbered once per view (callIds) and what the view learns
// about each lives in flat arrays indexed by that number.
#include <algorithm>
#include <array>
#include <cstring>

#include "analysis/call_ids.h"
#include "analysis/status.h"
#include "analysis/view_rules.h"
#include "base/text.h"

namespace sky {

namespace {

// The kinds of QSO a callsign has on a band, as bits; each band has three bits of its own.
enum : unsigned { workedQSO = 1, reviewQSO = 2, nonEMEQSO = 4 };

bool asciiSpace(unsigned char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

// A normalised grid that matches the locator pattern, as one number (locators have at most eight
// characters, all ASCII); nullopt for any other grid.
std::optional<uint64_t> locatorKey(std::string_view grid) {
  char buf[8];
  size_t n = 0;
  bool plain = !grid.empty() && grid.size() <= 8 && !asciiSpace(static_cast<unsigned char>(grid.front())) &&
               !asciiSpace(static_cast<unsigned char>(grid.back()));
  for (size_t i = 0; plain && i < grid.size(); ++i) {
    const auto c = static_cast<unsigned char>(grid[i]);
    if (c >= 0x80) plain = false;
    else buf[n++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  std::string slow;
  std::string_view g(buf, n);
  if (!plain) {  // blanks around it or other characters: the full normalisation decides
    slow = normalized(grid);
    g = slow;
  }
  if (g.size() > 8 || !gridPattern.matches(g)) return std::nullopt;
  uint64_t key = 0;
  std::memcpy(&key, g.data(), g.size());
  return key;
}

}  // namespace

namespace {

// A day cell of one to nine digits as its number, which is how the table's sort compares it; -1 for
// any other text.
int64_t dayNumber(std::string_view day) {
  if (day.empty() || day.size() > 9) return -1;
  int64_t v = 0;
  for (char c : day) {
    if (c < '0' || c > '9') return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace

tableData qsoLogTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"Date UTC", "Time UTC", "Callsign", "MHz", "Mode", "Propagation", "Grid", "Status"};
  // The listed QSOs are put in date order before their rows are made, when every day cell is a
  // number: the table's stable sort would give the same order, and moves no rows this way.
  struct listed {
    int64_t day;
    size_t at;
    std::string_view status;
  };
  std::vector<listed> order;
  bool numbers = true;
  qsos.each([&](const contact& c, size_t i) {
    if (!q.stationMatch(c) || !q.bandMatch(c) || !q.searchMatch(c.Call, c.Grid)) return;
    std::string_view status = statusOf(c);
    if (!q.statusMatch(status)) return;
    order.push_back({dayNumber(c.Day), i, status});
    numbers = numbers && order.back().day >= 0;
  });
  if (numbers)
    std::stable_sort(order.begin(), order.end(), [](const listed& a, const listed& b) { return a.day < b.day; });
  t.Rows.reserve(order.size());
  t.IDs.reserve(order.size());
  for (const listed& l : order) {
    const contact& c = qsos.all[l.at];
    t.add(makeRow(c.Day, c.UTC, c.Call, c.Band, c.Mode, c.Prop, c.Grid, l.status), static_cast<int>(l.at));
  }
  if (!numbers && !t.Rows.empty()) t.sort(0, false);
  return t;
}

tableData bandAuditTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials", "Review calls", "Non-EME calls"};
  std::array<size_t, bands.size()> count{}, eme{};
  callIds ids;
  std::vector<uint32_t> kinds;  // per callsign number: three bits per band
  qsos.each([&](const contact& c, size_t) {
    const int b = bandIndex(c.Band);
    if (b < 0 || !q.stationMatch(c)) return;
    const uint32_t id = ids.id(c.Call);
    if (id == callIds::none) return;
    if (id >= kinds.size()) kinds.resize(std::max<size_t>(2 * kinds.size(), id + 1));
    const std::string_view status = statusOf(c);
    const unsigned kind = status == status::worked ? workedQSO : status == status::reviewLog ? reviewQSO : nonEMEQSO;
    ++count[static_cast<size_t>(b)];
    if (kind == workedQSO) ++eme[static_cast<size_t>(b)];
    kinds[id] |= kind << (3 * b);
  });
  std::array<std::array<size_t, 4>, bands.size()> calls{};  // any, worked, review, non-EME
  for (uint32_t k : kinds)
    for (size_t b = 0; k != 0; ++b, k >>= 3) {
      const unsigned bits = k & 7;
      calls[b][0] += bits != 0;
      calls[b][1] += (bits & workedQSO) != 0;
      calls[b][2] += (bits & reviewQSO) != 0;
      calls[b][3] += (bits & nonEMEQSO) != 0;
    }
  for (std::string_view band : q.bandsConsidered()) {
    const auto b = static_cast<size_t>(bandIndex(band));
    t.add(makeRow(band, std::to_string(count[b]), std::to_string(calls[b][0]), std::to_string(eme[b]),
                  std::to_string(calls[b][1]), std::to_string(calls[b][2]), std::to_string(calls[b][3])),
          -1);
  }
  return t;
}

std::vector<size_t> uniqueEMEGrids(const qsoSelection& qsos, const viewQuery& q) {
  std::array<std::vector<uint64_t>, bands.size()> grids;
  qsos.each([&](const contact& c, size_t) {
    const int b = bandIndex(c.Band);
    if (b < 0 || c.Grid.empty() || !isEME(c) || !q.stationMatch(c)) return;
    if (std::optional<uint64_t> key = locatorKey(c.Grid)) grids[static_cast<size_t>(b)].push_back(*key);
  });
  std::vector<size_t> out;
  for (auto& g : grids) {
    std::sort(g.begin(), g.end());
    out.push_back(static_cast<size_t>(std::unique(g.begin(), g.end()) - g.begin()));
  }
  return out;
}

tableData historicalTable(const workspace& ws, const viewQuery& q) {
  // One accumulator per (callsign, band), in order of creation; those of one callsign are chained
  // from `first` of its number. Grids are chained per accumulator and compared as stored texts.
  struct agg {
    uint32_t id, next, grids = 0;  // grids: index + 1 into `grid`, 0 for none
    uint8_t band;
    std::chrono::sys_days first, last;
    long long n = 0, m = 0;
  };
  struct gridLink {
    uint32_t at, size, next;  // the grid is gridText.substr(at, size)
  };
  constexpr uint32_t end = UINT32_MAX;
  callIds ids;
  std::vector<uint32_t> first;  // per callsign number: its first accumulator, or `end`
  std::vector<agg> aggs;
  std::vector<gridLink> grid;
  std::string gridText;  // the distinct grids of each accumulator, copied close together
  auto gridOf = [&](const gridLink& l) { return std::string_view(gridText).substr(l.at, l.size); };

  // The cheap tests on the band and the date come first: most offers that fail, fail there.
  auto offer = [&](std::string_view call, std::string_view band, std::string_view day, const std::string& g,
                   bool isQSO) {
    const int b = bandIndex(band);
    if (b < 0 || (!q.band.empty() && band != q.band)) return;
    const std::optional<date> d = acceptedDate(day, q.now);
    if (!d) return;
    const uint32_t id = ids.id(call);
    if (id == callIds::none) return;
    if (id >= first.size()) first.resize(std::max<size_t>(2 * first.size(), id + 1), end);
    uint32_t at = first[id];
    while (at != end && aggs[at].band != b) at = aggs[at].next;
    const std::chrono::sys_days day0{*d};
    if (at == end) {
      at = static_cast<uint32_t>(aggs.size());
      aggs.push_back({id, first[id], 0, static_cast<uint8_t>(b), day0, day0});
      first[id] = at;
    }
    agg& a = aggs[at];
    a.first = std::min(a.first, day0);
    a.last = std::max(a.last, day0);
    if (!g.empty()) {
      uint32_t k = a.grids;
      while (k != 0 && gridOf(grid[k - 1]) != g) k = grid[k - 1].next;
      if (k == 0) {
        grid.push_back({static_cast<uint32_t>(gridText.size()), static_cast<uint32_t>(g.size()), a.grids});
        gridText += g;
        a.grids = static_cast<uint32_t>(grid.size());
      }
    }
    ++(isQSO ? a.n : a.m);
  };
  for (const evidence& e : ws.Evidence) offer(e.Call, e.Band, e.Date, e.Grid, false);
  for (const contact& c : ws.QSOs)
    if (isEME(c)) offer(c.Call, c.Band, c.Day, c.Grid, true);

  tableData t;
  t.Headers = {"Callsign", "MHz", "First dated EME", "Last dated EME", "Grids", "Saved EME QSOs", "Evidence rows"};
  // By callsign; the rows of one callsign in order of creation.
  const std::vector<uint32_t> rank = ids.ranks();
  std::vector<uint32_t> aggRank(aggs.size());
  for (size_t i = 0; i < aggs.size(); ++i) aggRank[i] = rank[aggs[i].id];
  t.Rows.reserve(aggs.size());
  t.IDs.reserve(aggs.size());
  std::vector<std::string_view> members;
  for (uint32_t i : orderByRank(aggRank, ids.size())) {
    const agg& a = aggs[i];
    members.clear();
    for (uint32_t k = a.grids; k != 0; k = grid[k - 1].next) members.push_back(gridOf(grid[k - 1]));
    std::sort(members.begin(), members.end());
    std::string grids;
    for (std::string_view m : members) {
      if (!grids.empty()) grids += ", ";
      grids += m;
    }
    const std::string_view c = ids.text(a.id);
    if (!q.searchMatch(c, grids)) continue;
    t.add(makeRow(c, bands[a.band], isoDate(date{a.first}), isoDate(date{a.last}), std::move(grids),
                  std::to_string(a.n), std::to_string(a.m)),
          -1);
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
