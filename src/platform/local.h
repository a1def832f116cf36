#pragma once
// The local-path rule: every path the operator chooses, and the profile folder, must lie on a local
// or removable drive. Callers that follow links resolve the path first and test the result again.
#include <string>

namespace sky::platform {

// Windows: an absolute drive-letter path ("C:\..."), no further ":" after the drive (no alternate
// data streams), on a fixed or removable drive. UNC, device, extended-length and relative paths,
// network, optical and RAM drives are refused.
// Natively there are no drives: any absolute path is local.
bool local(const std::string& path);

}  // namespace sky::platform
