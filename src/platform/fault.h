#pragma once
// A seam for tests: make the next calls of one file operation fail without touching the disk, so a
// failed rename, write or flush can be shown without a broken disk. Single-threaded, like the
// program. Never used outside tests.
//
// Operation names: "open" (File::openRead), "create" (File::createNew), "info" (File::info),
// "read", "write", "flush", "close", "remove" (removeFile), "rename", "pathInfo", "resolve"
// (resolveLinks), "mkdir" (createDirectory, createDirectories), "list", "removeTree", "temp"
// (tempDirectory).
//
// An injected failure returns exactly the given text. "close" still releases the handle.
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky::platform {

// The next `count` calls of `operation` fail with `text` (added to any pending ones). With `after`,
// that many calls succeed first, so a later step of a sequence can fail alone. Pending failures of
// one operation are served in the order they were added.
void failNext(std::string_view operation, int count, std::string text, int after = 0);
// Forgets every pending failure.
void clearFailures();

// For the implementations: the pending failure of `operation`, consumed; no error when none.
Error injectedFailure(std::string_view operation);

// Clears pending failures when a test ends, whatever way it ends.
class FailureScope {
 public:
  FailureScope() = default;
  FailureScope(const FailureScope&) = delete;
  FailureScope& operator=(const FailureScope&) = delete;
  ~FailureScope() { clearFailures(); }
};

}  // namespace sky::platform
