// Placeholder until the scope dialog exists: it reports that and keeps the current scope.
#include "shell/call.h"
#include "shell/dialogs.h"

namespace sky::shell {

std::optional<scopeChoice> runScopeDialog(App& app, bool) {
  app.fail("The comparison scope dialog is not available yet");
  return std::nullopt;
}

}  // namespace sky::shell
