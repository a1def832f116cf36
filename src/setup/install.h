#pragma once
// Writing the payload into its version folder: a fresh installation is written into a staging
// folder beside the target and moved into place with one rename; an existing version folder is
// only compared with the payload. Nothing that was on disk before is ever overwritten or deleted.
#include <string>
#include <string_view>

#include "base/error.h"
#include "setup/payload.h"

namespace sky::setup {

// A staging folder's name: this and a random string of decimal digits.
inline constexpr std::string_view kStagingPrefix = ".sk-setup-";

Error installFiles(const std::string& versionFolder, const payloadFiles& payload);

// Whether the file at `path` is a regular file (not followed through links) holding exactly
// `bytes`. Nothing more than one byte past `bytes` is read. Errors: the file is missing or not a
// regular file (`missing` set), or it cannot be read or differs (`missing` clear).
struct Sameness {
  bool same = false;
  bool missing = false;
};
Sameness compareFile(const std::string& path, const std::string& bytes);

// The folder that holds `path`: everything before its last separator.
std::string parentFolder(const std::string& path);

}  // namespace sky::setup
