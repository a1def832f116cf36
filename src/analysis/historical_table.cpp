// The historical EME stations, in three steps: every accepted offer is read in one pass in list
// order (evidence rows, then EME QSOs); the offers are put in callsign order by a stable counting
// sort, so that each callsign's offers lie together in their original order; each callsign's
// accumulators are then made there, in order of creation, from a few local slots instead of a map
// of texts, and its rows written.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>

#include "analysis/call_ids.h"
#include "analysis/status.h"
#include "analysis/view_rules.h"
#include "base/text.h"

namespace sky {

namespace {

// One accepted offer. A grid of at most eight bytes is held as its bytePrefix, which with its length
// tells grids apart and orders them as their texts; a longer one as its place in a text of its own.
struct accepted {
  uint32_t id;    // callsign number
  uint32_t day;   // dayNumber
  uint64_t grid;  // gridSize <= 8: bytePrefix of the grid; else its offset in the long grids' text
  uint32_t gridSize;
  uint8_t band;
  bool isQSO;
};

struct offers {
  callIds ids;
  std::vector<accepted> list;
  std::string longGrids;
};

// The offers of the records that the view accepts: a band of the list (the query's, when it names
// one), a date not after today, a valid callsign. The cheap tests come first: most that fail, fail there.
offers collectOffers(const workspace& ws, const viewQuery& q) {
  offers out;
  out.list.reserve(ws.Evidence.size() + ws.QSOs.size());  // one block: growing it would copy and fault anew
  const date today{std::chrono::floor<std::chrono::days>(q.now)};
  const int64_t last = dayNumber(today);
  auto offer = [&](std::string_view call, std::string_view band, std::string_view day, std::string_view g,
                   bool isQSO) {
    const int b = bandIndex(band);
    if (b < 0 || (!q.band.empty() && band != q.band)) return;
    const std::optional<date> d = dashlessDate(day);  // midnight(d) > now exactly when d is after today
    if (!d || dayNumber(*d) > last) return;
    const auto number = static_cast<uint32_t>(dayNumber(*d));  // a year of four digits
    const uint32_t id = out.ids.id(call);
    if (id == callIds::none) return;
    uint64_t grid = bytePrefix(g);
    if (g.size() > 8) {
      grid = out.longGrids.size();
      out.longGrids += g;
    }
    out.list.push_back({id, number, grid, static_cast<uint32_t>(g.size()), static_cast<uint8_t>(b), isQSO});
  };
  for (const evidence& e : ws.Evidence) offer(e.Call, e.Band, e.Date, e.Grid, false);
  for (const contact& c : ws.QSOs)
    if (isEME(c)) offer(c.Call, c.Band, c.Day, c.Grid, true);
  return out;
}

// A grid as the offers hold it, and its text.
struct gridRef {
  uint64_t key;  // as accepted::grid
  uint32_t size;
};

std::string_view gridText(const gridRef& g, const std::string& longGrids, char (&buf)[8]) {
  if (g.size > 8) return std::string_view(longGrids).substr(g.key, g.size);
  for (size_t i = 0; i < g.size; ++i) buf[i] = static_cast<char>(g.key >> (56 - 8 * i));
  return {buf, g.size};
}

// What one callsign's offers on one band add up to.
struct bandAgg {
  uint8_t band;
  uint32_t first, last;
  long long n, m;
  std::vector<gridRef> grids;  // distinct, as stored
};

class rowWriter {
 public:
  rowWriter(tableData& t, const viewQuery& q, const std::string& longGrids) : t_(t), q_(q), long_(longGrids) {}

  bool sameGrid(const gridRef& a, const gridRef& b) const {
    if (a.size <= 8 || b.size <= 8) return a.key == b.key && a.size == b.size;
    return text(a, buf_) == text(b, other_);
  }
  bool gridBefore(const gridRef& a, const gridRef& b) const {
    if (a.size <= 8 && b.size <= 8) return a.key != b.key ? a.key < b.key : a.size < b.size;
    return text(a, buf_) < text(b, other_);
  }

  // The row of one callsign and band, when it passes the search: its grids in byte order, joined.
  void write(std::string_view call, bandAgg& a) {
    std::sort(a.grids.begin(), a.grids.end(), [&](const gridRef& x, const gridRef& y) { return gridBefore(x, y); });
    joined_.clear();
    for (const gridRef& g : a.grids) {
      if (!joined_.empty()) joined_ += ", ";
      joined_ += text(g, buf_);
    }
    if (!q_.searchMatch(call, joined_)) return;
    char first[10], last[10], n[24], m[24];
    iso(a.first, first);
    iso(a.last, last);
    const std::string_view counts[] = {{n, static_cast<size_t>(std::to_chars(n, n + sizeof n, a.n).ptr - n)},
                                       {m, static_cast<size_t>(std::to_chars(m, m + sizeof m, a.m).ptr - m)}};
    t_.add(-1, call, bands[a.band], std::string_view(first, 10), std::string_view(last, 10), joined_, counts[0],
           counts[1]);
  }

 private:
  std::string_view text(const gridRef& g, char (&buf)[8]) const { return gridText(g, long_, buf); }
  // YYYY-MM-DD of a dayNumber.
  static void iso(uint32_t day, char (&out)[10]) {
    char digits[8];
    for (int i = 7; i >= 0; --i, day /= 10) digits[i] = static_cast<char>('0' + day % 10);
    std::memcpy(out, digits, 4);
    out[4] = '-';
    std::memcpy(out + 5, digits + 4, 2);
    out[7] = '-';
    std::memcpy(out + 8, digits + 6, 2);
  }

  tableData& t_;
  const viewQuery& q_;
  const std::string& long_;
  std::string joined_;
  mutable char buf_[8], other_[8];
};

// One offer added to its callsign's accumulators (`used` of them so far).
void accumulate(std::array<bandAgg, bands.size()>& slots, size_t& used, const accepted& a, const rowWriter& rows) {
  size_t k = 0;
  while (k < used && slots[k].band != a.band) ++k;
  bandAgg& s = slots[k];
  if (k == used) {
    ++used;
    s.band = a.band;
    s.first = s.last = a.day;
    s.n = s.m = 0;
    s.grids.clear();
  }
  s.first = std::min(s.first, a.day);
  s.last = std::max(s.last, a.day);
  const gridRef g{a.grid, a.gridSize};
  if (g.size != 0 && std::none_of(s.grids.begin(), s.grids.end(), [&](const gridRef& x) { return rows.sameGrid(x, g); }))
    s.grids.push_back(g);
  ++(a.isQSO ? s.n : s.m);
}

}  // namespace

tableData historicalTable(const workspace& ws, const viewQuery& q) {
  offers o = collectOffers(ws, q);
  const std::vector<uint32_t> rank = o.ids.ranks();
  const std::vector<accepted> sorted =
      sortedByRank(o.list, o.ids.size(), [&](const accepted& a) { return rank[a.id]; });
  o.list = {};

  tableData t;
  t.Headers = {"Callsign", "MHz", "First dated EME", "Last dated EME", "Grids", "Saved EME QSOs", "Evidence rows"};
  rowWriter rows(t, q, o.longGrids);
  std::array<bandAgg, bands.size()> slots;  // one callsign's accumulators, in order of creation
  for (size_t i = 0; i < sorted.size();) {
    const uint32_t id = sorted[i].id;
    size_t used = 0;
    for (; i < sorted.size() && sorted[i].id == id; ++i) accumulate(slots, used, sorted[i], rows);
    for (size_t k = 0; k < used; ++k) rows.write(o.ids.text(id), slots[k]);
  }
  // Callsigns are never numbers and ASCII ones are their own upper case, so the table's own sort
  // would keep this order; it is left to decide only where a callsign holds other characters.
  if (!o.ids.ascii() && !t.Rows.empty()) t.sort(0, false);
  return t;
}

}  // namespace sky
