#pragma once
// The shell port: everything the commands need from the desktop window, as a small interface.
// The Win32 shell implements it with real controls and dialogs; tests implement it with a scripted
// fake. Commands never see a window handle, so they run and are tested natively.
#include <optional>
#include <string>

#include "app/ids.h"
#include "base/error.h"
#include "base/table_data.h"
#include "platform/windows_values.h"
#include "scope/scope.h"

namespace sky {

class ScopeDialog;

// Message box flags and the button ids a box returns.
namespace box {
inline constexpr unsigned error = win::mbIconError;
inline constexpr unsigned warning = win::mbIconWarning;
inline constexpr unsigned notice = win::mbIconInformation;
inline constexpr unsigned question = win::mbYesNo | win::mbIconQuestion | win::mbDefButton2;
inline constexpr unsigned review = win::mbYesNoCancel | win::mbIconQuestion | win::mbDefButton2;
inline constexpr int ok = win::idOk;
inline constexpr int cancel = win::idCancel;
inline constexpr int yes = win::idYes;
inline constexpr int no = win::idNo;
}  // namespace box

enum class PickMode { open, save };

// What the scope dialog ended with: the scope, and in its SKIM variant the band and classification.
struct scopeChoice {
  comparisonScope scope;
  std::string skimBand;
  bool skimNeededOnly = true;
};

class ShellPort {
 public:
  virtual ~ShellPort() = default;

  // A message box titled "Skyrill"; returns the id of the button pressed.
  virtual int mb(const std::string& text, unsigned flags) = 0;

  // Text of a control; setting a control that does not exist does nothing, reading one gives "".
  virtual void set(Control id, const std::string& text) = 0;
  virtual std::string textOf(Control id) = 0;

  // Selectors: the selected index, -1 when none; select(-1) clears the selection.
  virtual int selection(Control id) = 0;
  virtual void select(Control id, int index) = 0;

  // Results list: forget the shown rows (item count 0, CSV export disabled), or load a table
  // (columns, rows, export enabled). The summary line is written by the caller.
  virtual void clearView() = 0;
  virtual void showTable(const std::string& view, const tableData& table) = 0;
  // Index of the first selected row of the results list, -1 when none.
  virtual int selectedRow() = 0;
  // The shown rows were reordered in place by `sortColumn` (descending or not): clear the selection,
  // mark the sorted column's header with the direction and repaint (same row count).
  virtual void tableReordered(int sortColumn, bool descending) = 0;

  // The open or save dialog: the path as the operator chose it (the local-path rule is applied by
  // the caller, see app/pick.h). An empty path without error: cancelled. Kinds: "adi", "log", "txt",
  // "json", anything else CSV.
  virtual Result<std::string> pick(PickMode mode, const std::string& kind) = 0;

  // Shows the modal scope dialog: fills it with dialog.fill, passes every command to dialog.command
  // until that asks to close, and returns. The dialog decides and changes everything; an error only
  // when the window could not be opened ("Cannot open scope options").
  virtual Error selectScope(ScopeDialog& dialog) = 0;

  // Opens a document with its associated application; false when the system could not.
  virtual bool openDocument(const std::string& path) = 0;

  // The ADIF monitor's window timer (5 seconds).
  virtual void startMonitorTimer() = 0;

  // Long work under way (on) or over (off): the wait cursor. Called with on again while the work
  // runs, it paints what is pending on the window (a progress text just set) at once, since no
  // message is handled until the work ends.
  virtual void busy(bool on) = 0;

  // Gives a text box the keyboard focus with its whole text selected, ready to be typed over.
  virtual void focus(Control id) = 0;

  // Records a start-up stage in the diagnostics log.
  virtual void startupStep(const std::string& stage) = 0;
};

}  // namespace sky
