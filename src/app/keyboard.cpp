#include "app/keyboard.h"

#include "app/main_window.h"
#include "app/shell_port.h"

namespace sky {

const std::vector<Shortcut>& shortcuts() {
  static const std::vector<Shortcut> table = {
      {'O', true, 6, "Ctrl+O"},                          // Open snapshot...
      {'S', true, 9, "Ctrl+S"},                          // Save snapshot...
      {'I', true, 7, "Ctrl+I"},                          // Import ADIF...
      {vkey::f5, false, command::refresh, "F5"},         // Refresh view
      {'E', true, 15, "Ctrl+E"},                         // Export view CSV
      {'F', true, command::focusSearch, "Ctrl+F"},       // to "Call / grid"
      {'L', true, command::focusStation, "Ctrl+L"},      // to the station box
      {vkey::f1, false, 57, "F1"},                       // Operating guide (PDF)
  };
  return table;
}

bool shortcutAllowed(bool hasButton, bool buttonEnabled) { return !hasButton || buttonEnabled; }

EnterKey enterKey(int focusedControlId) {
  if (focusedControlId == static_cast<int>(Control::station) || focusedControlId == static_cast<int>(Control::search))
    return EnterKey::refresh;
  // The control table is the same in both editions apart from texts and the station box's style.
  for (const ControlSpec& c : mainControls(Edition::standard)) {
    if (c.id == focusedControlId) return c.className == "BUTTON" ? EnterKey::press : EnterKey::pass;
  }
  return EnterKey::pass;
}

}  // namespace sky
