/*
 * Implements the console shell port: control texts and selections live in maps set from the
 * command line, file dialogs take their answers from a queue, and every message box is recorded,
 * with questions answered from the preset yes flag. Session puts an App over this port, and its
 * open and save report success only when no error box has been recorded, so an error left by an
 * earlier step also makes them return false.
 */
#include "query/console_port.h"

#include "app/scope_dialog.h"
#include "query/options.h"

namespace sky::query {

// Flags are compared for equality, so only boxes shown with exactly box::error count.
const ConsolePort::Box* ConsolePort::firstError() const {
  for (const Box& b : boxes)
    if (b.flags == box::error) return &b;
  return nullptr;
}

int ConsolePort::mb(const std::string& text, unsigned flags) {
  boxes.push_back({text, flags});
  // Only question and review boxes get yes or no; every other box returns ok.
  if (flags == box::question || flags == box::review) return yes ? box::yes : box::no;
  return box::ok;
}

std::string ConsolePort::textOf(Control id) {
  auto it = texts.find(id);
  return it == texts.end() ? std::string() : it->second;
}

int ConsolePort::selection(Control id) {
  auto it = selections.find(id);
  return it == selections.end() ? -1 : it->second;
}

void ConsolePort::select(Control id, int index) {
  // A negative index removes the entry, so selection() then returns -1, the same as for a control
  // that was never set.
  if (index < 0) {
    selections.erase(id);
  } else {
    selections[id] = index;
  }
}

Result<std::string> ConsolePort::pick(PickMode, const std::string&) {
  if (picks.empty()) return {};  // nothing chosen: the command stops as after a cancelled dialog
  // Each pick takes the front entry, so several dialogs in one command get the queued paths in
  // order; mode and kind are not looked at.
  Result<std::string> p = std::move(picks.front());
  picks.pop_front();
  return p;
}

Error ConsolePort::selectScope(ScopeDialog& dialog) {
  // With no scope given, no error is returned and the dialog is left unfilled, which counts as a
  // cancel.
  if (!scope) return {};
  ScopeFields fields;
  fields.answer = [this](const std::string&, unsigned flags) {
    return flags == box::question ? (yes ? box::yes : box::no) : box::ok;
  };
  dialog.fill(fields);
  ScopeDialog::enter(fields, *scope);
  dialog.command(fields, scopeCommand::primary, 0);
  // The dialog's own boxes are copied into the port, so firstError and the printed messages
  // include them.
  for (const ScopeFields::Box& b : fields.boxes) boxes.push_back({b.text, b.flags});
  return {};
}

AppEnvironment consoleEnvironment(instant now) {
  AppEnvironment env;
  // Every time the application asks for is the same fixed instant given for the run.
  env.now = [now] { return utcTime(now); };
  env.local = [](const std::string&) { return true; };
  // The paths on the command line are used as given.
  env.resolveLinks = [](const std::string& path) {
    Result<std::string> r;
    r.value = path;
    return r;
  };
  return env;
}

}  // namespace sky::query

namespace sky::query {

Error Session::error() const {
  const ConsolePort::Box* e = port.firstError();
  return e ? Error::of(e->text) : Error();
}

// This also returns false if an error box was already recorded before the open.
bool Session::open(const std::string& path) {
  openProfile(app, path);
  return port.firstError() == nullptr;
}

// The first positional word is indexed without a bounds check, so the caller must already have
// checked that it exists.
bool Session::openOrNew(const Options& o) { return o.has("new") || open(o.positional()[0]); }

bool Session::save(const std::string& path) {
  // The path is queued before saveProfile so that it becomes the answer to the save dialog's pick.
  port.picks.push_back(Result<std::string>(path));
  saveProfile(app);
  return port.firstError() == nullptr;
}

}  // namespace sky::query
