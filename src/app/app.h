#pragma once
// The application object: the one place that holds what the desktop program keeps between commands
// (the current workspace and its unsaved-changes flag, the last import, the SKIM comparison, the
// scope in force, the ADIF monitor, the shown table), the port to the window, and what the program
// takes from its surroundings (clock, environment, local-path rule), so that tests can replace them.
//
// The shell helpers that every command uses (`fail`, `owner`, `band`, `selected`, `validSelection`,
// `clearView`, `showTable`, `changeView`) are written here once, over the port's primitives.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/edition.h"
#include "app/shell_port.h"
#include "base/error.h"
#include "base/memory.h"
#include "base/table_data.h"
#include "platform/file.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {

// The current time in UTC, to the nanosecond.
using utcTime = std::chrono::sys_time<std::chrono::nanoseconds>;

// What the program takes from its surroundings.
struct AppEnvironment {
  std::function<utcTime()> now;
  std::string localAppData;   // the environment variable LOCALAPPDATA; empty when unset
  std::string programFolder;  // folder of the running program file
  // The local-path rule: a path on a local or removable drive (see platform/local.h).
  std::function<bool(const std::string&)> local;
  // Symbolic links and junctions resolved (see platform/file.h).
  std::function<Result<std::string>(const std::string&)> resolveLinks = platform::resolveLinks;
};

// The SKIM comparison confirmed last; an empty Text means there is none.
struct skimChoice {
  std::string Text;
  std::string Band;
  bool NeededOnly = true;
};

// What the results list shows, and how it was asked for.
struct shownTableState {
  tableData currentTable;
  std::string shownView;
  std::string shownStation;
  comparisonScope shownScope;
  bool scopedView = false;
  int sortColumn = -1;
  bool sortDescending = false;
};

class App {
 public:
  App(ShellPort& port, Edition edition, AppEnvironment environment);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  ShellPort& port;
  const Edition edition;
  AppEnvironment env;

  workspace current;
  bool unsaved = false;  // the workspace holds changes no save has written
  std::string loadedPath;
  tableData lastImport;
  skimChoice lastSkim;
  comparisonScope currentScope;

  // ADIF monitor.
  bool watchOn = false;
  std::string watchPath;
  std::string watchOwner;
  int64_t watchTime = 0;   // modification time (ns) at the end of the last complete pass
  int64_t watchSize = -1;  // size at the end of the last complete pass

  shownTableState shown;

  // Start-up state shared with the shell, which changes it only through the functions below.
  bool safeStart = false;
  bool buildingControls = false;  // the main window's controls are being created
  bool startupComplete = false;
  // Safe start asked for on the command line (before the start-up load).
  void startInSafeMode() { safeStart = true; }
  // The main window's controls are being created (on) or are all there (off).
  void buildingWindow(bool on) { buildingControls = on; }
  // The start-up load has ended, whichever way.
  bool started() const { return startupComplete; }

  // Modal dialogs (message boxes, file dialogs, the scope dialog) open at the moment: their nested
  // message loops must not run the ADIF monitor. Raised by ModalScope.
  int modalDepth = 0;

  // Long work in progress (BusyScope): how deep, the status line to restore when it ends, and the
  // progress text put there meanwhile (`working`).
  int busyDepth = 0;
  std::string statusBeforeWork;
  std::string workingText;

  // --- shell helpers ---

  // The port's modal dialogs, each counted in `modalDepth` for as long as it is open. Commands use
  // these, never the port's own. `pick` applies the local-path rule to the chosen path (app/pick.h);
  // `selectScope` runs the scope dialog (app/scope_dialog.h): nothing when it was cancelled or could
  // not open (reported).
  int mb(const std::string& text, unsigned flags);
  Result<std::string> pick(PickMode mode, const std::string& kind);
  // The file the operator chose (`pick`); empty when the dialog was cancelled or the choice failed,
  // which has then been reported.
  std::string chooseFile(PickMode mode, const std::string& kind);
  std::optional<scopeChoice> selectScope(bool skim);

  // Reports an error: the summary line says so, an error box shows the text.
  void fail(const Error& error);
  void fail(const std::string& text) { fail(Error::of(text)); }
  // A Yes/No question with No as the default; true only for Yes.
  bool ask(const std::string& question);
  void notice(const std::string& text);
  void setSummary(const std::string& text) { port.set(Control::summary, text); }
  void setStatusLine(const std::string& text) { port.set(Control::statusLine, text); }
  // Inside long work: says on the status line what is being done ("Opening x.json..."), shown at
  // once; the command's own status text replaces it, else the earlier text comes back at the end of
  // the work or when the command next asks the operator something.
  void working(const std::string& text);

  // The transmitting station: fixed in the x1zd edition, else the station box normalised.
  std::string owner();
  // The selected band, empty for "All bands" or no selection.
  std::string band();
  // The item selected in a selector over `items`, empty when none.
  std::string selected(Control id, const std::vector<std::string>& items);
  std::string selectedView();
  std::string selectedStatus();
  // A valid station and a single band; otherwise reports it and returns false.
  bool validSelection();

  // Results list: forget the table, or show one with the standard summary line.
  void clearView();
  void showTable(const std::string& name, tableData table);
  // Status "All", the view selected when it is one of the views, then a refresh.
  void changeView(std::string_view view);
  // The scope button's caption from `currentScope`.
  void updateScopeLabel();

  utcTime now() const { return env.now(); }
};

// Runs a command's `work`. Running out of memory inside it stops the work where it is, what it built
// so far is dropped as it unwinds, and `fail` reports the one sentence (base/memory.h). Other
// exceptions pass on to the window procedure's guard.
template <class Work>
void guarded(App& app, Work&& work) {
  if (Error e = memoryGuard(std::forward<Work>(work))) app.fail(e);
}

// Counts one open modal dialog for as long as it lives.
class ModalScope {
 public:
  explicit ModalScope(App& app) : app_(app) { ++app_.modalDepth; }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
  ~ModalScope() { --app_.modalDepth; }

 private:
  App& app_;
};

// Long work: the wait cursor from construction to destruction, except while a box or dialog of the
// command waits for the operator. Nested scopes count once. When the status line still shows the
// `working` text at the end, or when a box or dialog opens, its earlier text is put back.
class BusyScope {
 public:
  explicit BusyScope(App& app);
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  ~BusyScope();

 private:
  App& app_;
};

// "Opening <file name>..." and "Saving <file name>...", the file named by the last part of `path`.
std::string openingText(std::string_view path);
std::string savingText(std::string_view path);

// The summary line written under a shown table.
std::string tableSummary(const std::string& name, const std::string& scopePart, size_t rows,
                         size_t qsos, size_t evidenceRows);

// True for the views that honour the comparison scope.
bool scopedViewName(std::string_view name);

}  // namespace sky
