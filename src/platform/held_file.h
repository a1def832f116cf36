#pragma once
// A file held for its deletion, so that a removal of several files can make sure of every one before
// it deletes any. Held, no other program can open the file; its bytes can be read, its read-only
// mark changed, and it can be marked to go when it is closed, a mark that can be taken back until
// then. On Windows the file is opened without sharing and deleted through its handle; POSIX has no
// sharing modes, so there it is deleted by name when it is closed.
// Tests can make holding, marking and the read-only change fail on purpose (fault.h: hold,
// attributes, dispose); an injected failure to hold counts as the file being open elsewhere.
#include <cstdint>
#include <string>

#include "base/error.h"

namespace sky::platform {

class HeldFile {
 public:
  // Why a file could not be held.
  enum class Refusal {
    none,
    inUse,  // another program has it open
    other,  // missing, a folder, no access ...
  };

  HeldFile() = default;
  HeldFile(HeldFile&& other) noexcept;
  HeldFile& operator=(HeldFile&& other) noexcept;
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  ~HeldFile();  // closes it: a file marked for deletion goes

  // Opens `path` for reading and deletion, a link as the last element not followed. On failure the
  // error names the path ("open <path>: <text>") and `refusal` says why.
  static HeldFile open(const std::string& path, Error& error, Refusal& refusal);

  bool regular() const;  // a regular file, not a link, folder or device
  bool readOnly() const;
  Result<size_t> read(char* buffer, size_t n);  // 0 at the end
  Error setReadOnly(bool on);
  Error markForDeletion(bool on);
  // Releases the file; marked, it is deleted now ("remove <path>: <text>" when that fails).
  Error close();
  bool isOpen() const { return handle_ != -1; }

 private:
  intptr_t handle_ = -1;
  std::string path_;
  bool regular_ = false, readOnly_ = false, marked_ = false;
};

}  // namespace sky::platform
