#pragma once
// A seam for tests: make the next calls of one file operation fail without touching the disk, so a
// failed rename, write or flush can be shown without a broken disk. Single-threaded, like the
// program.
//
// Only the unit tests have it: they link fault.cpp, which defines every function below. The programs
// link fault_none.cpp instead, whose injectedFailure never fails, and nothing else of the seam (the
// layering check looks for its texts in the shipped programs).
//
// An injected failure returns exactly the given text. "close" still releases the handle.
#include <string>
#include <vector>

#include "base/error.h"

namespace sky::platform {

// The file operations that can be made to fail.
enum class FileOp {
  open,        // File::openRead
  create,      // File::createNew
  info,        // File::info
  read,        // File::read
  write,       // File::writeAll
  flush,       // File::flush
  close,       // File::close
  remove,      // removeFile
  rename,      // renameFile
  pathInfo,    // pathInfo
  resolve,     // resolveLinks
  mkdir,       // createDirectory, createDirectories
  list,        // listDirectory
  removeTree,  // removeTree
  temp,        // tempDirectory
  hold,        // HeldFile::open (the file is then in use by another program)
  attributes,  // HeldFile::setReadOnly
  dispose,     // HeldFile::markForDeletion
};

// The operation's name as the messages of the seam write it ("open", "pathInfo", ...).
const char* opName(FileOp op);

// The next `count` calls of `op` fail with `text` (added to any pending ones). With `after`, that
// many calls succeed first, so a later step of a sequence can fail alone. Pending failures of one
// operation are served in the order they were added.
void failNext(FileOp op, int count, std::string text, int after = 0);
// Forgets every pending failure.
void clearFailures();
// The pending failures, one line each: "<operation> x<count still pending>: <text>".
std::vector<std::string> pendingFailures();

// For the implementations: the pending failure of `op`, consumed; no error when none.
[[nodiscard]] Error injectedFailure(FileOp op);

// What a FailureScope does with failures that were queued and never served: a test that queues a
// failure which never fires has not tested what it meant to. The test program installs a hook that
// fails the running test; without one they are only forgotten. Returns the hook it replaces.
using UnfiredHook = void (*)(const std::vector<std::string>& unfired);
UnfiredHook setUnfiredHook(UnfiredHook hook);

// Reports failures that never fired (through the hook) and clears every pending failure when a test
// ends, whatever way it ends.
class FailureScope {
 public:
  FailureScope() = default;
  FailureScope(const FailureScope&) = delete;
  FailureScope& operator=(const FailureScope&) = delete;
  ~FailureScope();
};

}  // namespace sky::platform
