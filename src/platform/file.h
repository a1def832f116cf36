#pragma once
// Files as the core sees them. Paths are UTF-8; the Win32 implementation converts them to UTF-16.
// Errors carry the operating system's own text after the operation and the path, as in
// "open <path>: <text>" (the words in front: open, create, stat, read, write, flush, close, remove,
// rename "<from> to <to>", resolve, mkdir, list, temp). The system calls are made in file_posix.cpp
// and file_win.cpp; what is alike on both is in file.cpp.
// Tests can make any operation fail on purpose: see fault.h.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky::platform {

struct FileInfo {
  bool exists = true;      // false only from pathInfo, when nothing has that name
  bool regular = false;    // a regular file (not a directory, link, pipe, device ...)
  bool directory = false;
  bool link = false;       // a symbolic link or junction, looked at itself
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

  // Opens for reading only. A symbolic link as the last element of the path is not followed:
  // POSIX refuses to open it (pathInfo then tells it is a link); Windows opens the link itself and
  // info() reports it. Folders open too, so that info() can tell what they are. Opening never
  // blocks on a named pipe.
  static Result<File> openRead(const std::string& path);
  // Creates a new file, failing when any file of that name exists (a link included, even one that
  // points nowhere); read/write for the owner only.
  static Result<File> createNew(const std::string& path);

  Result<FileInfo> info() const;                 // metadata of the open file
  Result<size_t> read(char* buffer, size_t n);   // 0 at the end of the file
  Error writeAll(std::string_view data);
  Error flush();                                 // to the storage device
  Error close();                                 // releases the handle even when it reports an error
  bool isOpen() const;

 private:
  intptr_t handle_ = -1;
  std::string path_;  // for error texts
};

Error removeFile(const std::string& path);

// Renames a file or folder; fails when anything has the new name already (never replaces).
Error renameFile(const std::string& from, const std::string& to);

// Metadata by path; a link as the last element is described itself, not followed. A path that
// names nothing gives exists == false and no error.
Result<FileInfo> pathInfo(const std::string& path);

// The path with every symbolic link and junction resolved: an absolute path to an existing file or
// folder. On Windows a drive-letter path ("C:\...") or a UNC path ("\\server\share\..."), without
// the "\\?\" prefix.
Result<std::string> resolveLinks(const std::string& path);

// Folders are created for the owner only (0700 where modes exist; inherited rights on Windows).
Error createDirectory(const std::string& path);     // fails when the name exists
Error createDirectories(const std::string& path);   // with missing parents; an existing folder is fine
Result<std::vector<std::string>> listDirectory(const std::string& path);  // names, without . and ..
// Removes a file, a link (not what it points to) or a folder with everything in it. A path that
// names nothing is fine.
Error removeTree(const std::string& path);

// The user's temporary folder, without a trailing separator (GetTempPathW; TMPDIR or /tmp).
Result<std::string> tempDirectory();

// The platform's path separator, and `dir` joined with `name` by exactly one separator.
char pathSeparator();
std::string joinPath(std::string_view dir, std::string_view name);

}  // namespace sky::platform
