#pragma once
// The local profile and snapshots: when the workspace is read from disk and written back.
#include <string>

#include "app/app.h"
#include "base/error.h"

namespace sky {

// The local profile path below LOCALAPPDATA; creates its folder.
Result<std::string> profilePath(App& app);

// The x1zd edition's earlier profile below the given local application data folder.
std::string defaultStorePath(const std::string& localAppData);

// The timestamp of a local save: YYYYMMDDTHHMMSS.nnnnnnnnn in UTC, every part zero-padded.
std::string localSaveStamp(utcTime t);

// Makes the snapshot at `path` the current workspace; reports by itself.
void openProfile(App& app, const std::string& path);

// "Open snapshot...", "Save snapshot..." and "Save local workspace".
void loadProfile(App& app);
void saveProfile(App& app);
void saveLocal(App& app);

// The start-up load: the profile (unless in safe start), the x1zd edition's offers, the monitor timer.
void startupProfile(App& app);

}  // namespace sky
