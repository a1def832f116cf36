// What holding a file for deletion does alike on every platform.
#include "platform/held_file.h"

#include <utility>

namespace sky::platform {

// Setting the source's handle to -1 and clearing its mark makes its later close() return at once,
// so the file is released and deleted only once.
HeldFile::HeldFile(HeldFile&& other) noexcept
    : handle_(std::exchange(other.handle_, -1)),
      path_(std::move(other.path_)),
      regular_(other.regular_),
      readOnly_(other.readOnly_),
      marked_(std::exchange(other.marked_, false)) {}

HeldFile& HeldFile::operator=(HeldFile&& other) noexcept {
  if (this != &other) {
    (void)close();
    handle_ = std::exchange(other.handle_, -1);
    path_ = std::move(other.path_);
    regular_ = other.regular_;
    readOnly_ = other.readOnly_;
    marked_ = std::exchange(other.marked_, false);
  }
  return *this;
}

// A failure to close or delete is dropped here. Callers who need it must call close() themselves.
HeldFile::~HeldFile() { (void)close(); }

bool HeldFile::regular() const { return regular_; }

bool HeldFile::readOnly() const { return readOnly_; }

}  // namespace sky::platform
