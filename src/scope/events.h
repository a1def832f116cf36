#pragma once
// Named operating events saved in the workspace, under a top-level key of the snapshot of their own,
// so that they travel with it without touching any QSO or evidence record.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {

struct savedEvent {
  std::string Name;   // trimmed; unique in upper case
  std::string Input;  // the event's date lines, trimmed as a whole
  bool Archived = false;
  bool operator==(const savedEvent&) const = default;
};

inline constexpr std::string_view eventsKey = "SkyrillOperatingEvents";
inline constexpr size_t maxEvents = 200;

// The stored events in stored order, each checked to parse as an "Operating event" and the names
// checked to be unique in upper case. No stored value (absent, blank or null) means no events.
Result<std::vector<savedEvent>> events(const workspace& ws);

// Stores the scope's Name and Input as an event with the given flag, replacing the event of the same
// name, and keeps the list sorted by upper-cased name. A damaged stored list blocks the save.
Error saveEvent(workspace& ws, const comparisonScope& scope, bool archived);

}  // namespace sky
