#include "platform/read_limited.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>

#include "platform/file.h"
#include "platform/large_pages.h"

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

  // One byte beyond the limit tells that the file grew while it was read. The text is reserved at the
  // size the file had, plus that byte, and read in pieces through a small buffer that stays in the
  // processor's cache: the large text is written once, never filled with zeros first.
  const int64_t maxBuffer = static_cast<int64_t>(std::numeric_limits<std::ptrdiff_t>::max() / 2);
  const size_t cap = static_cast<size_t>(std::min(limit, maxBuffer) + 1);
  std::string bytes;
  bytes.reserve(std::min(cap, static_cast<size_t>(info.value.size) + 1));
  platform::preferLargePages(bytes.data(), bytes.capacity());
  constexpr size_t kPiece = size_t(1) << 18;
  std::unique_ptr<char[]> piece(new char[kPiece]);
  for (;;) {
    size_t want = std::min(kPiece, cap - bytes.size());
    if (want == 0) break;
    auto n = file.read(piece.get(), want);
    if (!n.ok()) return n.error;
    if (n.value == 0) break;
    bytes.append(piece.get(), n.value);
  }
  size_t got = bytes.size();
  if (static_cast<int64_t>(got) > limit) return Error::of(kGrew);
  // A file only read: an error of closing it changes nothing that was read.
  (void)file.close();
  return bytes;
}

}  // namespace sky
