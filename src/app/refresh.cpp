#include "app/refresh.h"

#include <chrono>
#include <string>

#include "analysis/scoped_views.h"
#include "analysis/views.h"
#include "app/views.h"
#include "directory/lookup.h"
#include "directory/sources.h"

namespace sky {

std::vector<std::string> viewNames(Edition e) {
  std::vector<std::string> names = {
      std::string(view::dxTargets),  std::string(view::qsoLog),     std::string(view::bandAudit),
      std::string(view::historical), std::string(view::lastImport), std::string(view::newInitials),
      std::string(view::lookup),     std::string(view::sources)};
  if (e == Edition::x1zd) names.emplace_back(view::skim);
  return names;
}

namespace {

// Keeps the rows (with their ids) whose last cell is not exactly "Worked".
tableData withoutWorked(tableData t) {
  tableData out;
  out.Headers = std::move(t.Headers);
  for (size_t i = 0; i < t.Rows.size(); ++i) {
    if (!t.Rows[i].empty() && t.Rows[i].back() == "Worked") continue;
    out.add(std::move(t.Rows[i]), i < t.IDs.size() ? t.IDs[i] : -1);
  }
  return out;
}

}  // namespace

void refreshDataset(App& app) {
  if (app.buildingControls) return;
  std::string name = app.selectedView();
  if (name.empty()) return;

  if (name == view::lookup) {
    return app.showTable(name, lookupTable(app.current, app.port.textOf(Control::search)));
  }
  if (name == view::lastImport) return app.showTable(name, app.lastImport);
  if (name == view::sources) return app.showTable(name, trackedSources(app.current));

  std::string station = app.owner();
  std::string band = app.band();
  std::string search = app.port.textOf(Control::search);
  std::string status = app.selectedStatus();
  instant now = std::chrono::floor<std::chrono::seconds>(app.now());
  tableData t = scopedTable(app.current, name, station, band, search, status, now, app.currentScope);
  if (name == view::newInitials) {
    if (!app.validSelection()) return app.clearView();
    t = withoutWorked(std::move(t));
  }
  app.showTable(name, std::move(t));
}

}  // namespace sky
