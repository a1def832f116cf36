#pragma once
// Every id of the desktop program, named once: the main window's controls, the commands of its
// buttons, menu items and shortcut keys, the scope dialog's controls, the window timer and the
// program's private window messages. The window tables, the theme, the shell, the e2e driver and the
// view-switch benchmark use these names; only the unit tests write the numbers, to pin them.
//
// The values are fixed: programs outside this one (the e2e driver, the benchmark, an operator's own
// automation) find controls and send commands by them. A control's id is also the command id of its
// button or of its input notification.
#include <array>

#include "platform/windows_values.h"

namespace sky {

// The main window's controls.
enum class Control : int {
  title = 1,              // edition and version, beside the icon
  stationLabel = 2,       // "Station callsign"
  station = 3,            // station callsign box (text)
  bandLabel = 4,          // "Band (MHz)"
  band = 5,               // band selector: "All bands", then the bands
  openSnapshot = 6,       // "Open snapshot..."
  importAdif = 7,         // "Import ADIF..."
  importCabrillo = 8,     // "Import Cabrillo..."
  saveSnapshot = 9,       // "Save snapshot..."
  stationLog = 10,        // "Station QSO log"
  results = 11,           // the results list
  summary = 12,           // summary line under the results
  findNewInitials = 13,   // "Find New Initials"
  helpOrSkim = 14,        // "Help", in the x1zd edition "SKIM"
  exportView = 15,        // "Export view CSV"
  statusLine = 16,        // workspace status line (saves, ADIF monitor)
  importBandList = 17,    // "Import band list..."
  viewLabel = 18,         // "View / dataset"
  view = 19,              // view selector
  searchLabel = 20,       // "Call / grid"
  search = 21,            // "Call / grid" box (text)
  logStatusLabel = 22,    // "Log status"
  logStatus = 23,         // log status selector
  refresh = 24,           // "Refresh view"
  details = 25,           // "Selected details"
  reviewPropagation = 26, // "Review propagation"
  headerIcon = 27,        // the program icon in the header
  scopeButton = 28,       // scope button, its caption the scope in force
};

// The scope dialog's fields.
enum class ScopeField : int {
  mode = 101,
  name = 102,
  input = 103,
  event = 104,
  band = 107,
  classification = 108,
};

// An id as Windows takes it.
constexpr int idOf(Control c) { return static_cast<int>(c); }
constexpr int idOf(ScopeField f) { return static_cast<int>(f); }

// Commands: the WM_COMMAND ids of buttons, menu items and shortcut keys. A button's command is its
// control's id; a menu item that does what a button does carries the button's id.
namespace command {
inline constexpr int openSnapshot = idOf(Control::openSnapshot);
inline constexpr int importAdif = idOf(Control::importAdif);
inline constexpr int importCabrillo = idOf(Control::importCabrillo);
inline constexpr int saveSnapshot = idOf(Control::saveSnapshot);
inline constexpr int stationLog = idOf(Control::stationLog);
inline constexpr int findNewInitials = idOf(Control::findNewInitials);
inline constexpr int helpOrSkim = idOf(Control::helpOrSkim);
inline constexpr int exportView = idOf(Control::exportView);
inline constexpr int importBandList = idOf(Control::importBandList);
inline constexpr int refresh = idOf(Control::refresh);
inline constexpr int details = idOf(Control::details);
inline constexpr int reviewPropagation = idOf(Control::reviewPropagation);
inline constexpr int scope = idOf(Control::scopeButton);
// Menu items of their own.
inline constexpr int removeDuplicates = 31;
inline constexpr int exitProgram = 32;
inline constexpr int watchAdif = 33;
inline constexpr int stopMonitor = 34;
inline constexpr int resumeMonitor = 35;
inline constexpr int reviewPropagationMenu = 36;
inline constexpr int worldwideDirectory = 40;
inline constexpr int historicalStations = 41;
inline constexpr int bandAudit = 42;
inline constexpr int lastImport = 43;
inline constexpr int clearFilters = 44;
inline constexpr int detailsMenu = 45;
inline constexpr int quickHelp = 46;
inline constexpr int about = 47;
inline constexpr int saveLocal = 48;
inline constexpr int importTagged = 49;
inline constexpr int importLookup = 50;
inline constexpr int importCabrilloDirectory = 51;
inline constexpr int importAdifDirectory = 52;
inline constexpr int manageSources = 53;
inline constexpr int removeSource = 54;
inline constexpr int removeLookup = 55;
inline constexpr int dataSources = 56;
inline constexpr int guide = 57;
inline constexpr int scopeMenu = 58;
inline constexpr int allHistoricalData = 59;
// Reached by the keyboard only.
inline constexpr int focusSearch = 60;   // Ctrl+F: the "Call / grid" box
inline constexpr int focusStation = 61;  // Ctrl+L: the station box
}  // namespace command

// The scope dialog's buttons besides its fields.
namespace scopeCommand {
inline constexpr int primary = win::idOk;      // Enter
inline constexpr int cancel = win::idCancel;  // Escape
inline constexpr int saveEvent = 105;
inline constexpr int archive = 106;
}  // namespace scopeCommand

// The main window's timers.
namespace timer {
inline constexpr unsigned monitor = 1;  // the ADIF monitor's five-second tick
}  // namespace timer

// The program's private window messages, from WM_APP on.
namespace appMessage {
inline constexpr unsigned first = win::wmApp;
inline constexpr unsigned startupLoad = first + 1;  // posted once the window shows: load the profile
}  // namespace appMessage

namespace ids {

template <std::size_t n>
constexpr bool distinct(const std::array<int, n>& values) {
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (values[i] == values[j]) return false;
    }
  }
  return true;
}

// Every control, for the checks below and the tests.
inline constexpr std::array<Control, 28> allControls = {
    Control::title,           Control::stationLabel,   Control::station,           Control::bandLabel,
    Control::band,            Control::openSnapshot,   Control::importAdif,        Control::importCabrillo,
    Control::saveSnapshot,    Control::stationLog,     Control::results,           Control::summary,
    Control::findNewInitials, Control::helpOrSkim,     Control::exportView,        Control::statusLine,
    Control::importBandList,  Control::viewLabel,      Control::view,              Control::searchLabel,
    Control::search,          Control::logStatusLabel, Control::logStatus,         Control::refresh,
    Control::details,         Control::reviewPropagation, Control::headerIcon,     Control::scopeButton};

// The main window's controls and the commands of their own answer WM_COMMAND in one window: no two
// may share an id, or a menu item would be taken for a control.
inline constexpr std::array<int, 28> ownCommands = {
    command::removeDuplicates, command::exitProgram, command::watchAdif, command::stopMonitor,
    command::resumeMonitor, command::reviewPropagationMenu, command::worldwideDirectory, command::historicalStations,
    command::bandAudit, command::lastImport, command::clearFilters, command::detailsMenu, command::quickHelp,
    command::about, command::saveLocal, command::importTagged, command::importLookup,
    command::importCabrilloDirectory, command::importAdifDirectory, command::manageSources, command::removeSource,
    command::removeLookup, command::dataSources, command::guide, command::scopeMenu, command::allHistoricalData,
    command::focusSearch, command::focusStation};

constexpr std::array<int, allControls.size() + ownCommands.size()> mainWindowIds() {
  std::array<int, allControls.size() + ownCommands.size()> all{};
  std::size_t n = 0;
  for (Control c : allControls) all[n++] = idOf(c);
  for (int c : ownCommands) all[n++] = c;
  return all;
}
static_assert(distinct(mainWindowIds()));

// The scope dialog's controls answer WM_COMMAND in one window: fields and buttons apart.
static_assert(distinct(std::array<int, 10>{idOf(ScopeField::mode), idOf(ScopeField::name), idOf(ScopeField::input),
                                           idOf(ScopeField::event), idOf(ScopeField::band),
                                           idOf(ScopeField::classification), scopeCommand::primary,
                                           scopeCommand::cancel, scopeCommand::saveEvent, scopeCommand::archive}));

}  // namespace ids

}  // namespace sky
