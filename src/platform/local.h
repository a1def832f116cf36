#pragma once
// The local-path rule: every path the operator chooses, and the profile folder, must lie on a local
// or removable drive. Callers that follow links resolve the path first and test the result again.
#include <functional>
#include <string>

namespace sky::platform {

// What kind of drive holds a path; the values are those of GetDriveTypeW.
enum class DriveType : int {
  unknown = 0,
  noRootDir = 1,  // no such drive, or not a drive path at all
  removable = 2,
  fixed = 3,
  remote = 4,
  cdrom = 5,
  ramdisk = 6,
};

// The drive type of the volume holding `path`. Windows: GetDriveTypeW of the root of its drive
// letter ("C:\"); a path without a drive letter has no root. Natively there are no drives: an
// absolute path lies on a fixed drive, any other path has no root.
DriveType driveType(const std::string& path);

// The rule itself, over a given drive-type source: no two leading separators (UNC, device and
// extended-length paths), a drive letter followed by a colon and a separator or no colon at all, no
// further colon after the drive (alternate data streams), and a fixed or removable drive.
bool localWith(const std::string& path, const std::function<DriveType(const std::string&)>& typeOf);

// The rule over this platform's drives.
bool local(const std::string& path);

}  // namespace sky::platform
