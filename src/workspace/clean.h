#pragma once
// The one cleaning step every QSO record passes before it may enter the workspace.
#include <string_view>

#include "base/error.h"
#include "workspace/workspace.h"

namespace sky {

// Brings each field of a record as read into its stored form and judges it. The owner is the
// transmitting station's callsign, already normalised. The cleaned contact is in `value` even when
// `error` is set (its text then being the lower-case reason), but callers use it only without one.
Result<contact> cleanContact(const contact& read, std::string_view owner);

}  // namespace sky
