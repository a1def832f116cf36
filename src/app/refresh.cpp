/*
 * Builds the table for the view selected in the main window and hands it to the app.
 * refreshDataset dispatches by view name: SKIM, lookup, last import and sources have their own
 * builders, and every other view goes through scopedTable with the station, band, search text,
 * status, current second and comparison scope. The whole build runs under memoryGuard, and a
 * failure clears the view rather than showing part of a table.
 */
#include "app/refresh.h"

#include <chrono>
#include <string>

#include "analysis/scoped_views.h"
#include "analysis/skim.h"
#include "analysis/views.h"
#include "app/view_names.h"
#include "base/text.h"
#include "base/memory.h"
#include "directory/lookup.h"
#include "directory/sources.h"

namespace sky {

std::vector<std::string> viewNames(Edition e) {
  std::vector<std::string> names = {
      std::string(view::dxTargets),  std::string(view::qsoLog),     std::string(view::bandAudit),
      std::string(view::historical), std::string(view::lastImport), std::string(view::newInitials),
      std::string(view::lookup),     std::string(view::sources)};
  // The SKIM view exists only in the x1zd edition and is always the last name.
  if (e == Edition::x1zd) names.emplace_back(view::skim);
  return names;
}

namespace {

// The rows (with their ids) of `t` that `keep` accepts, copied into a new table with its headers.
template <class Keep>
tableData rowsWhere(const tableData& t, const Keep& keep) {
  tableData out;
  out.Headers = t.Headers;
  std::vector<std::string_view> cells;
  for (size_t i = 0; i < t.Rows.size(); ++i) {
    const rowView r = t.Rows[i];
    if (!keep(r)) continue;
    cells.assign(r.begin(), r.end());
    // A row beyond the id list keeps its place with id -1.
    out.addRow(i < t.IDs.size() ? t.IDs[i] : -1, cells);
  }
  return out;
}

// Keeps the rows (with their ids) whose last cell is not exactly "Worked".
tableData withoutWorked(const tableData& t) {
  // Empty rows have no status cell and are kept.
  return rowsWhere(t, [](const rowView& r) { return r.empty() || r.back() != "Worked"; });
}

// The first header that matches exactly wins; -1 for a missing header, which cell then turns into
// empty text.
int column(const tableData& t, std::string_view header) {
  for (size_t i = 0; i < t.Headers.size(); ++i) {
    if (t.Headers[i] == header) return static_cast<int>(i);
  }
  return -1;
}

// The cell of a row, empty where the row is short.
std::string_view cell(const rowView& r, int i) {
  return i >= 0 && static_cast<size_t>(i) < r.size() ? r[static_cast<size_t>(i)] : "";
}

// The SKIM table of the comparison kept in `lastSkim`, rated afresh against the workspace and scope.
void showSkim(App& app, const std::string& name) {
  const skimChoice& kept = app.lastSkim;
  // The kept comparison is shown only while the main window's band is the one it was imported for;
  // otherwise the operator is told to import again.
  if (kept.Text.empty() || app.band() != kept.Band) {
    app.clearView();
    return app.setSummary("Select SKIM and import a TXT file for the selected band.");
  }
  skimTable s = scopedSkim(app.current, kept.Text, kept.Band, app.currentScope, kept.NeededOnly);
  if (s.error) {
    app.clearView();
    return app.fail(s.error);
  }
  std::string search = normalized(app.port.textOf(Control::search));
  std::string status = app.selectedStatus();
  int callColumn = column(s.table, "Callsign");
  int statusColumn = column(s.table, "Selected scope status");
  s.result.Candidates = {};
  const bool anyStatus = status.empty() || status == "All";
  // With no search and any status the table is moved without copying; otherwise a row must contain
  // the normalised search text anywhere in its normalised callsign and, when a status is chosen,
  // match it exactly.
  tableData shown = search.empty() && anyStatus ? std::move(s.table) : rowsWhere(s.table, [&](const rowView& r) {
    if (!search.empty() && normalized(cell(r, callColumn)).find(search) == std::string::npos) return false;
    return anyStatus || cell(r, statusColumn) == status;
  });
  // Counted before the table is moved into the view.
  size_t displayed = shown.Rows.size();
  app.showTable(name, std::move(shown));
  const skimResult& c = s.result;
  app.setSummary("SKIM | " + kept.Band + " MHz | " + label(app.currentScope) + " | " +
                 std::to_string(c.Needed) + " needed, " + std::to_string(c.Worked) + " worked, " +
                 std::to_string(c.Review) + " review, " + std::to_string(c.Insufficient) +
                 " insufficient | " + std::to_string(displayed) + " displayed");
}

}  // namespace

void refreshDataset(App& app) {
  Error failure = memoryGuard([&] {
    // While controls are still being built the selections are incomplete, so no table is made.
    if (app.buildingControls) return;
    std::string name = app.selectedView();
    if (name.empty()) return;

    if (name == view::skim) return showSkim(app, name);
    if (name == view::lookup) {
      return app.showTable(name, lookupTable(app.current, app.port.textOf(Control::search)));
    }
    if (name == view::lastImport) return app.showTable(name, app.lastImport);
    if (name == view::sources) return app.showTable(name, trackedSources(app.current));

    std::string station = app.owner();
    std::string band = app.band();
    std::string search = app.port.textOf(Control::search);
    std::string status = app.selectedStatus();
    // Flooring to whole seconds means two refreshes within the same second rate against the same
    // instant.
    instant now = std::chrono::floor<std::chrono::seconds>(app.now());
    tableData t = scopedTable(app.current, name, station, band, search, status, now, app.currentScope);
    if (name == view::newInitials) {
      // New initials need a valid station and band selection; without one the view is emptied
      // instead of showing every station's rows.
      if (!app.validSelection()) return app.clearView();
      t = withoutWorked(t);
    }
    app.showTable(name, std::move(t));
  });
  if (failure) {
    app.clearView();  // never a half-built table
    app.fail(failure);
  }
}

}  // namespace sky
