#pragma once
// Taking an installation's files away all or nothing: every file that the removal would delete is
// held first, so that no other program can open it meanwhile, and only when every one of them is
// held and marked does any go. A file that cannot be held or marked ends the removal with nothing
// deleted. Also the clean-up of staging folders that a killed installer left behind.
#include <string>
#include <string_view>

#include "base/error.h"
#include "setup/payload.h"

namespace sky::setup {

// Deletes every payload file of `versionFolder` that is a regular file (not followed through links)
// holding exactly the payload's bytes; files that differ, cannot be read or are missing are left
// alone. A read-only mark is cleared only on a file whose bytes were found to match, and put back
// when the removal stops. On an error nothing was deleted (unless the system failed to delete a
// file already marked, which the error then says).
Error removeFiles(const std::string& versionFolder, const payloadFiles& payload);

// Whether `name` is that of a staging folder: ".sk-setup-" and one or more decimal digits.
bool stagingName(std::string_view name);

// Removes every staging folder in `installRoot` that holds nothing but regular files named as
// payload files (an empty one too). Anything else there is left alone; failures are ignored, a
// leftover folder is only untidy. The caller holds the edition's lock, so no installer is writing
// into one of them.
void removeLeftoverStaging(const std::string& installRoot, const payloadFiles& payload);

}  // namespace sky::setup
