// Placeholder until documents are opened through the shell: Windows "could not open" them.
#include "shell/dialogs.h"

namespace sky::shell {

bool shellOpen(const std::string&) { return false; }

}  // namespace sky::shell
