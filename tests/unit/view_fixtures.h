/*
 * Builders for the view tests. qso and seen fill a contact or an evidence row, each with a fixed
 * mode, source and kind. at turns an ISO instant literal into an instant, and columnOf pulls one
 * column out of a built table.
 */
#pragma once
// Small builders for workspaces used by the view tests.
#include <optional>
#include <string>
#include <vector>

#include "base/table_data.h"
#include "base/utc.h"
#include "workspace/workspace.h"

namespace sky::fixtures {

// The default station X1ZD matches the default station that the view tests build for, so a plain
// qso(...) appears in those tables.
inline contact qso(std::string call, std::string band, std::string day, std::string prop,
                   std::string station = "X1ZD", std::string grid = "", std::string utc = "1200") {
  contact c;
  c.Call = std::move(call);
  c.Band = std::move(band);
  c.Day = std::move(day);
  c.UTC = std::move(utc);
  c.Mode = "JT65";
  c.Prop = std::move(prop);
  c.Grid = std::move(grid);
  c.Station = std::move(station);
  return c;
}

inline evidence seen(std::string call, std::string band, std::string date = "", std::string grid = "") {
  evidence e;
  e.Call = std::move(call);
  e.Band = std::move(band);
  e.Date = std::move(date);
  e.Grid = std::move(grid);
  e.Source = "Skyrill:test";
  e.Kind = "band list";
  return e;
}

// Calls value() on the parse result, so the literal must be in the canonical ISO form that
// readIsoDateTime accepts.
inline instant at(const char* iso) { return readIsoDateTime(iso).value(); }

// The cells of one column, top to bottom.
inline std::vector<std::string> columnOf(const tableData& t, size_t col) {
  std::vector<std::string> out;
  // Works on the rows from Rows.copy() and takes cell col of each row, in row order.
  for (const row& r : t.Rows.copy()) out.push_back(r.at(col));
  return out;
}

}  // namespace sky::fixtures
