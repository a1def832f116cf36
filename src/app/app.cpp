/*
 * Carries out the application's operator-facing steps: busy state and progress text, message boxes
 * and dialogs, reading the selectors, and showing a table with its summary line. BusyScope nests
 * through busyDepth, so only the outermost scope sets and clears the busy pointer. working
 * captures the status line to restore later, and WaitPaused lifts the busy state around each wait
 * for the operator and puts it back afterwards.
 */
#include "app/app.h"

#include <algorithm>
#include <utility>

#include "app/main_window.h"
#include "app/pick.h"
#include "app/refresh.h"
#include "app/scope_dialog.h"
#include "app/view_names.h"
#include "analysis/status.h"
#include "base/text.h"
#include "workspace/fields.h"

namespace sky {

namespace {
constexpr const char* failSummary = "Operation failed. See error dialog; no source file was changed.";
constexpr const char* selectionError = "Enter transmitting station callsign and select a band";
}  // namespace

App::App(ShellPort& p, Edition e, AppEnvironment environment)
    : port(p), edition(e), env(std::move(environment)), current(emptyWorkspace()) {}

namespace {

// The progress text, when the status line still shows it, gives way to the text from before the work.
void endWorkingText(App& app) {
  if (!app.workingText.empty() && app.port.textOf(Control::statusLine) == app.workingText) {
    app.port.set(Control::statusLine, app.statusBeforeWork);
  }
  // Cleared in every case, so the next progress text captures a fresh statusBeforeWork.
  app.workingText.clear();
}

// While a box or dialog waits for the operator, the pointer is the ordinary one, and the reading or
// writing that a progress text announced is over.
class WaitPaused {
 public:
  explicit WaitPaused(App& app) : app_(app) {
    // Outside any BusyScope there is nothing to pause, so the status line and pointer are left
    // alone.
    if (app_.busyDepth == 0) return;
    endWorkingText(app_);
    app_.port.busy(false);
  }
  WaitPaused(const WaitPaused&) = delete;
  WaitPaused& operator=(const WaitPaused&) = delete;
  ~WaitPaused() {
    // The pointer turns busy again only if a BusyScope is still open when the wait ends.
    if (app_.busyDepth > 0) app_.port.busy(true);
  }

 private:
  App& app_;
};

std::string fileName(std::string_view path) {
  // Both slash styles count, so "C:\logs\a.adi" and "logs/a.adi" both give "a.adi"; a path without
  // a slash comes back whole.
  size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string openingText(std::string_view path) { return "Opening " + fileName(path) + "..."; }
std::string savingText(std::string_view path) { return "Saving " + fileName(path) + "..."; }

BusyScope::BusyScope(App& app) : app_(app) {
  // Nested scopes only count; the outermost one clears the old progress text and sets the pointer.
  if (app_.busyDepth++ > 0) return;
  app_.workingText.clear();
  app_.port.busy(true);
}

BusyScope::~BusyScope() {
  // Only the last scope to end withdraws the progress text and resets the pointer.
  if (--app_.busyDepth > 0) return;
  endWorkingText(app_);
  app_.port.busy(false);
}

void App::working(const std::string& text) {
  if (busyDepth == 0) return;
  // The earlier status is kept only for the first progress text, so a later one still restores the
  // text from before all the work.
  if (workingText.empty()) statusBeforeWork = port.textOf(Control::statusLine);
  workingText = text;
  setStatusLine(text);
  port.busy(true);  // paints the text now
}

int App::mb(const std::string& text, unsigned flags) {
  ModalScope modal(*this);
  // Declared after ModalScope, so it is destroyed first: the busy pointer returns before the modal
  // state ends.
  WaitPaused paused(*this);
  return port.mb(text, flags);
}

Result<std::string> App::pick(PickMode mode, const std::string& kind) {
  WaitPaused paused(*this);
  return pickLocal(*this, mode, kind);
}

std::string App::chooseFile(PickMode mode, const std::string& kind) {
  auto path = pick(mode, kind);
  if (!path.ok()) {
    // The error is shown and an empty path stands for no file.
    fail(path.error);
    return "";
  }
  return std::move(path.value);
}

std::optional<scopeChoice> App::selectScope(bool skim) {
  ScopeDialog dialog(*this, skim);
  if (Error e = dialog.load()) {
    fail(e);
    return std::nullopt;
  }
  Error shown;
  {
    ModalScope modal(*this);
    WaitPaused paused(*this);
    shown = port.selectScope(dialog);
  }
  if (shown) {
    fail(shown);
    return std::nullopt;
  }
  return dialog.choice();
}

void App::fail(const Error& error) {
  // The summary changes before the box opens, so it already shows while the operator reads the
  // error.
  port.set(Control::summary, failSummary);
  mb(error.text(), box::error);
}

bool App::ask(const std::string& question) { return mb(question, box::question) == box::yes; }

void App::notice(const std::string& text) { mb(text, box::notice); }

std::string App::owner() {
  // This edition always audits its fixed station; the others read and normalise the station field.
  if (edition == Edition::x1zd) return std::string(fixedStation);
  return normalized(port.textOf(Control::station));
}

namespace {
std::string itemAt(const std::vector<std::string>& items, int i) {
  // Out-of-range indexes, including -1 for no selection, give an empty text.
  if (i < 0 || i >= static_cast<int>(items.size())) return "";
  return items[static_cast<size_t>(i)];
}
}  // namespace

std::string App::band() {
  int i = port.selection(Control::band);
  if (i == 0) return "";  // "All bands": no single band
  return itemAt(selectorItems(Control::band, edition), i);
}

std::string App::selected(Control id, const std::vector<std::string>& items) {
  return itemAt(items, port.selection(id));
}

std::string App::selectedView() { return selected(Control::view, selectorItems(Control::view, edition)); }

std::string App::selectedStatus() {
  return selected(Control::logStatus, selectorItems(Control::logStatus, edition));
}

bool App::validSelection() {
  if (validCall(owner()) && validBand(band())) return true;
  fail(selectionError);
  return false;
}

void App::clearView() {
  shown.currentTable = tableData{};
  port.clearView();
}

bool scopedViewName(std::string_view v) {
  return v == view::qsoLog || v == view::bandAudit || v == view::newInitials || v == view::dxTargets ||
         v == view::skim || v == view::historical;
}

std::string tableSummary(const std::string& name, const std::string& scopePart, size_t rows,
                         size_t qsos, size_t evidenceRows) {
  return name + scopePart + " | " + std::to_string(rows) + " rows | " + std::to_string(qsos) +
         " lifetime workspace QSOs | " + std::to_string(evidenceRows) + " station evidence rows";
}

void App::showTable(const std::string& name, tableData table) {
  shown.shownView = name;
  shown.shownScope = currentScope;
  shown.shownStation = owner();
  shown.scopedView = scopedViewName(name);
  // The historical view is shown without a scope and across all profiles, whatever is selected.
  if (name == view::historical) {
    shown.shownScope = comparisonScope{};
    shown.shownStation = "All profiles";
  }
  shown.currentTable = std::move(table);
  // A new table starts unsorted.
  shown.sortColumn = -1;
  shown.sortDescending = false;
  port.showTable(name, shown.currentTable);
  std::string scopePart;
  if (shown.scopedView) scopePart = " | " + label(shown.shownScope) + " (UTC)";
  setSummary(tableSummary(name, scopePart, shown.currentTable.Rows.size(), current.QSOs.size(),
                          current.Evidence.size()));
}

void App::changeView(std::string_view v) {
  // The status filter goes back to its first item whenever the view changes.
  port.select(Control::logStatus, 0);
  std::vector<std::string> views = selectorItems(Control::view, edition);
  auto it = std::find(views.begin(), views.end(), v);
  // A name missing from this edition's views leaves the selector as it is, yet the dataset is
  // still refreshed.
  if (it != views.end()) port.select(Control::view, static_cast<int>(it - views.begin()));
  refreshDataset(*this);
}

void App::updateScopeLabel() {
  port.set(Control::scopeButton, "Scope: " + label(currentScope) + " (UTC)");
}

}  // namespace sky
