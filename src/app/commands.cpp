#include "app/commands.h"

#include "app/refresh.h"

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

bool closeRequest(App& app) {
  return !app.unsaved || app.ask("Exit without saving new in-memory imports?");
}

}  // namespace sky
