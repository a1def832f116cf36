#pragma once
// The SKIM comparison command of the x1zd edition: a candidate text rated against the station's own
// log on one band and within one scope, shown as "SKIM results". The workspace never changes.
#include "app/app.h"

namespace sky {

// "SKIM TXT..." and the "SKIM" button. A confirmed comparison becomes `lastSkim`, and its scope the
// scope in force.
void doSkim(App& app);

}  // namespace sky
