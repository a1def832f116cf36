// installFiles: a staging folder in the parent, create-new writes, one rename; or a comparison.
#include "setup/install.h"

#include <random>

#include "platform/file.h"

namespace sky::setup {
namespace {

using platform::File;

// Each payload file is written fresh, flushed, then closed, and the close error is the result.
Error writeFile(const std::string& path, const std::string& bytes) {
  auto file = File::createNew(path);
  if (!file.ok()) return file.error;
  if (Error e = file.value.writeAll(bytes)) return e;
  if (Error e = file.value.flush()) return e;
  return file.value.close();
}

// A new folder ".sk-setup-<digits>" in `parent`, drawn again while the name is taken.
Result<std::string> createStaging(const std::string& parent) {
  // Up to 100 random names are tried; a failed createDirectory whose path now exists counts as a
  // taken name and is drawn again.
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = platform::joinPath(parent, std::string(kStagingPrefix) + std::to_string(random()));
    Error e = platform::createDirectory(path);
    if (!e) return path;
    auto info = platform::pathInfo(path);
    // When the path does not exist after a failure, or cannot be inspected, the create error is
    // returned at once.
    if (!info.ok() || !info.value.exists) return e;  // failed for another reason than the name
  }
  return Error::of("no free staging folder name in " + parent);
}

Error freshInstall(const std::string& versionFolder, const payloadFiles& payload) {
  const std::string parent = parentFolder(versionFolder);
  // The staging folder is made in the version folder's parent, so the final step is a rename
  // within one folder.
  if (Error e = platform::createDirectories(parent)) return e;
  auto staging = createStaging(parent);
  if (!staging.ok()) return staging.error;
  for (const auto& [name, bytes] : payload) {
    if (Error e = writeFile(platform::joinPath(staging.value, name), bytes)) {
      (void)platform::removeTree(staging.value);  // the write error is the one reported
      return e;
    }
  }
  Error renamed = platform::renameFile(staging.value, versionFolder);
  (void)platform::removeTree(staging.value);  // nothing is left after a rename that worked
  return renamed;
}

}  // namespace

std::string parentFolder(const std::string& path) {
  // With a backslash separator both slashes count; a path with no separator has an empty parent.
  size_t cut = path.find_last_of(platform::pathSeparator() == '\\' ? "\\/" : "/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

Sameness compareFile(const std::string& path, const std::string& bytes) {
  auto info = platform::pathInfo(path);
  // A missing or non-regular path sets missing; an inspection error returns both flags clear.
  if (info.ok() && (!info.value.exists || !info.value.regular)) return {false, true};
  if (!info.ok()) return {};
  auto file = File::openRead(path);
  if (!file.ok()) return {};
  std::string content;
  // Reads at most one byte past the expected size: for 10 expected bytes an 11-byte file gives
  // have = 11 and compares as different.
  content.resize(bytes.size() + 1);
  size_t have = 0;
  while (have < content.size()) {
    auto n = file.value.read(content.data() + have, content.size() - have);
    if (!n.ok()) return {};
    if (n.value == 0) break;
    have += n.value;
  }
  return {have == bytes.size() && content.compare(0, have, bytes) == 0, false};
}

Error installFiles(const std::string& versionFolder, const payloadFiles& payload) {
  auto info = platform::pathInfo(versionFolder);
  if (!info.ok()) return info.error;
  // Only a version folder that does not exist is written; an existing one is only compared with
  // the payload.
  if (!info.value.exists) return freshInstall(versionFolder, payload);
  if (!info.value.directory || info.value.link) {
    return Error::of("installation path is not a regular directory");
  }
  // The first missing or differing file stops the check, and no file is written.
  for (const auto& [name, bytes] : payload) {
    Sameness s = compareFile(platform::joinPath(versionFolder, name), bytes);
    if (s.missing) return Error::of("existing installation differs: " + name);
    if (!s.same) {
      return Error::of("existing installation differs: " + name + "; rename this program folder before reinstalling");
    }
  }
  return {};
}

}  // namespace sky::setup
