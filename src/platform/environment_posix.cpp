/*
 * Reads environment variables and the running program's folder on POSIX systems, the folder coming
 * from the /proc/self/exe link.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/environment.h"
#include "platform/system_error.h"

namespace sky::platform {

std::string environmentVariable(std::string_view name) {
  const char* v = std::getenv(std::string(name).c_str());
  return v ? std::string(v) : std::string();
}

Result<std::string> programFolder() {
  Result<std::string> r;
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink adds no terminator and cuts a long target short, so a result that fills the whole
  // 4096-byte buffer is refused.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) {
    r.error = osError("locate", "program", errno);
    return r;
  }
  buffer.resize(static_cast<size_t>(n));
  r.value = buffer.substr(0, buffer.rfind('/'));
  return r;
}

}  // namespace sky::platform
