#include "logimport/textinput.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "base/unicode.h"
#include "base/utf16.h"
#include "platform/file.h"

namespace sky {
namespace {

const char kNotRegular[] = "File must be a regular file within the size limit";
const char kGrew[] = "File exceeds size limit";
const char kOddUtf16[] = "Invalid UTF-16 file";
const char kNotText[] = "Select a plain UTF-8 or UTF-16 text file";

template <class T>
Result<T> failure(Error e) {
  Result<T> r;
  r.error = std::move(e);
  return r;
}

}  // namespace

Result<std::string> readLimited(const std::string& path, int64_t limit) {
  auto opened = platform::File::openRead(path);
  if (!opened.ok()) {
    // POSIX refuses to open a symbolic link; it is refused like any other special file.
    auto linkInfo = platform::pathInfo(path);
    if (linkInfo.ok() && linkInfo.value.link) return failure<std::string>(Error::of(kNotRegular));
    return failure<std::string>(opened.error);
  }
  platform::File& file = opened.value;
  auto info = file.info();
  if (!info.ok()) return failure<std::string>(info.error);
  if (!info.value.regular || info.value.size > limit) {
    return failure<std::string>(Error::of(kNotRegular));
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
    if (!n.ok()) return failure<std::string>(n.error);
    if (n.value == 0) break;
    got += n.value;
  }
  if (static_cast<int64_t>(got) > limit) return failure<std::string>(Error::of(kGrew));
  bytes.resize(got);
  // A file only read: an error of closing it changes nothing that was read.
  file.close();
  Result<std::string> result;
  result.value = std::move(bytes);
  return result;
}

Result<std::string> decodeText(std::string_view bytes) {
  std::string converted;
  std::string_view text = bytes;
  if (bytes.size() >= 2) {
    auto b0 = static_cast<unsigned char>(bytes[0]);
    auto b1 = static_cast<unsigned char>(bytes[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
      if (bytes.size() % 2 != 0) return failure<std::string>(Error::of(kOddUtf16));
      converted = fromUtf16Bytes(bytes.substr(2), b0 == 0xFE);
      text = converted;
    }
  }
  if (text.size() > 2 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  bool hasNul = !text.empty() && std::memchr(text.data(), '\0', text.size()) != nullptr;
  if (hasNul || !validUtf8(text)) {
    return failure<std::string>(Error::of(kNotText));
  }
  Result<std::string> result;
  if (converted.empty()) {
    result.value.assign(text);
  } else {
    // Keep the converted buffer; drop a leading mark in place.
    converted.erase(0, converted.size() - text.size());
    result.value = std::move(converted);
  }
  return result;
}

}  // namespace sky
