#include "platform/local.h"

namespace sky::platform {

bool local(const std::string& path) { return !path.empty() && path[0] == '/'; }

}  // namespace sky::platform
