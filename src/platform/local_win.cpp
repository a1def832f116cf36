/*
 * Finds a path's drive type by asking GetDriveTypeW about the root of its drive letter, such as
 * "C:\".
 */
#include <windows.h>

#include "platform/local.h"

namespace sky::platform {

DriveType driveType(const std::string& path) {
  // A letter and a colon are enough here: "C:" and "C:log" both get C's drive type.
  if (path.size() < 2 || path[1] != ':') return DriveType::noRootDir;
  char drive = path[0];
  if (!((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return DriveType::noRootDir;
  wchar_t root[] = {static_cast<wchar_t>(drive), L':', L'\\', 0};
  UINT type = GetDriveTypeW(root);
  // Codes above DRIVE_RAMDISK have no DriveType value and come back as unknown.
  return type <= DRIVE_RAMDISK ? static_cast<DriveType>(type) : DriveType::unknown;
}

}  // namespace sky::platform
