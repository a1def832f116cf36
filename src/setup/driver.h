#pragma once
// The installer's driver, without Windows: the names and places of one installation, the install
// and removal sequences with their questions and reports. Everything Windows does for it (the lock,
// message boxes, known folders, shell links, the registry, the program's own path) comes through
// SetupPort; files go through the platform layer.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.h"
#include "platform/windows_values.h"
#include "skyrill_version.h"

namespace sky::setup {

inline constexpr std::string_view kProduct = "Skyrill";
inline constexpr std::string_view kVersion = SKYRILL_VERSION;
inline constexpr std::string_view kArchitecture = "x86";
inline constexpr std::string_view kPublisher = "Halvorn Software";

// Known-folder ids as Windows numbers them.
inline constexpr int kLocalAppData = win::csidlLocalAppData;
inline constexpr int kStartMenuPrograms = win::csidlPrograms;
inline constexpr int kDesktop = win::csidlDesktopDirectory;

struct setupNames {
  std::string installRoot;
  std::string versionFolder;
  std::string programFile;
  std::string removalExecutable;
  std::string displayName;
  std::string startMenuFolder;
  std::string programShortcut;
  std::string safeStartShortcut;
  std::optional<std::string> desktopShortcut;  // only when there is a desktop folder
  std::string uninstallKey;      // under HKEY_CURRENT_USER
};

// `edition` is the edition name ("Standard", "X1ZD"); `desktop` is empty when there is none.
setupNames names(std::string_view edition, const std::string& localAppData,
                 const std::string& startMenuPrograms, const std::optional<std::string>& desktop);

using registryValues = std::vector<std::pair<std::string, std::string>>;
// The six text values of the uninstall entry.
registryValues uninstallValues(const setupNames& n);

// The title of every message box: "Skyrill <edition> Setup".
std::string boxTitle(std::string_view edition);

// Whether the command line asks for removal: the first argument is exactly "--uninstall".
bool removalRequested(const std::vector<std::string>& arguments);

enum class lockState { obtained, held, failed };

class SetupPort {
 public:
  virtual ~SetupPort() = default;
  // Takes the named lock until release(); on `failed`, `why` tells the system's reason.
  virtual lockState lock(const std::string& name, std::string& why) = 0;
  virtual void release() = 0;
  virtual Result<std::string> folder(int id) = 0;
  virtual bool ask(const std::string& question) = 0;  // true only for Yes
  virtual void report(const std::string& text) = 0;   // information box
  virtual void fail(const std::string& text) = 0;     // error box
  virtual Error shortcut(const std::string& link, const std::string& target, const std::string& arguments,
                         const std::string& description) = 0;
  virtual Error registerEntry(const std::string& key, const registryValues& values) = 0;
  // The system's result code of deleting the key (0 done, 2 not found).
  virtual long deleteEntry(const std::string& key) = 0;
  virtual Result<std::string> ownPath() = 0;  // the running installer's executable file
};

// One complete install or removal; the payload is verified first.
Error run(SetupPort& port, std::string_view payload, std::string_view edition, bool removal);

// run, with its error shown in an error box. The installer's exit status is always 0.
int setupMain(SetupPort& port, std::string_view payload, std::string_view edition,
              const std::vector<std::string>& arguments);

}  // namespace sky::setup
