// Files on POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "platform/fault.h"
#include "platform/file.h"
#include "platform/system_error.h"

namespace sky::platform {
namespace {

// mtimeNs joins seconds and nanoseconds into one count, so 2 s and 5 ns gives 2000000005.
FileInfo infoOf(const struct stat& st) {
  FileInfo info;
  info.regular = S_ISREG(st.st_mode);
  info.directory = S_ISDIR(st.st_mode);
  info.link = S_ISLNK(st.st_mode);
  info.size = static_cast<int64_t>(st.st_size);
  info.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return info;
}

}  // namespace

// A descriptor is never negative, so -1 marks a closed or never-opened File, and close() sets it
// back to -1.
bool File::isOpen() const { return handle_ >= 0; }

Result<File> File::openRead(const std::string& path) {
  // A test failure injected for open comes back before anything touches the file system.
  if (Error e = injectedFailure(FileOp::open)) return e;
  Result<File> result;
  // O_NONBLOCK keeps a named pipe without a writer from blocking the open; it is cleared at once.
  int fd;
  // Each open interrupted by a signal (EINTR) is retried until it succeeds or fails for another
  // reason.
  do {
    // O_NOFOLLOW makes the open fail when the last element of the path is a symbolic link.
    // O_CLOEXEC keeps the descriptor out of programs this process executes.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return osError("open", path, errno);
  }
  int flags = ::fcntl(fd, F_GETFL);
  // Only the non-blocking flag is taken off, so reads on the File block as usual while the other
  // flags stay as they are.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  result.value.handle_ = fd;
  result.value.path_ = path;
  return result;
}

Result<File> File::createNew(const std::string& path) {
  if (Error e = injectedFailure(FileOp::create)) return e;
  Result<File> result;
  int fd;
  do {
    // O_CREAT with O_EXCL fails with EEXIST whenever anything already has the name, so an existing
    // file is never truncated. Mode 0600 gives access to the owner only, before the umask applies.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return osError("create", path, errno);
  }
  result.value.handle_ = fd;
  result.value.path_ = path;
  return result;
}

Result<FileInfo> File::info() const {
  if (Error e = injectedFailure(FileOp::info)) return e;
  Result<FileInfo> result;
  struct stat st;
  // fstat looks at the open descriptor rather than the name, so a file renamed after opening still
  // reports its own data.
  if (::fstat(static_cast<int>(handle_), &st) != 0) {
    return osError("stat", path_, errno);
  }
  result.value = infoOf(st);
  return result;
}

Result<size_t> File::read(char* buffer, size_t n) {
  if (Error e = injectedFailure(FileOp::read)) return e;
  Result<size_t> result;
  ssize_t got;
  do {
    got = ::read(static_cast<int>(handle_), buffer, n);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    return osError("read", path_, errno);
  }
  result.value = static_cast<size_t>(got);
  return result;
}

Error File::writeAll(std::string_view data) {
  if (Error e = injectedFailure(FileOp::write)) return e;
  while (!data.empty()) {
    // write may take fewer bytes than asked for. The bytes it took are removed from the front of
    // the view, and the loop goes on until the view is empty.
    ssize_t put = ::write(static_cast<int>(handle_), data.data(), data.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return osError("write", path_, errno);
    }
    data.remove_prefix(static_cast<size_t>(put));
  }
  return {};
}

Error File::flush() {
  if (Error e = injectedFailure(FileOp::flush)) return e;
  // fsync waits until the file's data has reached the storage device.
  if (::fsync(static_cast<int>(handle_)) != 0) return osError("flush", path_, errno);
  return {};
}

Error File::close() {
  if (handle_ < 0) return {};
  Error injected = injectedFailure(FileOp::close);
  int fd = static_cast<int>(handle_);
  // The handle is cleared before the close, so a second call to close() returns at once and never
  // closes a descriptor that may already belong to another file.
  handle_ = -1;
  // Linux releases the descriptor even when close reports an error: never retry it.
  int rc = ::close(fd);
  // An injected failure is reported only after the real descriptor has been closed, so a test
  // never leaks it.
  if (injected) return injected;
  // EINTR counts as success because the descriptor is already gone.
  if (rc != 0 && errno != EINTR) return osError("close", path_, errno);
  return {};
}

Error removeFile(const std::string& path) {
  if (Error e = injectedFailure(FileOp::remove)) return e;
  if (::unlink(path.c_str()) != 0) return osError("remove", path, errno);
  return {};
}

Error renameFile(const std::string& from, const std::string& to) {
  if (Error e = injectedFailure(FileOp::rename)) return e;
  // RENAME_NOREPLACE makes the call fail with EEXIST when `to` already exists, where a plain
  // rename would replace it.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    return osError("rename", from + " to " + to, errno);
  }
  return {};
}

Result<FileInfo> pathInfo(const std::string& path) {
  if (Error e = injectedFailure(FileOp::pathInfo)) return e;
  Result<FileInfo> result;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) {
    // ENOTDIR comes up when an earlier element of the path is not a folder. Both codes mean "not
    // there" and give exists = false with no error.
    if (errno == ENOENT || errno == ENOTDIR) {
      result.value.exists = false;
      return result;
    }
    return osError("stat", path, errno);
  }
  result.value = infoOf(st);
  return result;
}

Result<std::string> resolveLinks(const std::string& path) {
  if (Error e = injectedFailure(FileOp::resolve)) return e;
  Result<std::string> result;
  // realpath with a null buffer allocates the result, which the unique_ptr hands to free. The path
  // must exist.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) {
    return osError("resolve", path, errno);
  }
  result.value = resolved.get();
  return result;
}

Error createDirectory(const std::string& path) {
  if (Error e = injectedFailure(FileOp::mkdir)) return e;
  if (::mkdir(path.c_str(), 0700) != 0) return osError("mkdir", path, errno);
  return {};
}

Error createDirectories(const std::string& path) {
  if (Error e = injectedFailure(FileOp::mkdir)) return e;
  // Each prefix that ends before a separator, then the whole path.
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    if (path[i - 1] == '/') continue;  // repeated or trailing separators
    std::string part = path.substr(0, i);
    if (::mkdir(part.c_str(), 0700) == 0) continue;
    int code = errno;
    struct stat st;
    // EEXIST is accepted only when the thing already there is a folder, as stat follows links. A
    // file in the way reports the mkdir error for that prefix.
    if (code == EEXIST && ::stat(part.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    return osError("mkdir", part, code);
  }
  return {};
}

Result<std::vector<std::string>> listDirectory(const std::string& path) {
  if (Error e = injectedFailure(FileOp::list)) return e;
  Result<std::vector<std::string>> result;
  struct CloseDir {
    void operator()(DIR* d) const { ::closedir(d); }
  };
  std::unique_ptr<DIR, CloseDir> dir(::opendir(path.c_str()));
  if (!dir) {
    return osError("list", path, errno);
  }
  for (;;) {
    // readdir returns null both at the end and on failure. errno is cleared first so the two can
    // be told apart.
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      // On a read failure the names gathered so far are returned together with the error.
      if (errno != 0) result.error = osError("list", path, errno);
      return result;
    }
    std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    result.value.emplace_back(name);
  }
}

Error removeTree(const std::string& path) {
  if (Error e = injectedFailure(FileOp::removeTree)) return e;
  struct stat st;
  // lstat is used so that a link is unlinked itself and its target is left alone.
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return {};
    return osError("remove", path, errno);
  }
  if (!S_ISDIR(st.st_mode)) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return osError("remove", path, errno);
    return {};
  }
  auto names = listDirectory(path);
  if (!names.ok()) return names.error;
  for (const std::string& name : names.value) {
    // The walk goes depth first and stops at the first failure, which can leave part of the tree
    // removed.
    if (Error e = removeTree(joinPath(path, name))) return e;
  }
  // ENOENT is accepted here and at the unlink above, so an entry removed by something else in the
  // meantime does not count as a failure.
  if (::rmdir(path.c_str()) != 0 && errno != ENOENT) return osError("remove", path, errno);
  return {};
}

Result<std::string> tempDirectory() {
  if (Error e = injectedFailure(FileOp::temp)) return e;
  Result<std::string> result;
  const char* env = std::getenv("TMPDIR");
  // TMPDIR is used only when it holds an absolute path. Trailing slashes are trimmed, so "/tmp//"
  // becomes "/tmp", while "/" stays "/".
  std::string dir = (env && env[0] == '/') ? env : "/tmp";
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  result.value = std::move(dir);
  return result;
}

}  // namespace sky::platform
