/*
 * Lays out and runs the comparison scope dialog through a ScopeView, which ScopeFields implements
 * in memory. scopeControls gives the control list, whose layout grows by one row for SKIM's band
 * and classification selectors; fill puts the current scope, saved events and bands into the
 * fields. command dispatches button and selection notifications and returns true only for Cancel
 * and an accepted primary choice, which primary validates and keeps in choice_. Saving or
 * archiving an event writes to the workspace, marks it unsaved, then reloads and repopulates the
 * event list.
 */
#include "app/scope_dialog.h"

#include <algorithm>
#include <utility>

#include "platform/windows_values.h"
#include "workspace/fields.h"

namespace sky {

namespace {

constexpr const char* operatingEventMode = "Operating event";
// Index in the mode list that is selected whenever a saved event's values are put into the fields.
constexpr int operatingEventItem = 4;
// The first item of the event list, so item k stands for events_[k - 1].
constexpr const char* noEventItem = "Select saved event...";
// Prefix shown in the list only; the stored event name stays without it.
constexpr const char* archivedMark = "[Archived] ";
// Order matters: index 0 means needed only, as primary reads it.
constexpr const char* neededOnly = "Needed only";
constexpr const char* allClassifications = "All classifications";

// Drop lists accept no typed text, so only listed items can be chosen.
constexpr unsigned dropList = win::cbsDropDownList | win::wsVScroll | win::wsTabStop;
constexpr unsigned pushButton = win::wsTabStop;
constexpr unsigned defaultButton = win::wsTabStop | win::bsDefPushButton;
constexpr unsigned textBox = win::wsBorder | win::wsTabStop | win::esAutoHScroll;
// ES_WANTRETURN lets Enter add a line in the dates box instead of pressing the default button.
constexpr unsigned linesBox =
    win::wsBorder | win::wsVScroll | win::wsTabStop | win::esWantReturn | win::esAutoVScroll | win::esMultiline;

std::vector<std::string> modeItems() { return {scopeModes.begin(), scopeModes.end()}; }

// Keeps the order of bands, so an index into this list is also an index into bands, which fill and
// primary rely on.
std::vector<std::string> bandItems() {
  std::vector<std::string> out;
  for (std::string_view b : bands) out.push_back(std::string(b) + " MHz");
  return out;
}

}  // namespace

// The SKIM layout is 62 units taller, the same amount its bottom buttons move down (412 instead of
// 350).
int scopeHeight(bool skim) { return skim ? 500 : 438; }

// Each entry gives id, window class, text, x, y, width, height and style; static labels use id 0,
// and combo box heights include the open drop list.
std::vector<scopeControl> scopeControls(bool skim) {
  std::vector<scopeControl> c = {
      {0, "STATIC", "Comparison scope (all dates and times are UTC)", 14, 10, 580, 23, 0},
      {idOf(ScopeField::mode), "COMBOBOX", "", 14, 34, 574, 240, dropList},
      {0, "STATIC", "Saved event (archived events remain available)", 14, 68, 580, 22, 0},
      {idOf(ScopeField::event), "COMBOBOX", "", 14, 91, 574, 230, dropList},
      {0, "STATIC", "Event name (required for named events only)", 14, 124, 580, 22, 0},
      {idOf(ScopeField::name), "EDIT", "", 14, 147, 574, 26, textBox},
      {0, "STATIC", "UTC dates: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SSZ", 14, 180, 580, 22, 0},
      {0, "STATIC", "Range: start / end. Named event: one date or range per line.", 14, 203, 580, 22, 0},
      {idOf(ScopeField::input), "EDIT", "", 14, 228, 574, 75, linesBox},
      {scopeCommand::saveEvent, "BUTTON", "Save named event", 14, 311, 280, 30, pushButton},
      {scopeCommand::archive, "BUTTON", "Archive / restore selected event", 308, 311, 280, 30, pushButton},
  };
  if (skim) {
    c.push_back({0, "STATIC", "Band (required)", 14, 349, 140, 22, 0});
    c.push_back({idOf(ScopeField::band), "COMBOBOX", "", 155, 346, 130, 220, dropList});
    c.push_back({idOf(ScopeField::classification), "COMBOBOX", "", 307, 346, 281, 180, dropList});
  }
  // The bottom buttons sit below the band row when it exists, otherwise directly below the event
  // buttons.
  int y = skim ? 412 : 350;
  c.push_back({scopeCommand::primary, "BUTTON", skim ? "Continue to TXT import" : "Apply scope", 14, y, 280, 32, defaultButton});
  c.push_back({scopeCommand::cancel, "BUTTON", "Cancel", 308, y, 280, 32, pushButton});
  return c;
}

// Multiline edit controls need CRLF line breaks: a lone LF gets a CR before it and existing CRLF
// pairs stay, so "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string crlfLines(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
    out.push_back(text[i]);
  }
  return out;
}

// On a read error events_ keeps its previous contents and the error goes back to the caller.
Error ScopeDialog::load() {
  auto list = events(app_.current);
  if (!list.ok()) return list.error;
  events_ = std::move(list.value);
  return {};
}

void ScopeDialog::reload() {
  // A read error after a save shows whatever the list holds.
  auto list = events(app_.current);
  events_ = std::move(list.value);
}

// Repopulating always selects the placeholder, so after a save or archive no event is selected.
void ScopeDialog::populate(ScopeView& view) {
  std::vector<std::string> items = {noEventItem};
  for (const savedEvent& e : events_) items.push_back(e.Archived ? archivedMark + e.Name : e.Name);
  view.fill(ScopeField::event, items);
  view.select(ScopeField::event, 0);
}

void ScopeDialog::fill(ScopeView& view) {
  std::vector<std::string> modes = modeItems();
  view.fill(ScopeField::mode, modes);
  // Starts at the first mode, replaced by the current scope's mode when the list contains it.
  view.select(ScopeField::mode, 0);
  auto mode = std::find(modes.begin(), modes.end(), app_.currentScope.Mode);
  if (mode != modes.end()) view.select(ScopeField::mode, static_cast<int>(mode - modes.begin()));
  populate(view);
  view.setText(ScopeField::name, app_.currentScope.Name);
  view.setText(ScopeField::input, crlfLines(app_.currentScope.Input));
  if (!skim_) return;
  view.fill(ScopeField::band, bandItems());
  // Selecting -1 first leaves no band chosen when the main window's band is not in the list.
  view.select(ScopeField::band, -1);
  std::string mainBand = app_.band();
  auto band = std::find(bands.begin(), bands.end(), mainBand);
  if (band != bands.end()) view.select(ScopeField::band, static_cast<int>(band - bands.begin()));
  view.fill(ScopeField::classification, {neededOnly, allClassifications});
  view.select(ScopeField::classification, 0);
}

// A mode index outside scopeModes is reported as an error instead of being passed to parseScope.
Result<comparisonScope> ScopeDialog::read(ScopeView& view) {
  int i = view.selection(ScopeField::mode);
  if (i < 0 || i >= static_cast<int>(scopeModes.size())) {
    Result<comparisonScope> r;
    r.error = Error::of("Select a comparison scope");
    return r;
  }
  return parseScope(scopeModes[static_cast<size_t>(i)], view.text(ScopeField::name),
                    view.text(ScopeField::input));
}

bool ScopeDialog::command(ScopeView& view, int id, int notification) {
  switch (id) {
    case scopeCommand::primary:
      return primary(view);
    case scopeCommand::cancel:
      return true;
    case idOf(ScopeField::event):
      // Only a selection change fills the fields; other notifications from the event list are
      // ignored.
      if (notification == scopeSelectionChanged) eventChosen(view);
      return false;
    case scopeCommand::saveEvent:
      saveNamedEvent(view);
      return false;
    case scopeCommand::archive:
      archiveOrRestore(view);
      return false;
    default:
      return false;
  }
}

bool ScopeDialog::primary(ScopeView& view) {
  auto scope = read(view);
  if (!scope.ok()) {
    view.message(scope.error.text(), box::warning);
    return false;
  }
  // The band is empty outside SKIM and the needed-only flag defaults to true.
  scopeChoice choice{std::move(scope.value), "", true};
  if (skim_) {
    int b = view.selection(ScopeField::band);
    if (b < 0 || b >= static_cast<int>(bands.size())) {
      view.message("Select an operating band.", box::warning);
      return false;
    }
    choice.skimBand = std::string(bands[static_cast<size_t>(b)]);
    // Index 1 and no selection (-1) both mean all classifications.
    choice.skimNeededOnly = view.selection(ScopeField::classification) == 0;
  }
  choice_ = std::move(choice);
  return true;
}

void ScopeDialog::eventChosen(ScopeView& view) {
  int k = view.selection(ScopeField::event);
  // The placeholder and out-of-range items are ignored, leaving the fields as typed.
  if (k < 1 || k > static_cast<int>(events_.size())) return;
  const savedEvent& e = events_[static_cast<size_t>(k - 1)];
  view.select(ScopeField::mode, operatingEventItem);
  view.setText(ScopeField::name, e.Name);
  view.setText(ScopeField::input, crlfLines(e.Input));
}

void ScopeDialog::saveNamedEvent(ScopeView& view) {
  // Parsed as an operating event whatever the mode selector shows, so the name and dates are
  // checked as a named event.
  auto scope = parseScope(operatingEventMode, view.text(ScopeField::name), view.text(ScopeField::input));
  if (!scope.ok()) {
    view.message(scope.error.text(), box::warning);
    return;
  }
  if (view.message("Save event " + scope.value.Name +
                       " in this workspace? An existing event of the same name will be replaced. QSOs "
                       "remain unchanged.",
                   box::question) != box::yes) {
    return;
  }
  // Saved with the archived flag false, the flag archiveOrRestore sets to the opposite of the
  // event's current state.
  if (Error e = saveEvent(app_.current, scope.value, false)) {
    view.message(e.text(), box::error);
    return;
  }
  app_.unsaved = true;
  reload();
  populate(view);
  // populate did not touch the mode, but it is set again so the saved event and the mode agree.
  view.select(ScopeField::mode, operatingEventItem);
  view.message("Event saved in memory. File > Save local workspace retains it for future sessions.",
               box::notice);
}

void ScopeDialog::archiveOrRestore(ScopeView& view) {
  int k = view.selection(ScopeField::event);
  if (k < 1 || k > static_cast<int>(events_.size())) {
    view.message("Choose a saved event first.", box::warning);
    return;
  }
  // Copied because reload below replaces events_ while the event is still in use.
  savedEvent e = events_[static_cast<size_t>(k - 1)];
  // Re-parsed so saveEvent gets a full scope built from the stored name and dates.
  auto scope = parseScope(operatingEventMode, e.Name, e.Input);
  if (!scope.ok()) {
    view.message(scope.error.text(), box::warning);
    return;
  }
  std::string verb = e.Archived ? "Restore" : "Archive";
  if (view.message(verb + " event " + e.Name + "? Contact records will remain unchanged.",
                   box::question) != box::yes) {
    return;
  }
  if (Error err = saveEvent(app_.current, scope.value, !e.Archived)) {
    view.message(err.text(), box::error);
    return;
  }
  app_.unsaved = true;
  reload();
  populate(view);
}

// Puts an earlier choice back into the fields; a mode or band missing from its list is left
// unselected.
void ScopeDialog::enter(ScopeView& view, const scopeChoice& choice) {
  auto mode = std::find(scopeModes.begin(), scopeModes.end(), choice.scope.Mode);
  view.select(ScopeField::mode, mode == scopeModes.end() ? -1 : static_cast<int>(mode - scopeModes.begin()));
  view.setText(ScopeField::name, choice.scope.Name);
  view.setText(ScopeField::input, crlfLines(choice.scope.Input));
  auto band = std::find(bands.begin(), bands.end(), choice.skimBand);
  view.select(ScopeField::band, band == bands.end() ? -1 : static_cast<int>(band - bands.begin()));
  view.select(ScopeField::classification, choice.skimNeededOnly ? 0 : 1);
}

int ScopeFields::slot(ScopeField f) {
  switch (f) {
    case ScopeField::mode: return 0;
    case ScopeField::name: return 1;
    case ScopeField::input: return 2;
    case ScopeField::event: return 3;
    case ScopeField::band: return 4;
    case ScopeField::classification: return 5;
  }
  // Reached only for a value outside the enum; it falls back to the mode slot.
  return 0;
}

void ScopeFields::fill(ScopeField box, const std::vector<std::string>& list) {
  items[slot(box)] = list;
  // Filling resets the selection to none, as a freshly filled combo box has.
  selections[slot(box)] = -1;
}

void ScopeFields::select(ScopeField box, int index) {
  // A selector without that item selects nothing, as CB_SETCURSEL does.
  int n = static_cast<int>(items[slot(box)].size());
  // For example, with two items, index 5 and index -1 both leave no selection.
  selections[slot(box)] = index >= 0 && index < n ? index : -1;
}

// Each message is recorded; without an answer callback a question returns No and everything else
// OK, so an unanswered question declines.
int ScopeFields::message(const std::string& text, unsigned flags) {
  boxes.push_back({text, flags});
  if (answer) return answer(text, flags);
  return flags == box::question ? box::no : box::ok;
}

}  // namespace sky
