#pragma once
// The dataset refresh: turns the main window's selection into the table shown in the results list.
#include "app/app.h"

namespace sky {

void refreshDataset(App& app);

}  // namespace sky
