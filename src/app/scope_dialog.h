#pragma once
// The scope dialog: its controls as data, and everything it decides. The window (or a test, or the
// command line) shows the fields through a ScopeView and passes each button press here; the dialog
// reads and fills the fields, asks its questions, saves and archives events in the workspace and, on
// its primary button, keeps the scope chosen. It never changes the scope in force: its caller does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/ids.h"
#include "base/error.h"
#include "platform/windows_values.h"
#include "scope/events.h"

namespace sky {

// WM_COMMAND's notification code of a changed drop-down list selection (CBN_SELCHANGE).
inline constexpr int scopeSelectionChanged = win::cbnSelChange;

// One control of the dialog window, in creation (and Tab) order. Positions and sizes in 96-DPI units;
// the style without WS_CHILD | WS_VISIBLE. Labels have id 0.
struct scopeControl {
  int id;
  std::string className;  // "STATIC", "COMBOBOX", "EDIT", "BUTTON"
  std::string text;
  int x, y, w, h;
  unsigned style;
};

inline constexpr const char* scopeTitle = "Skyrill \u2014 Operating scope (UTC)";
inline constexpr const char* scopeBoxCaption = "Skyrill \u2014 Operating scope";
inline constexpr int scopeWidth = 620;
int scopeHeight(bool skim);
std::vector<scopeControl> scopeControls(bool skim);

// What the dialog window offers: its fields and its own message box.
class ScopeView {
 public:
  virtual ~ScopeView() = default;
  // Selectors: replace the items, select one (-1: none), read the selection (-1: none).
  virtual void fill(ScopeField box, const std::vector<std::string>& items) = 0;
  virtual void select(ScopeField box, int index) = 0;
  virtual int selection(ScopeField box) = 0;
  // Edit fields.
  virtual void setText(ScopeField field, const std::string& text) = 0;
  virtual std::string text(ScopeField field) = 0;
  // A message box owned by the dialog, captioned scopeBoxCaption; returns the button pressed.
  virtual int message(const std::string& text, unsigned flags) = 0;
};

// One opening of the dialog.
class ScopeDialog {
 public:
  ScopeDialog(App& app, bool skim) : app_(app), skim_(skim) {}

  bool skim() const { return skim_; }
  // Reads the saved events; an error means the dialog must not open.
  Error load();
  // Fills the fields: the modes, the saved events, name and input from the scope in force, and in
  // the SKIM variant the bands (on the main window's band) and the classification.
  void fill(ScopeView& view);
  // A WM_COMMAND of the dialog; true when the dialog is to close.
  bool command(ScopeView& view, int id, int notification);

  // The fields read as a scope (an error for an unknown mode or what parseScope refuses).
  Result<comparisonScope> read(ScopeView& view);
  // Types a choice into the fields as an operator would (mode, name, input, band, classification).
  static void enter(ScopeView& view, const scopeChoice& choice);

  bool accepted() const { return choice_.has_value(); }
  // The choice the primary button accepted; nothing when the dialog was not accepted.
  const std::optional<scopeChoice>& choice() const { return choice_; }
  const std::vector<savedEvent>& savedEvents() const { return events_; }

 private:
  bool primary(ScopeView& view);
  void eventChosen(ScopeView& view);
  void saveNamedEvent(ScopeView& view);
  void archiveOrRestore(ScopeView& view);
  void populate(ScopeView& view);
  void reload();

  App& app_;
  bool skim_;
  std::vector<savedEvent> events_;
  std::optional<scopeChoice> choice_;
};

// A dialog of fields held in memory, for ports without a window (the command line, tests): message
// boxes are kept and answered by `answer` (by default with the box's default button: OK, or No).
class ScopeFields : public ScopeView {
 public:
  struct Box {
    std::string text;
    unsigned flags = 0;
    bool operator==(const Box&) const = default;
  };
  std::vector<std::string> items[6];
  int selections[6] = {-1, -1, -1, -1, -1, -1};
  std::string texts[6];
  std::vector<Box> boxes;
  std::function<int(const std::string&, unsigned)> answer;

  void fill(ScopeField box, const std::vector<std::string>& list) override;
  void select(ScopeField box, int index) override;
  int selection(ScopeField box) override { return selections[slot(box)]; }
  void setText(ScopeField field, const std::string& text) override { texts[slot(field)] = text; }
  std::string text(ScopeField field) override { return texts[slot(field)]; }
  int message(const std::string& text, unsigned flags) override;

  const std::vector<std::string>& itemsOf(ScopeField box) const { return items[slot(box)]; }
  static int slot(ScopeField f);
};

// The input written with CR LF line breaks, as a multi-line edit field shows it.
std::string crlfLines(const std::string& text);

}  // namespace sky
