#pragma once
// The modal dialogs of the desktop program: the open and save file dialogs, the scope dialog and
// opening a document with its associated application.
#include <windows.h>

#include <string>

#include "app/scope_dialog.h"
#include "app/shell_port.h"

namespace sky::shell {

class ShellWindow;

// The open or save dialog for a file kind ("adi", "log", "txt", "json", anything else CSV), owned by
// `owner`: the path chosen, empty when the operator cancelled, or the dialog's failure.
Result<std::string> pickFile(HWND owner, PickMode mode, const std::string& kind);

// Shows the modal scope dialog for `dialog` until it closes; the dialog decides everything. An error
// only when the window could not be opened. A failure inside the dialog is raised again here, after
// the dialog is gone and the main window enabled.
Error runScopeDialog(ShellWindow& shell, ScopeDialog& dialog);

// Opens a document with its associated application (errors shown as owned by `owner`); false when
// Windows could not.
bool shellOpen(HWND owner, const std::string& path);

}  // namespace sky::shell
