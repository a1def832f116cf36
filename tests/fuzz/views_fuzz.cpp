// Every analysis view of a snapshot made from any bytes, built by the fast builders and by the plain
// ones of tests/unit/reference_views.cpp: the two tables must be the same, cell for cell.
// Input layout: the first byte picks the view (modulo five), then by its higher digits a scope of two
// contest weekends or none, the band ("", 144, 432 or 2304), the time (noon or midnight, so that the
// dates of today and of three years back fall on either side) and a search text or none; the rest is
// the snapshot. The audit station is the first QSO's station (none without QSOs).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../unit/reference_views.h"
#include "analysis/scoped_views.h"
#include "check.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace {

const sky::comparisonScope& contests() {
  static const sky::comparisonScope scope =
      sky::parseScope("Operating event", "Contests", "2019-08-24 / 2019-08-25\n2024-01-10 / 2024-01-10").value;
  return scope;
}

bool same(const sky::tableData& a, const sky::tableData& b) {
  return a.Headers == b.Headers && a.IDs == b.IDs && a.Rows == b.Rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned pick = data[0];
  auto ws = sky::parseSnapshot(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!ws.ok()) return 0;
  static const char* const views[] = {"Station QSO log", "Band audit summary", "Historical EME stations",
                                      "Worldwide directory / DX targets", "Find New Initials"};
  static const char* const bands[] = {"", "144", "432", "2304"};
  const std::string_view view = views[pick % 5];
  const sky::comparisonScope scope = pick / 5 % 2 ? contests() : sky::comparisonScope{};
  const std::string_view band = bands[pick / 10 % 4];
  const sky::instant now = sky::readIsoDateTime(pick / 40 % 2 ? "2025-06-10T00:00:00Z" : "2025-06-10T12:00:00Z").value();
  const std::string_view search = pick / 80 % 2 ? "Q" : "";
  const std::string station = ws.value.QSOs.empty() ? std::string() : ws.value.QSOs.front().Station;
  const sky::tableData fast = sky::scopedTable(ws.value, view, station, band, search, "", now, scope);
  check(same(fast, sky::reference::scopedTable(ws.value, view, station, band, search, "", now, scope)));
  return 0;
}
