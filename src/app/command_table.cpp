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
#include "app/views.h"
#include "analysis/views.h"

namespace sky {

namespace {

template <const std::string_view& name>
void show(App& app) {
  app.changeView(name);
}

std::vector<Command> commands(Edition e) {
  using N = Notify;
  return {
      {3, N::editChange, [](App& a) { a.clearView(); }},
      {5, N::selChange, refreshDataset},
      {6, N::any, loadProfile},
      {7, N::any, [](App& a) { importFile(a, false); }},
      {8, N::any, [](App& a) { importFile(a, true); }},
      {9, N::any, saveProfile},
      {10, N::any, showLog},
      {13, N::any, showTargets},
      {14, N::any, e == Edition::x1zd ? doSkim : quickHelp},
      {15, N::any, exportView},
      {17, N::any, importBandList},
      {19, N::selChange, refreshDataset},
      {21, N::editChange, [](App& a) { a.clearView(); }},
      {23, N::selChange, refreshDataset},
      {24, N::any, refreshDataset},
      {25, N::any, showDetails},
      {26, N::any, reviewPropagation},
      {28, N::any, changeScope},
      {31, N::any, cleanupRecords},
      {32, N::any, nullptr, true},
      {33, N::any, watchStart},
      {34, N::any, stopMonitor},
      {35, N::any, resumeMonitor},
      {36, N::any, reviewPropagation},
      {40, N::any, show<view::dxTargets>},
      {41, N::any, show<view::historical>},
      {42, N::any, show<view::bandAudit>},
      {43, N::any, show<view::lastImport>},
      {44, N::any, clearFilters},
      {45, N::any, showDetails},
      {46, N::any, quickHelp},
      {47, N::any, about},
      {48, N::any, saveLocal},
      {49, N::any, [](App& a) { directoryImport(a, directoryKind::tagged); }},
      {50, N::any, [](App& a) { directoryImport(a, directoryKind::general); }},
      {51, N::any, [](App& a) { directoryImport(a, directoryKind::cabrillo); }},
      {52, N::any, [](App& a) { directoryImport(a, directoryKind::adif); }},
      {53, N::any, show<view::sources>},
      {54, N::any, removeSource},
      {55, N::any, resetLookup},
      {56, N::any, [](App& a) { openLocalDoc(a, "Skyrill_Data_Sources.html"); }},
      {57, N::any, [](App& a) { openLocalDoc(a, "Skyrill_Operating_Guide.pdf"); }},
      {58, N::any, changeScope},
      {59, N::any, allHistoricalData},
      {command::focusSearch, N::any, [](App& a) { a.port.focus(Control::search); }},
      {command::focusStation, N::any, [](App& a) { a.port.focus(Control::station); }},
  };
}

std::vector<Menu> menus(Edition e) {
  std::vector<Menu> bar = {
      {"&File", {{6, "Open snapshot..."}, {48, "Save local workspace"}, {9, "Save snapshot..."},
                 {31, "Remove exact duplicates..."}, {32, "Exit"}}},
      {"&Logbooks", {{7, "Import station log (ADIF)..."}, {8, "Import Cabrillo..."}, {33, "Watch ADIF..."},
                     {34, "Stop monitor"}, {35, "Resume monitor"}, {36, "Review propagation..."}}},
      {"&Directory", {{17, "Import band list..."}, {49, "Import EME-tagged CALL3..."},
                      {51, "Import Cabrillo as directory..."}, {52, "Import ADIF as directory..."},
                      {50, "Import general lookup..."}, {55, "Remove general lookup..."},
                      {53, "Manage imported directory files"}, {54, "Remove selected directory import..."},
                      {40, "Worldwide directory"}, {41, "Historical EME stations"}, {13, "Find New Initials"}}},
      {"&View", {{10, "Station QSO log"}, {42, "Band audit summary"}, {43, "Last import review"},
                 {44, "Clear filters"}, {45, "Selected details"}, {15, "Export CSV..."}}},
      {"&Operating Events", {{58, "Comparison scope / manage events..."}, {59, "All historical data"}}},
      {"&Help", {{57, "Operating guide (PDF)"}, {46, "Quick help"}, {56, "Data sources and downloads"},
                 {47, "About Skyrill"}}},
  };
  if (e == Edition::x1zd) bar[2].items.push_back({14, "SKIM TXT..."});
  return bar;
}

}  // namespace

void runCommand(App& app, const Command& c) {
  BusyScope busy(app);
  c.run(app);
}

const std::vector<Command>& commandTable(Edition e) {
  static const std::vector<Command> standard = commands(Edition::standard);
  static const std::vector<Command> x1zd = commands(Edition::x1zd);
  return e == Edition::x1zd ? x1zd : standard;
}

const Command* findCommand(Edition e, int id, unsigned code) {
  for (const Command& c : commandTable(e)) {
    if (c.id != id) continue;
    if (c.when == Notify::editChange && code != editChangeCode) return nullptr;
    if (c.when == Notify::selChange && code != selChangeCode) return nullptr;
    return &c;
  }
  return nullptr;
}

const std::vector<Menu>& menuBar(Edition e) {
  static const std::vector<Menu> standard = menus(Edition::standard);
  static const std::vector<Menu> x1zd = menus(Edition::x1zd);
  return e == Edition::x1zd ? x1zd : standard;
}

}  // namespace sky
