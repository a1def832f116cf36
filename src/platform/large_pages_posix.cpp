#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/large_pages.h"

namespace sky::platform {

void preferLargePages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes < kLargePagesFrom) return;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  uintptr_t start = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(page - 1);
  // A refusal (no such support, or it is switched off) leaves the buffer as it was.
  if (end > start) (void)madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace sky::platform
