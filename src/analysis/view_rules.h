#pragma once
// The tests every view applies to its records, and the view builders that the scoped views reuse
// over a subset of the QSO list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/selection.h"
#include "base/table_data.h"
#include "base/utc.h"
#include "scope/scope.h"
#include "workspace/fields.h"
#include "workspace/workspace.h"

namespace sky {

// The arguments of a view, normalised once per table rather than once per record.
struct viewQuery {
  viewQuery(std::string_view station, std::string_view band, std::string_view search,
            std::string_view status, instant now);

  std::string station;  // normalized
  std::string band;     // exact; empty: all bands
  std::string search;   // normalized; empty: no search
  std::string status;   // empty: no status filter ("All" is folded into it)
  instant now;

  bool stationMatch(const contact& c) const;
  bool bandMatch(const contact& c) const { return band.empty() || c.Band == band; }
  bool searchMatch(std::string_view a, std::string_view b) const;
  bool statusMatch(std::string_view cell) const { return status.empty() || cell == status; }
  // The bands of the band list that the query considers, in list order.
  std::vector<std::string_view> bandsConsidered() const;
};

namespace detail {

// A text of at most seven bytes as one number, its length in the low byte and its bytes above, so
// that two such texts have the same number only when they are equal.
constexpr uint64_t shortKey(std::string_view s) {
  uint64_t key = s.size();
  for (size_t i = 0; i < s.size(); ++i) key |= uint64_t{static_cast<unsigned char>(s[i])} << (8 * (i + 1));
  return key;
}

inline constexpr std::array<uint64_t, bands.size()> bandKeys = [] {
  std::array<uint64_t, bands.size()> keys{};
  for (size_t i = 0; i < bands.size(); ++i) keys[i] = shortKey(bands[i]);
  return keys;
}();
static_assert([] {
  for (std::string_view b : bands)
    if (b.empty() || b.size() > 7) return false;
  return true;
}());

}  // namespace detail

// The position of a band name in the band list, or -1. Every view asks this of every record: one
// number compared with seven instead of seven texts.
inline int bandIndex(std::string_view band) {
  if (band.empty() || band.size() > 7) return -1;
  const uint64_t key = detail::shortKey(band);
  int found = -1;
  for (size_t i = 0; i < bands.size(); ++i)
    if (detail::bandKeys[i] == key) found = static_cast<int>(i);
  return found;
}

// A date text with every "-" removed, read as YYYYMMDD, when it is not after `now`. Shown as
// YYYY-MM-DD, whose text order is the order of the dates.
std::optional<date> acceptedDate(std::string_view text, instant now);

// A date as the number YYYYMMDD, which orders as the dates do: a builder that keeps or compares many
// dates works on these.
inline int64_t dayNumber(const date& d) {
  return int64_t{static_cast<int>(d.year())} * 10000 + unsigned(d.month()) * 100 + unsigned(d.day());
}

// Each builder returns its rows sorted as the table's sort by the first column would leave them.
tableData qsoLogTable(const qsoSelection& qsos, const viewQuery& q);
tableData bandAuditTable(const qsoSelection& qsos, const viewQuery& q);
tableData historicalTable(const workspace& ws, const viewQuery& q);
// The target table of every band considered, sorted by callsign. Without a scope, or with one
// without windows, one status column; with a scope that has windows, the lifetime status and the
// status inside the scope. Rows for evidence without band ("Band unknown") come only for all bands
// and outside "Find New Initials".
tableData targetTable(const workspace& ws, std::string_view viewName, const viewQuery& q,
                      const comparisonScope* scope = nullptr);

// Per band (indexed as `bands`), the number of distinct normalised grids of the station's EME QSOs
// that are Maidenhead locators; of the query's band alone when it names one (0 for the others).
std::vector<size_t> uniqueEMEGrids(const qsoSelection& qsos, const viewQuery& q);

}  // namespace sky
