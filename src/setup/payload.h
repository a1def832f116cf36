#pragma once
// The installer's payload: one ZIP archive with a fixed set of plain file names, checked entry by
// entry and against its SHA-256 manifest "SHA256.txt" before anything is written or removed.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"

namespace sky::setup {

// Entry name to the entry's complete bytes, the manifest included.
using payloadFiles = std::map<std::string, std::string>;

inline constexpr uint64_t kEntryLimit = 33554432;    // declared size of one entry (32 MiB)
inline constexpr uint64_t kPayloadLimit = 67108864;  // declared sizes of all entries (64 MiB)
inline constexpr std::string_view kManifestName = "SHA256.txt";

// The names a payload of the edition ("Standard" or "X1ZD") must hold, each exactly once, in the
// order the manifest lists them, the manifest last.
std::vector<std::string> acceptedNames(std::string_view edition);

// Opens the payload, reads every entry within the limits and verifies it against the manifest.
Result<payloadFiles> files(std::string_view payload, std::string_view edition);

}  // namespace sky::setup
