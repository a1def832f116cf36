#pragma once
// Tracked sources: every directory import stamps its rows with an id naming the imported file by
// content and name, so that one file's contribution can be listed and taken out again.
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/table_data.h"
#include "workspace/workspace.h"

namespace sky {

inline constexpr std::string_view kSourcePrefix = "Skyrill:";

// The last element of a chosen path, without folders or drive.
std::string_view baseName(std::string_view path);

// "Skyrill:" + SHA-256 of the file's bytes as read (before decoding) in lower-case hex + ":" + the
// file's base name. Fails only when the system's hash service fails.
Result<std::string> sourceId(std::string_view bytes, std::string_view name);

// Rows carrying such an id can be removed again; every other source is protected.
bool trackedSource(std::string_view source);

// The "Manage imported directory files" table: each tracked source with its number of evidence rows,
// in ascending byte order of the id.
tableData trackedSources(const workspace& ws);

// Drops every evidence row whose Source equals `source`, together with its stored element, and keeps
// the stored text of every other element byte for byte, in order; returns how many rows went.
// A failure changes nothing.
Result<int> removeDirectorySource(workspace& ws, std::string_view source);

}  // namespace sky
