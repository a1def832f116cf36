#pragma once
// What every button and menu item of the main window does: the command table (control id ->
// operation) and the menu bar, both as data for the window to follow.
#include <string_view>
#include <vector>

#include "app/app.h"
#include "platform/windows_values.h"

namespace sky {

// The notification a command reacts to. Buttons and menu items run on any code; the input
// controls only on the one that means "the operator changed it".
enum class Notify {
  any,
  editChange,  // EN_CHANGE of an edit box
  selChange,   // CBN_SELCHANGE of a drop-down list
};
inline constexpr unsigned editChangeCode = win::enChange;
inline constexpr unsigned selChangeCode = win::cbnSelChange;

struct Command {
  int id;
  Notify when;
  void (*run)(App&);         // the operation; null only for a command the window carries out itself
  bool closesWindow = false;  // "Exit": the window's close request, with its question
};

// Runs a command's operation as long work (BusyScope): the wait cursor until it returns.
void runCommand(App& app, const Command& c);

// The commands of an edition, ids unique.
const std::vector<Command>& commandTable(Edition e);
// The command for a WM_COMMAND with this id and notification code, or null (ignored).
const Command* findCommand(Edition e, int id, unsigned code);

struct MenuItem {
  int id;
  std::string_view text;
};
struct Menu {
  std::string_view title;
  std::vector<MenuItem> items;
};

// The six menus of the bar, in order.
const std::vector<Menu>& menuBar(Edition e);

}  // namespace sky
