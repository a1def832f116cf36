#include "app/commands.h"

#include "app/refresh.h"
#include "app/views.h"
#include "workspace/fields.h"

namespace sky {

void clearFilters(App& app) {
  app.port.select(Control::band, 0);
  app.port.select(Control::logStatus, 0);
  app.port.set(Control::search, "");
  refreshDataset(app);
}

void allHistoricalData(App& app) {
  app.currentScope = comparisonScope{};
  app.updateScopeLabel();
  app.port.select(Control::logStatus, 0);
  refreshDataset(app);
}

void changeScope(App& app) {
  auto choice = app.port.selectScope(false, app.currentScope);
  if (!choice) return;
  app.currentScope = choice->scope;
  app.updateScopeLabel();
  app.port.select(Control::logStatus, 0);
  refreshDataset(app);
}

void showLog(App& app) {
  if (!validCall(app.owner())) return app.fail("Enter transmitting callsign");
  app.changeView(view::qsoLog);
}

void showTargets(App& app) {
  if (!app.validSelection()) return;
  app.port.select(Control::logStatus, 0);
  app.changeView(view::newInitials);
}

void showDetails(App& app) {
  const tableData& t = app.shown.currentTable;
  int r = app.port.selectedRow();
  if (r < 0 || static_cast<size_t>(r) >= t.Rows.size()) return;
  const row& cells = t.Rows[static_cast<size_t>(r)];
  std::string text;
  for (size_t j = 0; j < cells.size() && j < t.Headers.size(); ++j) {
    text += t.Headers[j] + ": " + cells[j] + "\n";
  }
  app.notice(text);
}

bool closeRequest(App& app) {
  return !app.unsaved || app.ask("Exit without saving new in-memory imports?");
}

}  // namespace sky
