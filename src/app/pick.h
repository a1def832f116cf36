#pragma once
// File selection with the local-path rule: the port runs the open or save dialog and hands back the
// path as the operator chose it; here that path, and the place its links lead to, must be local.
#include <string>

#include "app/app.h"
#include "base/error.h"

namespace sky {

// The chosen file, with links resolved (open), or the resolved folder joined with the chosen name
// (save: the file need not exist). An empty path without error: the operator cancelled.
Result<std::string> pickLocal(App& app, PickMode mode, const std::string& kind);

}  // namespace sky
