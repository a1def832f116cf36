#pragma once
// The main window's keyboard beyond Tab: the shortcut keys of the commands an operator repeats, and
// what Enter does where the focus is. The window translates the keys; the choices are made here.
#include <string_view>
#include <vector>

#include "app/ids.h"
#include "platform/windows_values.h"

namespace sky {

// Windows virtual-key codes of the keys below.
namespace vkey {
inline constexpr unsigned f1 = win::vkF1;
inline constexpr unsigned f5 = win::vkF5;
}  // namespace vkey

struct Shortcut {
  unsigned key;           // virtual-key code (letters are their upper-case character)
  bool ctrl;              // with the Ctrl key held
  int command;            // the WM_COMMAND id it sends
  std::string_view keys;  // as the operating guide writes it: "Ctrl+O"
};

// The accelerator table, in the order the guide lists it.
const std::vector<Shortcut>& shortcuts();

// A shortcut's command runs only while the button of the same id, when there is one, is enabled:
// a greyed-out button's command stays unavailable through its key.
bool shortcutAllowed(bool hasButton, bool buttonEnabled);

// What Enter does with the keyboard focus on a control of the main window.
enum class EnterKey {
  pass,     // the control's own handling (drop-down lists, the results list, labels)
  refresh,  // the station box and "Call / grid": the same command as "Refresh view"
  press,    // a push button: pressed, as Space presses it
};
// Every BUTTON of the main window is a push button.
EnterKey enterKey(int focusedControlId);

}  // namespace sky
