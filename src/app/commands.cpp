/*
 * Carries out the main window's small commands, each through the App's shell helpers and the
 * port's controls. Those that change filters or scope put the selectors back to their first entry
 * and end with `refreshDataset`. The rest open boxes or documents, or answer the close request.
 */
#include "app/commands.h"

#include "app/main_window.h"
#include "app/refresh.h"
#include "app/view_names.h"
#include "platform/file.h"
#include "workspace/fields.h"

namespace sky {

void clearFilters(App& app) {
  // Index 0 of the band and status selectors is "All bands" and "All".
  app.port.select(Control::band, 0);
  app.port.select(Control::logStatus, 0);
  app.port.set(Control::search, "");
  refreshDataset(app);
}

void allHistoricalData(App& app) {
  // A default-constructed scope is the unrestricted one; the caption is updated before the refresh
  // so both show the same scope.
  app.currentScope = comparisonScope{};
  app.updateScopeLabel();
  app.port.select(Control::logStatus, 0);
  refreshDataset(app);
}

void changeScope(App& app) {
  auto choice = app.selectScope(false);
  // A cancelled or failed dialog returns nothing, so the current scope, status and table are left
  // as they were.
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
  // No row selected gives a negative index; both that and an index past the shown table end the
  // command without a message.
  if (r < 0 || static_cast<size_t>(r) >= t.Rows.size()) return;
  const rowView cells = t.Rows[static_cast<size_t>(r)];
  std::string text;
  // Pairs cells with headers up to the shorter of the two, so a short row or header list drops the
  // unmatched columns.
  for (size_t j = 0; j < cells.size() && j < t.Headers.size(); ++j) {
    text += t.Headers[j];
    text += ": ";
    text += cells[j];
    text += "\n";
  }
  app.notice(text);
}

void quickHelp(App& app) {
  app.notice(
      "Skyrill \u2014 Global EME Intelligence & Log Analysis\n\nSelect a transmitting station, dataset, "
      "band, search and status. Click Scope or Operating Events to choose a UTC date or named event; "
      "lifetime history is preserved. Click Refresh to apply filters. Click a column header to sort; "
      "double-click a row for details. Use File to open and save independent snapshots. ADIF "
      "monitoring is additive; save a snapshot to retain imports. The PDF operating guide is included "
      "in the distribution.");
}

void about(App& app) {
  app.notice(
      "Skyrill by Halvorn\nGlobal EME Intelligence & Log Analysis\n" + std::string(versionText) +
      "\nIndependent amateur radio software");
}

void openLocalDoc(App& app, const std::string& fileName) {
  std::string path = platform::joinPath(app.env.programFolder, fileName);
  auto info = platform::pathInfo(path);
  // The file's existence is checked first so that a missing document gets this message instead of
  // the operating system's own failure.
  if (!info.ok() || !info.value.exists) {
    return app.fail("Open the supplied operating guide or data sources file from the distribution folder");
  }
  if (!app.port.openDocument(path)) app.fail("Windows could not open the supplied document");
}

bool closeRequest(App& app) {
  // Short-circuits: with no unsaved changes the operator is not asked at all.
  return !app.unsaved || app.ask("Exit without saving new in-memory imports?");
}

}  // namespace sky
