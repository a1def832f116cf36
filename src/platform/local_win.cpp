#include <windows.h>

#include "platform/local.h"

namespace sky::platform {

bool local(const std::string& path) {
  if (path.size() < 3) return false;
  char drive = path[0];
  bool letter = (drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z');
  if (!letter || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return false;
  if (path.find(':', 2) != std::string::npos) return false;
  wchar_t root[] = {static_cast<wchar_t>(drive), L':', L'\\', 0};
  UINT type = GetDriveTypeW(root);
  return type == DRIVE_REMOVABLE || type == DRIVE_FIXED;
}

}  // namespace sky::platform
