#pragma once
// Files as the core sees them. Paths are UTF-8; the Win32 implementation converts them to UTF-16.
// Errors carry the operating system's own text. One implementation per platform:
// file_posix.cpp and file_win.cpp.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/error.h"

namespace sky::platform {

struct FileInfo {
  bool regular = false;    // a regular file (not a directory, link, pipe, device ...)
  bool directory = false;
  int64_t size = 0;        // bytes
  int64_t mtimeNs = 0;     // modification time, nanoseconds since 1970-01-01 UTC
};

// An open file. Move-only; the destructor closes it (ignoring errors: call close() to see them).
class File {
 public:
  File() = default;
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  static Result<File> openRead(const std::string& path);
  // Creates a new file, failing when any file of that name exists; read/write for the owner only.
  static Result<File> createNew(const std::string& path);

  Result<FileInfo> info() const;                 // metadata of the open file
  Result<size_t> read(char* buffer, size_t n);   // 0 at the end of the file
  Error writeAll(std::string_view data);
  Error flush();                                 // to the storage device
  Error close();
  bool isOpen() const;

 private:
  intptr_t handle_ = -1;
};

Error removeFile(const std::string& path);

}  // namespace sky::platform
