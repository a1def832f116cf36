// The installer's sequences: lock, verify, names, then install or remove.
#include "setup/driver.h"

#include "app/edition.h"
#include "platform/file.h"
#include "setup/install.h"
#include "setup/payload.h"
#include "setup/removal.h"

namespace sky::setup {
namespace {

using platform::joinPath;

// 256 MiB, far above the installer's own size, bounds what readWhole will hold in memory.
constexpr int64_t kOwnSizeLimit = 268435456;  // the installer itself is a few MiB

Result<std::string> readWhole(const std::string& path) {
  auto file = platform::File::openRead(path);
  if (!file.ok()) return file.error;
  auto info = file.value.info();
  if (!info.ok()) return info.error;
  // Directories, devices and oversized files are refused before any byte is read.
  if (!info.value.regular || info.value.size > kOwnSizeLimit) {
    return Error::of("read " + path + ": not a regular file of a usable size");
  }
  std::string out;
  char buffer[65536];
  for (;;) {
    auto n = file.value.read(buffer, sizeof buffer);
    if (!n.ok()) return n.error;
    // A read of zero bytes is the end of file and the only successful return.
    if (n.value == 0) return out;
    out.append(buffer, n.value);
    // Checked while reading as well, because the file can grow after its size was taken.
    if (static_cast<int64_t>(out.size()) > kOwnSizeLimit) return Error::of("read " + path + ": file too large");
  }
}

// Puts a copy of the running installer at the removal executable's path, or finds it there.
Error placeRemovalExecutable(SetupPort& port, const std::string& path) {
  auto own = port.ownPath();
  if (!own.ok()) return own.error;
  auto bytes = readWhole(own.value);
  if (!bytes.ok()) return bytes.error;
  auto info = platform::pathInfo(path);
  if (!info.ok()) return info.error;
  // A missing removal executable gets the installer's own bytes, written through createNew and
  // flushed before close.
  if (!info.value.exists) {
    auto file = platform::File::createNew(path);
    if (!file.ok()) return file.error;
    if (Error e = file.value.writeAll(bytes.value)) return e;
    if (Error e = file.value.flush()) return e;
    return file.value.close();
  }
  auto existing = readWhole(path);
  if (!existing.ok()) return existing.error;
  // This runs after installFiles has already placed the program files, which is why the message
  // says they are installed while registration is not.
  if (existing.value != bytes.value) {
    return Error::of("existing removal executable differs; program files are installed but registration not updated");
  }
  return {};
}

// Removes a folder only when nothing is in it.
void removeIfEmpty(const std::string& path) {
  auto list = platform::listDirectory(path);
  // A failed listing or any entry left inside keeps the folder; a failed removal is ignored.
  if (list.ok() && list.value.empty()) (void)platform::removeTree(path);  // best effort
}

Error install(SetupPort& port, const setupNames& n, const payloadFiles& payload) {
  // Answering No ends the run with no error and nothing changed on disk.
  if (!port.ask("Install " + n.displayName + " for the current Windows user?\n\n" + n.versionFolder +
                "\n\nNo original logs or saved workspaces will be changed. Close any running Skyrill instance first.")) {
    return {};
  }
  // Leftover staging folders are cleared before the version folder is written or compared.
  removeLeftoverStaging(n.installRoot, payload);
  // Steps run in a fixed order and the first error stops the sequence; steps already done stay in
  // place, and the uninstall entry is registered only after the removal executable is in place.
  if (Error e = installFiles(n.versionFolder, payload)) return e;
  if (Error e = platform::createDirectories(n.startMenuFolder)) return e;
  if (Error e = port.shortcut(n.programShortcut, n.programFile, "", n.displayName)) return e;
  if (Error e = port.shortcut(n.safeStartShortcut, n.programFile, "--safe-start", n.displayName + " Safe Start")) {
    return e;
  }
  if (Error e = placeRemovalExecutable(port, n.removalExecutable)) return e;
  if (Error e = port.registerEntry(n.uninstallKey, uninstallValues(n))) return e;
  // The desktop question is asked only when a desktop folder was found, and its shortcut is the
  // last step.
  if (n.desktopShortcut && port.ask("Create a desktop shortcut?")) {
    if (Error e = port.shortcut(*n.desktopShortcut, n.programFile, "", n.displayName)) return e;
  }
  port.report("Installation complete. Open Skyrill or Safe Start from the Start menu.\n\n" + n.versionFolder);
  return {};
}

Error remove(SetupPort& port, const setupNames& n, const payloadFiles& payload) {
  if (!port.ask("Remove installed program files and shortcuts? Saved workspaces, original logs and backups will remain.")) {
    return {};
  }
  // All or nothing: a file that cannot go keeps every file, the shortcuts and the uninstall entry.
  if (Error e = removeFiles(n.versionFolder, payload)) return e;
  // Reached only when every payload file was removed, since removeFiles' error returns above.
  removeLeftoverStaging(n.installRoot, payload);
  // Files the operator added to the version folder keep it from being removed.
  removeIfEmpty(n.versionFolder);
  (void)platform::removeFile(n.programShortcut);  // shortcuts the operator removed are fine
  (void)platform::removeFile(n.safeStartShortcut);
  removeIfEmpty(n.startMenuFolder);
  if (n.desktopShortcut) (void)platform::removeFile(*n.desktopShortcut);
  // 0 means deleted and 2 means the entry was already gone; both count as success.
  long deleted = port.deleteEntry(n.uninstallKey);
  if (deleted != 0 && deleted != 2) {
    return Error::of("Program files removed but uninstall registry entry could not be removed: " + std::to_string(deleted));
  }
  port.report("Program removal finished. User data and modified files were retained. "
              "The removal executable may remain in the program parent folder.");
  return {};
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    // Only ASCII A-Z are lowered, so "X1ZD" becomes "x1zd" for the lock name and other bytes pass
    // through.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Holds the lock for the rest of a run.
class LockScope {
 public:
  // The lock is held only through the port; this object just calls release when it goes out of
  // scope.
  explicit LockScope(SetupPort& port) : port_(port) {}
  LockScope(const LockScope&) = delete;
  LockScope& operator=(const LockScope&) = delete;
  ~LockScope() { port_.release(); }

 private:
  SetupPort& port_;
};

}  // namespace

// All paths derive from the edition, product version and architecture, so each edition and version
// gets its own folder, Start menu folder, shortcuts and uninstall key, and a second version
// installs beside the first.
setupNames names(std::string_view edition, const std::string& localAppData, const std::string& startMenuPrograms,
                 const std::optional<std::string>& desktop) {
  const std::string product(kProduct), version(kVersion), arch(kArchitecture), ed(edition);
  setupNames n;
  // The install root is LocalAppData, then Programs, Halvorn, the product name and the edition,
  // joined in that order.
  n.installRoot = joinPath(joinPath(joinPath(joinPath(localAppData, "Programs"), "Halvorn"), product), ed);
  n.versionFolder = joinPath(n.installRoot, "v" + version + "-" + arch);
  n.programFile = joinPath(n.versionFolder, "Skyrill.exe");
  // The removal executable sits in the install root, beside the version folder rather than inside
  // it.
  n.removalExecutable = joinPath(n.installRoot, "Remove-" + version + "-" + arch + ".exe");
  n.displayName = product + " " + ed + " " + version + " (" + arch + ")";
  n.startMenuFolder = joinPath(joinPath(startMenuPrograms, "Halvorn"), product + " " + ed + " " + version + " " + arch);
  n.programShortcut = joinPath(n.startMenuFolder, "Skyrill.lnk");
  n.safeStartShortcut = joinPath(n.startMenuFolder, "Safe Start.lnk");
  if (desktop) n.desktopShortcut = joinPath(*desktop, n.displayName + ".lnk");
  // The key path is relative; the header places it under HKEY_CURRENT_USER.
  n.uninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Halvorn.Skyrill." + ed + "." + arch + "." + version;
  return n;
}

registryValues uninstallValues(const setupNames& n) {
  return {{"DisplayName", n.displayName},
          {"DisplayVersion", std::string(kVersion)},
          {"Publisher", std::string(kPublisher)},
          {"InstallLocation", n.versionFolder},
          {"DisplayIcon", n.programFile},
          {"UninstallString", "\"" + n.removalExecutable + "\" --uninstall"}};
}

std::string boxTitle(std::string_view edition) { return std::string(kProduct) + " " + std::string(edition) + " Setup"; }

bool removalRequested(const std::vector<std::string>& arguments) {
  // Only the first argument counts; "--uninstall" anywhere else starts an install.
  return !arguments.empty() && arguments.front() == "--uninstall";
}

Error run(SetupPort& port, std::string_view payload, std::string_view edition, bool removal) {
  std::string why;
  lockState state = port.lock(lockName(lowerAscii(edition)), why);
  // A failed lock returns before LockScope exists, so release is not called in that case.
  if (state == lockState::failed) return Error::of("Could not obtain installation lock: " + why);
  // Created before the held check, so release runs on every return after this line, including the
  // held case.
  LockScope held(port);
  if (state == lockState::held) return Error::of("Close the running Skyrill application or setup for this edition first.");

  // The payload is fully verified before any folder is looked up or anything is written or
  // removed.
  auto verified = files(payload, edition);
  if (!verified.ok()) return verified.error;
  auto local = port.folder(kLocalAppData);
  if (!local.ok()) return local.error;
  auto programs = port.folder(kStartMenuPrograms);
  if (!programs.ok()) return programs.error;
  // A missing desktop folder is not an error; it only leaves desktopShortcut empty.
  auto desktopFolder = port.folder(kDesktop);
  std::optional<std::string> desktop;
  if (desktopFolder.ok()) desktop = desktopFolder.value;

  setupNames n = names(edition, local.value, programs.value, desktop);
  return removal ? remove(port, n, verified.value) : install(port, n, verified.value);
}

int setupMain(SetupPort& port, std::string_view payload, std::string_view edition,
              const std::vector<std::string>& arguments) {
  // Any error from run is shown in an error box, and the exit status stays 0 either way.
  if (Error e = run(port, payload, edition, removalRequested(arguments))) port.fail(e.text());
  return 0;
}

}  // namespace sky::setup
