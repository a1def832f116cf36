// The views built from the station's own QSOs: the QSO log, the band audit and its count of grids
// (the historical EME stations are in historical_table.cpp). Callsigns are numbered once per view
// (callIds) and what the view learns about each lives in flat arrays indexed by that number.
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

tableData qsoLogTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"Date UTC", "Time UTC", "Callsign", "MHz", "Mode", "Propagation", "Grid", "Status"};
  // Room for a row per record: pages of it that no row reaches are never touched.
  const size_t most = qsos.only ? qsos.only->size() : qsos.all.size();
  t.Rows.reserve(most);
  t.IDs.reserve(most);
  qsos.each([&](const contact& c, size_t i) {
    if (!q.stationMatch(c) || !q.bandMatch(c) || !q.searchMatch(c.Call, c.Grid)) return;
    std::string_view status = statusOf(c);
    if (!q.statusMatch(status)) return;
    t.add(static_cast<int>(i), c.Day, c.UTC, c.Call, c.Band, c.Mode, c.Prop, c.Grid, status);
  });
  // Made in list order and sorted as a table: the records are read in sequence, and the sort moves
  // only the rows' handles.
  if (!t.Rows.empty()) t.sort(0, false);
  return t;
}

tableData bandAuditTable(const qsoSelection& qsos, const viewQuery& q) {
  tableData t;
  t.Headers = {"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials", "Review calls", "Non-EME calls"};
  std::array<size_t, bands.size()> count{}, eme{};
  callIds ids;
  std::vector<uint32_t> kinds;  // per callsign number: three bits per band
  // Only the bands the table shows are counted: a band asked for leaves the others' QSOs unread.
  qsos.each([&](const contact& c, size_t) {
    const int b = bandIndex(c.Band);
    if (b < 0 || !q.bandMatch(c) || !q.stationMatch(c)) return;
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
    t.add(-1, band, std::to_string(count[b]), std::to_string(calls[b][0]), std::to_string(eme[b]),
          std::to_string(calls[b][1]), std::to_string(calls[b][2]), std::to_string(calls[b][3]));
  }
  return t;
}

std::vector<size_t> uniqueEMEGrids(const qsoSelection& qsos, const viewQuery& q) {
  // Each band's distinct locators, counted as they are met in one open-addressing set of (band,
  // locator) pairs: linear, where sorting each band's locators was not. A locator begins with a
  // letter, so no locator's number is 0, the mark of a free slot.
  struct slot {
    uint64_t key;
    size_t band;
  };
  std::vector<slot> set(256, slot{0, 0});
  size_t used = 0;
  std::vector<size_t> out(bands.size());
  auto place = [&](std::vector<slot>& in, uint64_t key, size_t band) -> bool {
    const size_t mask = in.size() - 1;
    uint64_t h = (key ^ (band * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
    for (size_t s = (h ^ (h >> 31)) & mask;; s = (s + 1) & mask) {
      if (in[s].key == 0) {
        in[s] = {key, band};
        return true;
      }
      if (in[s].key == key && in[s].band == band) return false;
    }
  };
  qsos.each([&](const contact& c, size_t) {
    const int b = bandIndex(c.Band);
    if (b < 0 || c.Grid.empty() || !q.bandMatch(c) || !isEME(c) || !q.stationMatch(c)) return;
    const std::optional<uint64_t> key = locatorKey(c.Grid);
    if (!key || !place(set, *key, static_cast<size_t>(b))) return;
    ++out[static_cast<size_t>(b)];
    if (2 * ++used > set.size()) {
      std::vector<slot> bigger(2 * set.size(), slot{0, 0});
      for (const slot& s : set)
        if (s.key != 0) place(bigger, s.key, s.band);
      set.swap(bigger);
    }
  });
  return out;
}

}  // namespace sky
