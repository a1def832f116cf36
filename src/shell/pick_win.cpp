// Placeholder until the file dialogs exist: every choice fails with the dialog-failure text.
#include "shell/dialogs.h"

namespace sky::shell {

Result<std::string> pickFile(PickMode, const std::string&) {
  Result<std::string> r;
  r.error = Error::of("File selection failed: 0 (file dialogs are not available yet)");
  return r;
}

}  // namespace sky::shell
