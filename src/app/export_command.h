#pragma once
// "Export view CSV": the shown table, as shown, to a new CSV file.
#include "app/app.h"

namespace sky {

// Writes the shown table (with its station and scope for the scoped views) to a file the operator
// names; the file must be new and end in ".csv". A failed write leaves no file behind.
void exportView(App& app);

}  // namespace sky
