// removeFiles: hold every file to delete, mark each, then release them all; or release them
// unmarked, as they were. removeLeftoverStaging: the folders a killed installer left.
#include "setup/removal.h"

#include <vector>

#include "platform/file.h"
#include "platform/held_file.h"
#include "setup/install.h"

namespace sky::setup {
namespace {

using platform::HeldFile;
using platform::joinPath;

// Whether the rest of the held file is exactly `bytes`; reads at most one byte more.
bool holdsBytes(HeldFile& file, const std::string& bytes) {
  std::string content(bytes.size() + 1, '\0');
  size_t have = 0;
  while (have < content.size()) {
    auto n = file.read(content.data() + have, content.size() - have);
    if (!n.ok()) return false;
    if (n.value == 0) break;
    have += n.value;
  }
  return have == bytes.size() && content.compare(0, have, bytes) == 0;
}

// The files of one removal while they are held. Unless committed, every change made to them is
// taken back when this ends: the deletion marks first, then the read-only marks.
class HeldFiles {
 public:
  HeldFiles() = default;
  HeldFiles(const HeldFiles&) = delete;
  HeldFiles& operator=(const HeldFiles&) = delete;
  ~HeldFiles() {
    for (Held& h : files_) {
      if (h.marked) (void)h.file.markForDeletion(false);
      if (h.clearedReadOnly) (void)h.file.setReadOnly(true);
    }
  }

  void add(HeldFile file) { files_.push_back({std::move(file)}); }

  // Clears the read-only marks and marks every file for deletion; the first failure ends it.
  Error markAll() {
    for (Held& h : files_) {
      if (h.file.readOnly()) {
        if (Error e = h.file.setReadOnly(false)) return e;
        h.clearedReadOnly = true;
      }
      if (Error e = h.file.markForDeletion(true)) return e;
      h.marked = true;
    }
    return {};
  }

  // Releases every file, which deletes them; the first failure is returned, the others still go.
  Error commit() {
    Error first;
    for (Held& h : files_) {
      h.marked = h.clearedReadOnly = false;
      Error e = h.file.close();
      if (e && !first) first = e;
    }
    return first;
  }

 private:
  struct Held {
    HeldFile file;
    bool clearedReadOnly = false;
    bool marked = false;
  };
  std::vector<Held> files_;
};

// The text of a removal that deleted nothing. Removal runs under the edition's lock, so the desktop
// program is not what holds a file.
Error nothingRemoved(const Error& why, bool inUse) {
  std::string text = "Nothing was removed: " + why.text();
  if (inUse) {
    text += "\n\nAnother program has this file open (Skyrill itself is not running). Close that program, then "
            "run the removal again.";
  }
  return Error::of(text);
}

}  // namespace

Error removeFiles(const std::string& versionFolder, const payloadFiles& payload) {
  HeldFiles held;
  for (const auto& [name, bytes] : payload) {
    const std::string path = joinPath(versionFolder, name);
    auto info = platform::pathInfo(path);
    if (!info.ok() || !info.value.exists || !info.value.regular) continue;  // missing or not a file: left alone
    Error error;
    HeldFile::Refusal refusal = HeldFile::Refusal::none;
    HeldFile file = HeldFile::open(path, error, refusal);
    if (error) {
      // A file that cannot be held is in the way only when it is one the removal would delete.
      if (compareFile(path, bytes).same) return nothingRemoved(error, refusal == HeldFile::Refusal::inUse);
      continue;
    }
    if (!file.regular() || !holdsBytes(file, bytes)) continue;  // edited or unreadable: left alone
    held.add(std::move(file));
  }
  if (Error e = held.markAll()) return nothingRemoved(e, false);
  if (Error e = held.commit()) return Error::of("Some program files could not be removed: " + e.text());
  return {};
}

bool stagingName(std::string_view name) {
  if (name.size() <= kStagingPrefix.size() || name.substr(0, kStagingPrefix.size()) != kStagingPrefix) return false;
  for (char c : name.substr(kStagingPrefix.size())) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void removeLeftoverStaging(const std::string& installRoot, const payloadFiles& payload) {
  auto names = platform::listDirectory(installRoot);
  if (!names.ok()) return;
  for (const std::string& name : names.value) {
    if (!stagingName(name)) continue;
    const std::string folder = joinPath(installRoot, name);
    auto info = platform::pathInfo(folder);
    if (!info.ok() || !info.value.directory || info.value.link) continue;
    auto inside = platform::listDirectory(folder);
    if (!inside.ok()) continue;
    bool onlyPayload = true;
    for (const std::string& entry : inside.value) {
      auto entryInfo = platform::pathInfo(joinPath(folder, entry));
      onlyPayload = onlyPayload && payload.count(entry) && entryInfo.ok() && entryInfo.value.regular;
    }
    if (onlyPayload) (void)platform::removeTree(folder);  // best effort
  }
}

}  // namespace sky::setup
