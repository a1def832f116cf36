#pragma once
// The desktop program's commands, run from the command line: a shell port whose controls are set from
// the command-line options, whose questions get the answers the options gave in advance, and which
// keeps every message box for the program to print. The table a command shows stays in the
// application object (App::shown), exactly as the CSV export reads it.
#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/profile.h"
#include "app/shell_port.h"
#include "base/utc.h"
#include "query/options.h"

namespace sky::query {

class ConsolePort : public ShellPort {
 public:
  struct Box {
    std::string text;
    unsigned flags = 0;
  };

  // What the command line chose.
  std::map<Control, std::string> texts;
  std::map<Control, int> selections;     // absent: nothing selected
  std::deque<Result<std::string>> picks;  // paths "chosen" in file dialogs, in order
  bool yes = false;                       // the answer to every question
  std::optional<scopeChoice> scope;       // what is typed into the scope dialog (nothing: cancel)

  // What the commands did.
  std::vector<Box> boxes;
  bool tableShown = false;

  // The first error box, if any.
  const Box* firstError() const;

  int mb(const std::string& text, unsigned flags) override;
  void set(Control id, const std::string& text) override { texts[id] = text; }
  std::string textOf(Control id) override;
  int selection(Control id) override;
  void select(Control id, int index) override;
  void clearView() override { tableShown = false; }
  void showTable(const std::string&, const tableData&) override { tableShown = true; }
  int selectedRow() override { return -1; }
  void tableReordered(int, bool) override {}
  void busy(bool) override {}
  void focus(Control) override {}
  Result<std::string> pick(PickMode mode, const std::string& kind) override;
  // The scope dialog filled with `scope` and its primary button pressed; nothing: cancelled.
  Error selectScope(ScopeDialog& dialog) override;
  bool openDocument(const std::string&) override { return false; }
  void startMonitorTimer() override {}
  void startupStep(const std::string&) override {}
};

// What the application takes from its surroundings, for a command-line run at `now`: no local
// profile, no program folder; the paths on the command line are the operator's own choice.
AppEnvironment consoleEnvironment(instant now);

}  // namespace sky::query

namespace sky::query {

// One command-line run of the application: its port and the application object over it.
struct Session {
  Session(Edition edition, instant now) : app(port, edition, consoleEnvironment(now)) {}
  ConsolePort port;
  App app;

  // Opens a snapshot as "Open snapshot..." does (the station field is filled from its "Profile").
  // False, with the error box kept, when it could not be opened.
  bool open(const std::string& path);
  // Opens the snapshot named by the only positional argument, or keeps the new empty workspace that
  // the program starts with when --new is given (usage errors are checked by the caller).
  bool openOrNew(const Options& o);
  // Writes the workspace as a new snapshot as "Save snapshot..." does; the notice it shows is kept.
  bool save(const std::string& path);
  // The first error the commands reported (in an error box), if any.
  Error error() const;
  // Selects `index` in a selector (-1: nothing) and types a text into a field.
  void choose(Control id, int index) { port.select(id, index); }
  void type(Control id, const std::string& text) { port.set(id, text); }
};

}  // namespace sky::query
