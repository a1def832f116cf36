// Standard streams and process figures on POSIX systems.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/system_error.h"

namespace sky::platform {

// write may take fewer bytes than given, so the rest is written again until nothing is left; an
// empty text writes nothing and succeeds.
Error writeStream(Stream stream, std::string_view utf8) {
  int fd = stream == Stream::out ? STDOUT_FILENO : STDERR_FILENO;
  while (!utf8.empty()) {
    ssize_t n = ::write(fd, utf8.data(), utf8.size());
    if (n < 0) {
      // A call cut short by a signal before writing is retried; any other error ends the write,
      // with earlier bytes already out.
      if (errno == EINTR) continue;
      return osError("write", fd == STDOUT_FILENO ? "standard output" : "standard error", errno);
    }
    utf8.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

int64_t peakMemory() {
  struct rusage usage {};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return static_cast<int64_t>(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

}  // namespace sky::platform
