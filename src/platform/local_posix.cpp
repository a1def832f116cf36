/*
 * Natively an absolute path counts as a fixed drive; any other path has no root.
 */
#include "platform/local.h"

namespace sky::platform {

DriveType driveType(const std::string& path) {
  return !path.empty() && path[0] == '/' ? DriveType::fixed : DriveType::noRootDir;
}

}  // namespace sky::platform
