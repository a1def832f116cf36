#include "platform/read_limited.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "platform/file.h"

namespace sky {
namespace {

const char kNotRegular[] = "File must be a regular file within the size limit";
const char kGrew[] = "File exceeds size limit";

}  // namespace

Result<std::string> readLimited(const std::string& path, int64_t limit) {
  auto opened = platform::File::openRead(path);
  if (!opened.ok()) {
    // POSIX refuses to open a symbolic link; it is refused like any other special file.
    auto linkInfo = platform::pathInfo(path);
    if (linkInfo.ok() && linkInfo.value.link) return Error::of(kNotRegular);
    return opened.error;
  }
  platform::File& file = opened.value;
  auto info = file.info();
  if (!info.ok()) return info.error;
  if (!info.value.regular || info.value.size > limit) {
    return Error::of(kNotRegular);
  }

  // One byte beyond the limit tells that the file grew while it was read. The buffer starts at the
  // size the file had, plus that byte, and grows only if the file did.
  const int64_t maxBuffer = static_cast<int64_t>(std::numeric_limits<std::ptrdiff_t>::max() / 2);
  const size_t cap = static_cast<size_t>(std::min(limit, maxBuffer) + 1);
  std::string bytes(static_cast<size_t>(info.value.size) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got >= cap) break;
      bytes.resize(std::min(cap, std::max(bytes.size() * 2, size_t{4096})));
    }
    auto n = file.read(bytes.data() + got, bytes.size() - got);
    if (!n.ok()) return n.error;
    if (n.value == 0) break;
    got += n.value;
  }
  if (static_cast<int64_t>(got) > limit) return Error::of(kGrew);
  bytes.resize(got);
  // A file only read: an error of closing it changes nothing that was read.
  (void)file.close();
  return bytes;
}

}  // namespace sky
