// Holding a file for deletion on POSIX systems: no sharing modes exist, so the file is only kept
// open; a read-only file is one without the owner's write permission; the deletion is an unlink by
// name when the file is closed, which the folder's permissions decide.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fault.h"
#include "platform/held_file.h"
#include "platform/system_error.h"

namespace sky::platform {

HeldFile HeldFile::open(const std::string& path, Error& error, Refusal& refusal) {
  HeldFile held;
  error = injectedFailure(FileOp::hold);
  refusal = error ? Refusal::inUse : Refusal::none;
  if (error) return held;
  int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    error = osError("open", path, errno);
    refusal = errno == EBUSY || errno == ETXTBSY ? Refusal::inUse : Refusal::other;
    if (fd >= 0) ::close(fd);
    return held;
  }
  held.handle_ = fd;
  held.path_ = path;
  held.regular_ = S_ISREG(st.st_mode);
  held.readOnly_ = (st.st_mode & S_IWUSR) == 0;
  return held;
}

Result<size_t> HeldFile::read(char* buffer, size_t n) {
  if (Error e = injectedFailure(FileOp::read)) return e;
  for (;;) {
    ssize_t got = ::read(static_cast<int>(handle_), buffer, n);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) return osError("read", path_, errno);
  }
}

Error HeldFile::setReadOnly(bool on) {
  if (Error e = injectedFailure(FileOp::attributes)) return e;
  struct stat st {};
  if (::fstat(static_cast<int>(handle_), &st) != 0) return osError("attributes", path_, errno);
  mode_t mode = on ? st.st_mode & ~mode_t{S_IWUSR} : st.st_mode | S_IWUSR;
  if (::fchmod(static_cast<int>(handle_), mode & 07777) != 0) return osError("attributes", path_, errno);
  readOnly_ = on;
  return {};
}

Error HeldFile::markForDeletion(bool on) {
  if (Error e = injectedFailure(FileOp::dispose)) return e;
  marked_ = on;
  return {};
}

Error HeldFile::close() {
  if (handle_ < 0) return {};
  Error e;
  if (marked_ && ::unlink(path_.c_str()) != 0) e = osError("remove", path_, errno);
  ::close(static_cast<int>(handle_));
  handle_ = -1;
  marked_ = false;
  return e;
}

}  // namespace sky::platform
