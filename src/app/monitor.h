#pragma once
// The ADIF monitor: one local ADIF file re-read every five seconds, its new complete records added
// without asking each time. It reports through the workspace status line only.
#include "app/app.h"

namespace sky {

// "Watch ADIF...": choose the file, confirm once, run the first pass.
void watchStart(App& app);

// One pass; the window's timer calls it every five seconds. While a modal dialog is open
// (App::modalDepth above zero) it returns at once. Every failure, running out of memory included,
// goes to the status line and the next tick tries again.
void watchTick(App& app);

// "Stop monitor": the file stays chosen.
void stopMonitor(App& app);

// "Resume monitor": only for the file chosen for the same station.
void resumeMonitor(App& app);

}  // namespace sky
