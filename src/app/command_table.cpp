/*
 * Maps the main window's control ids and notification codes to operations, and builds the menu
 * bar, for each edition. `commands` and `menus` build the lists once per edition, and
 * `commandTable` and `menuBar` keep them in function-local statics, so every lookup returns the
 * same vector for the life of the program. The window calls `findCommand` with a WM_COMMAND's id
 * and code, then passes the hit to `runCommand`, which runs it inside a BusyScope. The x1zd
 * edition differs in two places: the helpOrSkim id runs the SKIM comparison instead of quick help,
 * and the Directory menu gets a "SKIM TXT..." item.
 */
#include "app/command_table.h"

#include "app/commands.h"
#include "app/directory_commands.h"
#include "app/export_command.h"
#include "app/import_command.h"
#include "app/keyboard.h"
#include "app/monitor.h"
#include "app/profile.h"
#include "app/record_review.h"
#include "app/refresh.h"
#include "app/skim_command.h"
#include "app/view_names.h"
#include "analysis/views.h"

namespace sky {

namespace {

// A function template per view name: each instantiation is a plain function with no captures, so
// it fits the `run` function pointer of a Command, which a lambda capturing the view could not.
template <const std::string_view& name>
void show(App& app) {
  app.changeView(name);
}

// Lambdas here capture nothing, so each converts to the `void (*)(App&)` that `run` holds; the
// edition is read only while the list is built.
std::vector<Command> commands(Edition e) {
  using N = Notify;
  namespace c = command;
  // Editing the station or search box only clears the shown table rather than refreshing it, while
  // the band, view and status lists refresh at once. "Exit" has no operation, only `closesWindow`.
  return {
      {idOf(Control::station), N::editChange, [](App& a) { a.clearView(); }},
      {idOf(Control::band), N::selChange, refreshDataset},
      {c::openSnapshot, N::any, loadProfile},
      {c::importAdif, N::any, [](App& a) { importFile(a, false); }},
      {c::importCabrillo, N::any, [](App& a) { importFile(a, true); }},
      {c::saveSnapshot, N::any, saveProfile},
      {c::stationLog, N::any, showLog},
      {c::findNewInitials, N::any, showTargets},
      {c::helpOrSkim, N::any, e == Edition::x1zd ? doSkim : quickHelp},
      {c::exportView, N::any, exportView},
      {c::importBandList, N::any, importBandList},
      {idOf(Control::view), N::selChange, refreshDataset},
      {idOf(Control::search), N::editChange, [](App& a) { a.clearView(); }},
      {idOf(Control::logStatus), N::selChange, refreshDataset},
      {c::refresh, N::any, refreshDataset},
      {c::details, N::any, showDetails},
      {c::reviewPropagation, N::any, reviewPropagation},
      {c::scope, N::any, changeScope},
      {c::removeDuplicates, N::any, cleanupRecords},
      {c::exitProgram, N::any, nullptr, true},
      {c::watchAdif, N::any, watchStart},
      {c::stopMonitor, N::any, stopMonitor},
      {c::resumeMonitor, N::any, resumeMonitor},
      {c::reviewPropagationMenu, N::any, reviewPropagation},
      {c::worldwideDirectory, N::any, show<view::dxTargets>},
      {c::historicalStations, N::any, show<view::historical>},
      {c::bandAudit, N::any, show<view::bandAudit>},
      {c::lastImport, N::any, show<view::lastImport>},
      {c::clearFilters, N::any, clearFilters},
      {c::detailsMenu, N::any, showDetails},
      {c::quickHelp, N::any, quickHelp},
      {c::about, N::any, about},
      {c::saveLocal, N::any, saveLocal},
      {c::importTagged, N::any, [](App& a) { directoryImport(a, directoryKind::tagged); }},
      {c::importLookup, N::any, [](App& a) { directoryImport(a, directoryKind::general); }},
      {c::importCabrilloDirectory, N::any, [](App& a) { directoryImport(a, directoryKind::cabrillo); }},
      {c::importAdifDirectory, N::any, [](App& a) { directoryImport(a, directoryKind::adif); }},
      {c::manageSources, N::any, show<view::sources>},
      {c::removeSource, N::any, removeSource},
      {c::removeLookup, N::any, resetLookup},
      {c::dataSources, N::any, [](App& a) { openLocalDoc(a, "Skyrill_Data_Sources.html"); }},
      {c::guide, N::any, [](App& a) { openLocalDoc(a, "Skyrill_Operating_Guide.pdf"); }},
      {c::scopeMenu, N::any, changeScope},
      {c::allHistoricalData, N::any, allHistoricalData},
      {c::focusSearch, N::any, [](App& a) { a.port.focus(Control::search); }},
      {c::focusStation, N::any, [](App& a) { a.port.focus(Control::station); }},
  };
}

std::vector<Menu> menus(Edition e) {
  namespace c = command;
  // The menus are indexed below by position: index 2 is "&Directory", so reordering this list
  // changes where the x1zd item lands.
  std::vector<Menu> bar = {
      {"&File",
       {{c::openSnapshot, "Open snapshot..."},
        {c::saveLocal, "Save local workspace"},
        {c::saveSnapshot, "Save snapshot..."},
        {c::removeDuplicates, "Remove exact duplicates..."},
        {c::exitProgram, "Exit"}}},
      {"&Logbooks",
       {{c::importAdif, "Import station log (ADIF)..."},
        {c::importCabrillo, "Import Cabrillo..."},
        {c::watchAdif, "Watch ADIF..."},
        {c::stopMonitor, "Stop monitor"},
        {c::resumeMonitor, "Resume monitor"},
        {c::reviewPropagationMenu, "Review propagation..."}}},
      {"&Directory",
       {{c::importBandList, "Import band list..."},
        {c::importTagged, "Import EME-tagged CALL3..."},
        {c::importCabrilloDirectory, "Import Cabrillo as directory..."},
        {c::importAdifDirectory, "Import ADIF as directory..."},
        {c::importLookup, "Import general lookup..."},
        {c::removeLookup, "Remove general lookup..."},
        {c::manageSources, "Manage imported directory files"},
        {c::removeSource, "Remove selected directory import..."},
        {c::worldwideDirectory, "Worldwide directory"},
        {c::historicalStations, "Historical EME stations"},
        {c::findNewInitials, "Find New Initials"}}},
      {"&View",
       {{c::stationLog, "Station QSO log"},
        {c::bandAudit, "Band audit summary"},
        {c::lastImport, "Last import review"},
        {c::clearFilters, "Clear filters"},
        {c::detailsMenu, "Selected details"},
        {c::exportView, "Export CSV..."}}},
      {"&Operating Events",
       {{c::scopeMenu, "Comparison scope / manage events..."}, {c::allHistoricalData, "All historical data"}}},
      {"&Help",
       {{c::guide, "Operating guide (PDF)"},
        {c::quickHelp, "Quick help"},
        {c::dataSources, "Data sources and downloads"},
        {c::about, "About Skyrill"}}},
  };
  // The SKIM item is appended last to the Directory menu, after "Find New Initials", and only in
  // the x1zd bar.
  if (e == Edition::x1zd) bar[2].items.push_back({c::helpOrSkim, "SKIM TXT..."});
  return bar;
}

}  // namespace

void runCommand(App& app, const Command& c) {
  // The busy scope lives until `run` returns, so the wait cursor and the `working` status text
  // cover the whole operation, including any boxes it opens. `c.run` must be set here; the Exit
  // entry carries none.
  BusyScope busy(app);
  c.run(app);
}

const std::vector<Command>& commandTable(Edition e) {
  // Both editions' tables are built on the first call for either; later calls only choose between
  // them, and the references stay valid until the program ends.
  static const std::vector<Command> standard = commands(Edition::standard);
  static const std::vector<Command> x1zd = commands(Edition::x1zd);
  return e == Edition::x1zd ? x1zd : standard;
}

const Command* findCommand(Edition e, int id, unsigned code) {
  for (const Command& c : commandTable(e)) {
    if (c.id != id) continue;
    // Ids are unique in a table, so the first id match decides: when an input control sends any
    // code other than the one for "the operator changed it", the event is ignored rather than
    // searched further.
    if (c.when == Notify::editChange && code != editChangeCode) return nullptr;
    if (c.when == Notify::selChange && code != selChangeCode) return nullptr;
    return &c;
  }
  return nullptr;
}

const std::vector<Menu>& menuBar(Edition e) {
  // Same arrangement as `commandTable`: built once, shared for the life of the program.
  static const std::vector<Menu> standard = menus(Edition::standard);
  static const std::vector<Menu> x1zd = menus(Edition::x1zd);
  return e == Edition::x1zd ? x1zd : standard;
}

}  // namespace sky
