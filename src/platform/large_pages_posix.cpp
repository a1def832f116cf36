#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/large_pages.h"

namespace sky::platform {
namespace {

// The whole pages within [data, data + bytes) as [start, end).
void wholePages(void* data, size_t bytes, uintptr_t& start, uintptr_t& end) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
}

}  // namespace

void preferLargePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes < kLargePagesFrom) return;
  uintptr_t start, end;
  wholePages(data, bytes, start, end);
  // A refusal (no such support, or it is switched off) leaves the buffer as it was.
  if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void releasePages(void* data, size_t bytes) {
  uintptr_t start, end;
  wholePages(data, bytes, start, end);
  if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
}

bool canReleasePages() { return true; }

}  // namespace sky::platform
