#pragma once
// An application object wired to the scripted port, a temporary folder as LOCALAPPDATA and program
// folder, a fixed clock and a replaceable local-path rule (the platform's own by default).
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/profile.h"
#include "fake_port.h"
#include "platform/file.h"
#include "platform/fault.h"
#include "platform/local.h"
#include "temp_dir.h"

namespace sky::testing {

// The summary line after every reported failure.
inline constexpr const char* kFailSummary = "Operation failed. See error dialog; no source file was changed.";

// 2025-03-14 09:26:53 UTC and 7 ns.
inline utcTime fixedTime() {
  using namespace std::chrono;
  return sys_days{year{2025} / 3 / 14} + 9h + 26min + 53s + nanoseconds{7};
}

struct AppHarness {
  explicit AppHarness(Edition edition = Edition::standard)
      : app(port, edition,
            AppEnvironment{[this] { return clock; }, dir.file("LocalAppData"), dir.file("Program"),
                           [this](const std::string& p) { return localRule(p); }}) {
    EXPECT_FALSE(platform::createDirectory(dir.file("Program")));
  }

  // The station box as the operator typed it.
  void station(const std::string& text) { port.texts[Control::station] = text; }

  TempDir dir;
  platform::FailureScope failures;
  FakePort port;
  utcTime clock = fixedTime();
  std::function<bool(const std::string&)> localRule = [](const std::string& p) {
    return platform::local(p);
  };
  App app;
};

// A snapshot document with the given QSO and evidence arrays and "Profile" value (JSON texts).
inline std::string snapshotText(const std::string& qsos = "[]", const std::string& evidence = "[]",
                                const std::string& profile = "\"\"") {
  return "{\"QSOs\": " + qsos + ", \"Evidence\": " + evidence + ", \"Profile\": " + profile +
         ", \"Custom\": {\"kept\": true}}";
}

inline const char* kOneQso =
    "[{\"Call\":\"Q2XY\",\"Band\":\"144\",\"Day\":\"20240102\",\"UTC\":\"010203\",\"Mode\":\"JT65\","
    "\"Prop\":\"EME\",\"Grid\":\"FN42\",\"Station\":\"Q1ABC\"}]";

// The summary line after a document holding kOneQso and no evidence was loaded.
inline constexpr const char* kLoadedOne = "Loaded 1 QSOs and 0 evidence records. Original unchanged.";

// The names in a folder, sorted.
inline std::vector<std::string> names(const std::string& folder) {
  auto list = platform::listDirectory(folder);
  EXPECT_TRUE(list.ok()) << list.error.text();
  std::sort(list.value.begin(), list.value.end());
  return list.value;
}

inline std::string folderOf(const std::string& path) { return path.substr(0, path.find_last_of("/\\")); }

// The local profile path; failures are test failures.
inline std::string profileOf(AppHarness& h) {
  auto p = profilePath(h.app);
  EXPECT_TRUE(p.ok()) << p.error.text();
  return p.value;
}

}  // namespace sky::testing
