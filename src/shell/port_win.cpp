/*
 * Implements the application's ShellPort over one ShellWindow. Each override maps a portable
 * Control to its numeric id with idOf, then forwards to the shell window, the call layer, or the
 * dialog and results modules. The port holds only a reference to the shell window, so it must not
 * outlive that window.
 */
#include "shell/port_win.h"

#include "app/main_window.h"
#include "shell/call_win.h"
#include "shell/dialogs_win.h"
#include "shell/results_win.h"
#include "shell/shell_window_win.h"
#include "shell/startup_win.h"
#include "shell/syscalls_win.h"

namespace sky::shell {

namespace {
// The time between WM_TIMER messages of the monitor timer: five seconds.
constexpr UINT monitorPeriodMs = 5000;
}  // namespace

// The application counts the box as a modal dialog (App::mb).
int Win32Port::mb(const std::string& text, unsigned flags) { return shell_.messageBox(text, flags); }

void Win32Port::set(Control id, const std::string& text) { shell_.set(idOf(id), text); }

std::string Win32Port::textOf(Control id) { return shell_.textOf(idOf(id)); }

namespace {
// These three controls are the drop-down lists.
bool isSelector(Control id) { return id == Control::band || id == Control::view || id == Control::logStatus; }
}  // namespace

// Only the drop-down lists have a selection (other controls would answer the message with 0).
int Win32Port::selection(Control id) { return isSelector(id) ? shell_.comboSelection(idOf(id)) : -1; }

void Win32Port::select(Control id, int index) {
  if (isSelector(id)) shell_.comboSelect(idOf(id), index);
}

// No rows, no sort mark and a disabled export together leave an empty view with nothing to export.
void Win32Port::clearView() {
  shell_.listSetItemCount(0);
  shell_.listMarkSortColumn(-1, false);
  shell_.enable(idOf(Control::exportView), false);
}

// The view name is ignored; only the table's columns and row count reach the list.
void Win32Port::showTable(const std::string&, const tableData& table) { loadTable(shell_, table); }

int Win32Port::selectedRow() { return shell_.listSelectedRow(); }

void Win32Port::tableReordered(int sortColumn, bool descending) {
  // The selection is cleared because the same row number may now show another record; the repaint
  // makes the owner-data list ask for every visible cell again.
  shell_.listClearSelection();
  shell_.listMarkSortColumn(sortColumn, descending);
  shell_.listRepaint();
}

void Win32Port::busy(bool on) { shell_.showBusy(on); }

void Win32Port::focus(Control id) { shell_.focusTextBox(idOf(id)); }

Result<std::string> Win32Port::pick(PickMode mode, const std::string& kind) { return pickFile(shell_.window, mode, kind); }

Error Win32Port::selectScope(ScopeDialog& dialog) { return runScopeDialog(shell_, dialog); }

bool Win32Port::openDocument(const std::string& path) { return shellOpen(shell_.window, path); }

void Win32Port::startMonitorTimer() {
  // SetTimer with an id already set on this window replaces that timer, so a second start does not
  // add another.
  user32().SetTimer(shell_.window, timer::monitor, monitorPeriodMs, nullptr);
}

void Win32Port::startupStep(const std::string& stage) { shell::startupStep(shell_, stage); }

}  // namespace sky::shell
