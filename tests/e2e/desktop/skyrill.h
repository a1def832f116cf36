#pragma once
// Skyrill.exe as the cases see it: the builds under test, a running program in a case folder with its
// diagnostics log, the main window's controls by id, and the tables SkyrillQuery prints for comparison.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ids.h"
#include "skyrill_version.h"
#include "case_folder.h"
#include "driver.h"

namespace e2e {

// The program's own names of its controls and commands (app/ids.h).
using sky::Control;
using sky::idOf;
using sky::ScopeField;
namespace command = sky::command;
namespace scopeCommand = sky::scopeCommand;

inline constexpr const char* kVersion = SKYRILL_VERSION " Development Preview";
inline constexpr const char* kFailedSummary = "Operation failed. See error dialog; no source file was changed.";
inline constexpr const char* kSelectionError = "Enter transmitting station callsign and select a band";

// The architecture name the program writes into its first log line.
inline std::string buildArchitecture() { return sizeof(void*) == 4 ? "386" : "amd64"; }

struct Build {
  std::string edition;  // "standard" or "x1zd"
  std::wstring exe;     // empty when the build is not there
};
// The build from the environment variable (SKYRILL_EXE_STANDARD, ...); the path is empty when unset or
// missing.
Build build(const char* edition, bool hooks = false);
std::wstring queryExe();
std::wstring demoSnapshot();

// The caption bar a screenshot of the program's main window or scope dialog gets: the edition's caption
// colours while its theme is in force, the system's caption in safe start.
Caption programCaption(const Build& b, bool themed = true, bool sizable = true);

// Ends a case early, as skipped, when a program it needs was not built.
#define SKYRILL_REQUIRE(path, what)                                     \
  do {                                                                  \
    if ((path).empty()) {                                               \
      GTEST_SKIP() << what << " is not built (see tests/e2e/desktop)"; \
    }                                                                   \
  } while (0)

// A started Skyrill.exe.
class Skyrill {
 public:
  // Starts the build in the case folder; `env` adds entries (e.g. SKYRILL_TEST_THROW); `workingFolder`
  // is the folder it runs in (the driver's when empty).
  Skyrill(const Build& b, const CaseFolder& folder, std::vector<std::wstring> args = {},
          std::map<std::wstring, std::wstring> env = {}, const std::wstring& workingFolder = L"");
  ~Skyrill();

  // Waits for the main window and for the log line that ends the start-up ("Normal start ready" or
  // "Safe start ready"), answering No to the x1zd edition's start-up offers. Throws on timeout.
  void waitReady();

  const Build& build() const { return build_; }
  Program& program() { return program_; }
  DWORD pid() const { return program_.pid(); }
  HWND main() const { return main_; }
  HWND control(Control id) const { return GetDlgItem(main_, idOf(id)); }
  std::wstring textOf(Control id) const { return text(control(id)); }
  std::string summary() const { return narrow(textOf(Control::summary)); }

  std::wstring diagnosticsFolder() const;
  // The log this start created (the file that was not in the folder before it), or empty.
  std::wstring logPath() const;
  std::vector<std::string> logLines() const;
  bool waitLogLine(const std::string& text, Duration limit = kWait) const;  // a stage line ending in text

  // Closes the window with WM_CLOSE and waits for the end; the exit code, or nothing if it still runs.
  std::optional<DWORD> close();

 private:
  Build build_;
  std::wstring temp_;
  std::vector<std::wstring> logsBefore_;
  Program program_;
  HWND main_ = nullptr;
};

// The stage text of a log line ("<timestamp> <text>"), or nothing when the line has no RFC 3339 UTC stamp
// with a trimmed fraction.
std::optional<std::string> stageOf(const std::string& line);

// Copies the snapshot as the edition's local profile under the case's LOCALAPPDATA.
std::wstring installProfile(const CaseFolder& folder, const std::string& edition, const std::wstring& snapshot);

// SkyrillQuery's table for a selection: headers and rows as "Export view CSV" would write them, less the
// export's context columns and formula guards, i.e. the cells of the list view; and the summary line.
struct Table {
  std::vector<std::wstring> headers;
  std::vector<std::vector<std::wstring>> rows;
  std::string summary;
};
// `snapshot` is the demo snapshot unless given.
Table queryTable(const std::vector<std::wstring>& selection, std::wstring snapshot = {});
std::vector<std::vector<std::string>> parseCsv(const std::string& text);

}  // namespace e2e
