// What the file layer does alike on every platform; the system calls are in file_posix.cpp and
// file_win.cpp.
#include "platform/file.h"

#include <utility>

namespace sky::platform {

File::File(File&& other) noexcept : handle_(other.handle_), path_(std::move(other.path_)) {
  other.handle_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    (void)close();  // as the destructor: errors of closing are not seen here
    handle_ = other.handle_;
    path_ = std::move(other.path_);
    other.handle_ = -1;
  }
  return *this;
}

File::~File() { (void)close(); }

char pathSeparator() {
#ifdef _WIN32
  return '\\';
#else
  return '/';
#endif
}

std::string joinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  bool endsWithSeparator = !out.empty() && (out.back() == '/' || out.back() == pathSeparator());
  if (!out.empty() && !endsWithSeparator) out.push_back(pathSeparator());
  out.append(name);
  return out;
}

}  // namespace sky::platform
