#pragma once
// The Directory menu's commands: imports of evidence about other stations (band lists, EME-tagged
// lists, other stations' logs), the general lookup, and taking one imported file out again.
#include "app/app.h"

namespace sky {

// "Import band list...": undated claims that the listed stations work EME on the selected band.
void importBandList(App& app);

// The four directory file kinds, one menu command each.
enum class directoryKind { tagged, general, cabrillo, adif };

// "Import EME-tagged CALL3...", "Import general lookup...", "Import Cabrillo as directory...",
// "Import ADIF as directory...".
void directoryImport(App& app, directoryKind kind);

// "Remove general lookup...".
void resetLookup(App& app);

// "Remove selected directory import...": writes a new backup snapshot, then drops the rows of the
// source selected in "Manage imported directory files".
void removeSource(App& app);

}  // namespace sky
