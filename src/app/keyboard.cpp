#include "app/keyboard.h"

#include "app/main_window.h"
#include "app/shell_port.h"

namespace sky {

const std::vector<Shortcut>& shortcuts() {
  static const std::vector<Shortcut> table = {
      {'O', true, command::openSnapshot, "Ctrl+O"},
      {'S', true, command::saveSnapshot, "Ctrl+S"},
      {'I', true, command::importAdif, "Ctrl+I"},
      {vkey::f5, false, command::refresh, "F5"},
      {'E', true, command::exportView, "Ctrl+E"},
      {'F', true, command::focusSearch, "Ctrl+F"},   // to "Call / grid"
      {'L', true, command::focusStation, "Ctrl+L"},  // to the station box
      {vkey::f1, false, command::guide, "F1"},       // the operating guide (PDF)
  };
  return table;
}

bool shortcutAllowed(bool hasButton, bool buttonEnabled) { return !hasButton || buttonEnabled; }

EnterKey enterKey(int focusedControlId) {
  if (focusedControlId == idOf(Control::station) || focusedControlId == idOf(Control::search))
    return EnterKey::refresh;
  // The control table is the same in both editions apart from texts and the station box's style.
  for (const ControlSpec& c : mainControls(Edition::standard)) {
    if (idOf(c.id) == focusedControlId) return c.className == "BUTTON" ? EnterKey::press : EnterKey::pass;
  }
  return EnterKey::pass;
}

}  // namespace sky
