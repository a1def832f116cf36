#include "platform/large_pages.h"

namespace sky::platform {

// Windows gives large pages only to a process holding SeLockMemoryPrivilege: ordinary pages.
void preferLargePages(void*, size_t) {}

void releasePages(void*, size_t) {}

bool canReleasePages() { return false; }

}  // namespace sky::platform
