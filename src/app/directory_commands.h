#pragma once
// The Directory menu's commands: imports of evidence about other stations (band lists, EME-tagged
// lists, other stations' logs), the general lookup, and taking one imported file out again.
#include <string>

#include "app/app.h"
#include "base/error.h"
#include "directory/log_evidence.h"

namespace sky {

// "Import band list...": undated claims that the listed stations work EME on the selected band.
void importBandList(App& app);

// The four directory file kinds, one menu command each.
enum class directoryKind { tagged, general, cabrillo, adif };

// "Import EME-tagged CALL3...", "Import general lookup...", "Import Cabrillo as directory...",
// "Import ADIF as directory...".
void directoryImport(App& app, directoryKind kind);

// The steps the directory imports share with SkyrillQuery. A chosen file as every directory import
// reads it: at most 8 MiB, decoded, with the source id of its bytes and base name.
struct directoryFile {
  std::string path;
  std::string text;
  std::string source;
};
Result<directoryFile> readDirectoryFile(const std::string& path);

// The rows a file of one of the four kinds gives (for "general" the lookup's rows) and the lines or
// records excluded. A Cabrillo log is read with every QSO marked EME, as confirmed by the operator.
Result<directoryRows> readDirectoryRows(directoryKind kind, const directoryFile& file);

// "Remove general lookup...".
void resetLookup(App& app);

// "Remove selected directory import...": writes a new backup snapshot, then drops the rows of the
// source selected in "Manage imported directory files".
void removeSource(App& app);

}  // namespace sky
