// The file-fault seam as the programs have it: no failure is ever injected. The real seam (fault.cpp)
// is linked into the unit tests only; being an object file of the test program, its injectedFailure
// is found before this one, which then stays out of the link.
#include "platform/fault.h"

namespace sky::platform {

Error injectedFailure(FileOp) { return {}; }

}  // namespace sky::platform
