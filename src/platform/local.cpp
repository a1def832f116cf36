#include "platform/local.h"

namespace sky::platform {

namespace {
bool separator(char c) { return c == '\\' || c == '/'; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
}  // namespace

bool localWith(const std::string& path, const std::function<DriveType(const std::string&)>& typeOf) {
  if (path.empty()) return false;
  // "\\server\share", "\\?\C:\..." and "\\.\device" all begin with two separators.
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) return false;
  bool drive = path.size() >= 3 && letter(path[0]) && path[1] == ':' && separator(path[2]);
  // Any other colon: a drive-relative path ("C:log.adi"), a stream ("log.adi:data"), a device name.
  if (path.find(':', drive ? 2 : 0) != std::string::npos) return false;
  DriveType type = typeOf(path);
  return type == DriveType::fixed || type == DriveType::removable;
}

bool local(const std::string& path) { return localWith(path, driveType); }

}  // namespace sky::platform
