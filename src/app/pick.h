#pragma once
// File selection with the local-path rule: the port runs the open or save dialog and hands back the
// path as the operator chose it; here that path, and the place its links lead to, must be local.
#include <string>

#include "app/app.h"
#include "base/error.h"

namespace sky {

// What the open and save dialogs are given for a file kind ("adi", "log", "txt", "json", any other
// kind CSV): one filter (display text and pattern), the name proposed in save mode, the flags.
struct fileFilter {
  std::string display;
  std::string pattern;
  bool operator==(const fileFilter&) const = default;
};
fileFilter filterFor(const std::string& kind);
std::string proposedName(const std::string& kind);  // "Skyrill_snapshot." + kind
// OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY, with OFN_OVERWRITEPROMPT to
// save or OFN_FILEMUSTEXIST to open.
unsigned pickFlags(PickMode mode);
// The error of a dialog that failed with an extended error code.
Error pickFailure(unsigned code);

// The chosen file, with links resolved (open), or the resolved folder joined with the chosen name
// (save: the file need not exist). An empty path without error: the operator cancelled.
Result<std::string> pickLocal(App& app, PickMode mode, const std::string& kind);

}  // namespace sky
