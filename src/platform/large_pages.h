#pragma once
// A hint for a large buffer that is about to be filled once from start to end (a snapshot's text, its
// record lists): back it with the system's large pages where the system offers them on request, so
// that filling it takes one page fault per 2 MiB instead of one per 4 KiB. Only a hint: nothing
// changes where it is not taken, and the buffer's size and content never depend on it.
#include <cstddef>

namespace sky::platform {

// Buffers smaller than this are left as they are: they would gain little and may share their pages.
inline constexpr size_t kLargePagesFrom = size_t(4) << 20;

// Asks for large pages for the whole pages of [data, data + bytes) not yet touched. Linux: transparent
// huge pages by madvise. Windows: nothing (large pages there need a privilege the program lacks).
void preferLargePages(void* data, size_t bytes);

// Gives the memory of the whole pages within [data, data + bytes) back to the system while the buffer
// stays allocated: their content is no longer needed, and reading them afterwards gives zeros. Linux:
// madvise(MADV_DONTNEED). Windows: nothing (heap memory cannot be given back in part).
void releasePages(void* data, size_t bytes);
// Whether releasePages gives anything back here.
bool canReleasePages();

}  // namespace sky::platform
