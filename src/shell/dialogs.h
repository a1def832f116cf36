#pragma once
// The modal dialogs of the desktop program: the open and save file dialogs, the scope dialog and
// opening a document with its associated application.
#include <optional>
#include <string>

#include "app/app.h"
#include "app/shell_port.h"

namespace sky::shell {

// The open or save dialog for a file kind ("adi", "log", "txt", "json", anything else CSV): the
// path chosen, empty when the operator cancelled, or the dialog's failure.
Result<std::string> pickFile(PickMode mode, const std::string& kind);

// The modal scope dialog (its SKIM variant with `skim`); nothing when it was cancelled.
std::optional<scopeChoice> runScopeDialog(App& app, bool skim);

// Opens a document with its associated application; false when Windows could not.
bool shellOpen(const std::string& path);

}  // namespace sky::shell
