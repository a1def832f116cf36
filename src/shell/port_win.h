#pragma once
// The shell port over the real main window: controls, message boxes, the results list, the file and
// scope dialogs, the monitor timer and the diagnostics log.
#include "app/shell_port.h"

namespace sky::shell {

class ShellWindow;

class Win32Port : public ShellPort {
 public:
  explicit Win32Port(ShellWindow& shell) : shell_(shell) {}

  int mb(const std::string& text, unsigned flags) override;
  void set(Control id, const std::string& text) override;
  std::string textOf(Control id) override;
  int selection(Control id) override;
  void select(Control id, int index) override;
  void clearView() override;
  void showTable(const std::string& view, const tableData& table) override;
  int selectedRow() override;
  void tableReordered(int sortColumn, bool descending) override;
  void busy(bool on) override;
  void focus(Control id) override;
  Result<std::string> pick(PickMode mode, const std::string& kind) override;
  Error selectScope(ScopeDialog& dialog) override;
  bool openDocument(const std::string& path) override;
  void startMonitorTimer() override;
  void startupStep(const std::string& stage) override;

 private:
  ShellWindow& shell_;
};

}  // namespace sky::shell
