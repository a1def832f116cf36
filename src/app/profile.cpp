/*
 * Reads the workspace from disk and writes it back: the local profile below the local application
 * data folder, snapshots the operator picks, and the start-up load. Every load goes through
 * openProfile, which swaps in the loaded workspace, resets the monitor, import, skim and scope
 * state tied to the old one, and refreshes the table. A local save writes a stamped temporary
 * file, moves any existing profile aside as a backup, then renames the temporary into place, so a
 * failed rename can put the old profile back. Start-up tries the profile, then for the x1zd
 * edition an earlier store and a bundled seed, each only if the steps before it loaded nothing.
 */
#include "app/profile.h"

#include <cstdio>

#include "app/refresh.h"
#include "base/json.h"
#include "base/text.h"
#include "base/utc.h"
#include "platform/file.h"
#include "workspace/fields.h"
#include "workspace/workspace.h"

namespace sky {

using platform::joinPath;

namespace {

// A file the command made and must not leave behind, whatever way the command ends.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  // Copying is deleted so exactly one object owns the name; a copy would try to remove the same
  // file twice.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // After a successful move the name is gone and removing it fails harmlessly.
  ~TemporaryFile() { (void)platform::removeFile(path_); }

 private:
  std::string path_;
};

// The extension is the text from the last full stop, unless a folder separator follows it.
bool jsonExtension(const std::string& path) {
  // Only the last full stop counts, and the comparison is case-insensitive: "a.b\c" gives false
  // because a separator follows the dot, "snap.Json" gives true.
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  if (path.find_first_of("/\\", dot) != std::string::npos) return false;
  return upperAscii(path.substr(dot)) == ".JSON";
}

// The "Profile" value of a loaded document, when it is a JSON string; else empty.
std::string storedProfile(const workspace& ws) {
  // Looks in the raw document entries, so a missing key, a non-string value or an unquote failure
  // all give the same empty result.
  auto it = ws.raw.find("Profile");
  if (it == ws.raw.end()) return "";
  auto k = json::kind(it->second);
  if (!k.ok() || k.value != json::Kind::String) return "";
  auto text = json::unquote(it->second);
  return text.ok() ? text.value : "";
}

// Used only when both the replacing rename and the restoring rename failed: the old profile then
// exists only under the backup name, and the message tells the operator where.
std::string saveFailed(const Error& first, const std::string& backup, const Error& second) {
  return "Save failed: " + first.text() + ". Backup remains at " + backup +
         "; restore manually: " + second.text();
}

}  // namespace

// The local application data folder must be local before anything is created; the profile folder
// sits three levels below it, the last named by the edition's id.
Result<std::string> profilePath(App& app) {
  Result<std::string> result;
  if (!app.env.local(app.env.localAppData)) {
    return Error::of("Local application data folder unavailable");
  }
  std::string folder = joinPath(joinPath(joinPath(app.env.localAppData, "Halvorn"), "Skyrill"),
                                editionId(app.edition));
  if (Error e = platform::createDirectories(folder)) {
    return e;
  }
  // Links are resolved only once the folder exists, and the place they lead to must itself be
  // local, so a linked folder cannot move the profile off this machine.
  auto resolved = app.env.resolveLinks(folder);
  if (!resolved.ok() || !app.env.local(resolved.value)) {
    return Error::of("Profile folder not local");
  }
  result.value = joinPath(resolved.value, "workspace.json");
  return result;
}

// Pure path joining with fixed folder names; nothing is checked or created, so the caller resolves
// links and tests the file.
std::string defaultStorePath(const std::string& localAppData) {
  std::string path = localAppData;
  for (const char* part : {"Halvorn", "X1ZD Limited Edition", "Profile", "Halvorn", "Dunmere"}) {
    path = joinPath(path, part);
  }
  return joinPath(path, "v05_store.json");
}

// Nanoseconds take nine digits, so 5 ns appears as ".000000005"; the full stamp is 25 characters,
// well inside the 40-byte buffer.
std::string localSaveStamp(utcTime t) {
  civilTime c = civilOf(t);
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d%02u%02uT%02d%02d%02d.%09lld", c.year, c.month, c.day, c.hour, c.minute,
                c.second, c.nanoseconds);
  return buffer;
}

// Running out of memory while the snapshot is read leaves the workspace as it was; after it has
// replaced the workspace, only what is shown of it can be missing.
void openProfile(App& app, const std::string& path) {
  guarded(app, [&] {
    app.working(openingText(path));
    // A failed load returns before any app state is touched, so the previous workspace, its path
    // and its unsaved flag stay as they were.
    auto loaded = loadWorkspace(path);
    if (!loaded.ok()) {
      app.fail(loaded.error);
      return;
    }
    std::string loadedPath = path;  // copied first: the workspace, its path and flag change together
    // The monitor's file belongs to the workspace it fed; a new workspace needs a new choice.
    app.watchOn = false;
    app.watchPath.clear();
    // The last import, skim choice and comparison scope all describe the previous workspace;
    // clearing them keeps views from mixing them with the new one.
    app.lastImport = tableData{};
    app.current = std::move(loaded.value);
    app.loadedPath.swap(loadedPath);
    app.unsaved = false;
    app.lastSkim = skimChoice{};
    app.currentScope = comparisonScope{};
    app.updateScopeLabel();
    // Only the standard edition takes its station from the snapshot; a stored value that fails
    // validCall after normalising clears the field, so the previous workspace's station never
    // stays behind.
    if (app.edition == Edition::standard) {
      std::string profile = storedProfile(app.current);
      app.port.set(Control::station, validCall(normalized(profile)) ? profile : "");
    }
    // The view is cleared before the refresh so a failed rebuild cannot leave the old workspace's
    // table on screen.
    app.clearView();
    refreshDataset(app);
    app.setStatusLine("Loaded: " + path);
    app.setSummary("Loaded " + std::to_string(app.current.QSOs.size()) + " QSOs and " +
                   std::to_string(app.current.Evidence.size()) +
                   " evidence records. Original unchanged.");
  });
}

void loadProfile(App& app) {
  // Asked before the dialog opens, so a refusal costs the operator no file choice.
  if (app.unsaved && !app.ask("Discard unsaved in-memory imports and open another snapshot?")) return;
  std::string path = app.chooseFile(PickMode::open, "json");
  if (path.empty()) return;
  // A second confirmation names the chosen path; opening never writes to that file.
  if (!app.ask("Open this saved database read-only?\n\n" + path + "\n\nOriginal file remains unchanged.")) return;
  openProfile(app, path);
}

void saveProfile(App& app) {
  std::string path = app.chooseFile(PickMode::save, "json");
  if (path.empty()) return;
  // Checked after the dialog, since the operator can type any name; a name without a ".json"
  // extension is refused before anything is written.
  if (!jsonExtension(path)) return app.fail("Use a new .json filename");
  app.working(savingText(path));
  // The unsaved flag is cleared only after saveCopy succeeded; on failure it keeps its value.
  if (Error e = saveCopy(app.current, path, app.owner())) return app.fail(e);
  app.unsaved = false;
  app.setStatusLine("Saved snapshot: " + path);
  app.notice("Snapshot saved. Original files unchanged.\n" + path);
}

void saveLocal(App& app) {
  auto profile = profilePath(app);
  if (!profile.ok()) return app.fail(profile.error);
  if (!app.ask("Save the current workspace to the Skyrill profile?\nExisting Skyrill profile will be "
               "retained as a timestamped backup. Original imported files are unchanged.")) {
    return;
  }
  const std::string& target = profile.value;
  // The temporary lives beside the target, e.g. "workspace.json.<stamp>.tmp", so the later renames
  // stay within one folder and each save gets a distinct name.
  std::string temporary = target + "." + localSaveStamp(app.now()) + ".tmp";
  app.working(savingText(target));
  if (Error e = saveCopy(app.current, temporary, app.owner())) return app.fail(e);
  // Declared only after the write succeeded; from here every return removes the temporary,
  // including the failure paths.
  TemporaryFile cleanup(temporary);

  // A failing lookup stops the save before the existing profile is moved.
  auto existing = platform::pathInfo(target);
  if (!existing.ok()) return app.fail(existing.error);
  if (!existing.value.exists) {
    if (Error e = platform::renameFile(temporary, target)) return app.fail(e);
  } else {
    // Derived from the stamped temporary name, so each save's backup is distinct and an earlier
    // backup is not overwritten.
    std::string backup = temporary + ".backup.json";
    // The old profile moves aside first; if that fails nothing on disk has changed except the
    // temporary, which cleanup removes.
    if (Error e = platform::renameFile(target, backup)) return app.fail(e);
    if (Error first = platform::renameFile(temporary, target)) {
      // Tries to put the old profile back under its own name; only if this also fails does the
      // backup stay behind.
      if (Error second = platform::renameFile(backup, target)) {
        return app.fail(saveFailed(first, backup, second));
      }
      return app.fail(first);
    }
  }
  app.unsaved = false;
  app.setStatusLine("Saved local profile: " + target);
  app.notice("Saved Skyrill workspace. Original files unchanged.");
}

void startupProfile(App& app) {
  // Busy state covers the whole start-up, including every dialog and load below.
  BusyScope busy(app);
  app.port.startupStep("Render initial empty workspace");
  // The empty workspace is shown first, so the window has a table even when no load follows.
  refreshDataset(app);
  // Safe start skips every automatic load but still starts the monitor timer and marks start-up
  // complete.
  if (app.safeStart) {
    app.setSummary(
        "Safe start: no automatic database load; open a snapshot manually. Standard Windows colors "
        "are active.");
    app.port.startMonitorTimer();
    app.port.startupStep("Safe start ready");
    app.startupComplete = true;
    return;
  }

  app.port.startupStep("Check saved profile");
  auto profile = profilePath(app);
  if (profile.ok()) {
    auto info = platform::pathInfo(profile.value);
    if (info.ok() && info.value.exists) {
      app.port.startupStep("Load saved local workspace");
      openProfile(app, profile.value);
    }
  }
  // openProfile swaps loadedPath only on success, so a missing, unreadable or failed profile
  // leaves this false.
  bool profileLoaded = profile.ok() && app.loadedPath == profile.value;

  if (app.edition == Edition::x1zd && !profileLoaded && app.env.local(app.env.localAppData)) {
    auto earlier = app.env.resolveLinks(defaultStorePath(app.env.localAppData));
    if (earlier.ok() && app.env.local(earlier.value)) {
      auto info = platform::pathInfo(earlier.value);
      // The file must be a regular file no larger than kSnapshotLimit before the operator is asked
      // at all.
      if (info.ok() && info.value.regular && info.value.size <= kSnapshotLimit &&
          app.ask("Open the existing X1ZD profile read-only?\n" + earlier.value)) {
        app.port.startupStep("Load existing X1ZD profile");
        openProfile(app, earlier.value);
      }
    }
  }

  // The seed is offered only when neither the profile nor the earlier store was loaded.
  if (app.edition == Edition::x1zd && app.loadedPath.empty()) {
    std::string seed = joinPath(app.env.programFolder, "X1ZD_Reference_Seed.json");
    auto info = platform::pathInfo(seed);
    if (info.ok() && info.value.exists && app.env.local(seed) &&
        app.ask("Open the supplied private X1ZD reference seed? Existing installations remain "
                "unchanged.")) {
      app.port.startupStep("Load X1ZD reference seed");
      openProfile(app, seed);
    }
  }

  // openProfile refreshes after its own load; this covers the case where nothing was loaded or
  // every load failed.
  if (app.loadedPath.empty()) refreshDataset(app);
  app.port.startMonitorTimer();
  app.port.startupStep("Normal start ready");
  app.startupComplete = true;
}

}  // namespace sky
