// The CSV files that "Export view CSV" writes for the selections whose SkyrillQuery CSV output the
// end-to-end tests check against the same files (tests/data/query): both must be the export file.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/export_command.h"
#include "app/profile.h"
#include "command_harness.h"
#include "scope/scope.h"

namespace sky {
namespace {

using namespace testing;

TEST(QueryExport, TheDesktopExportWritesTheFilesSkyrillQueryPrints) {
  struct Case {
    std::string file, view, band, mode, name, input;
  } cases[] = {
      {"dx-targets.csv", std::string(view::dxTargets), "", "", "", ""},
      {"new-initials-spring.csv", std::string(view::newInitials), "144", "Operating event", "Spring EME",
       "2024-04-13 / 2024-04-14\n2024-05-11"},
      {"historical.csv", std::string(view::historical), "", "Selected UTC date", "", "2024-04-13"},
      {"sources.csv", std::string(view::sources), "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CommandHarness h;
    h.clock = utcTime(std::chrono::sys_days{std::chrono::year{2025} / 1 / 1});
    openProfile(h.app, testData("query/station.json"));  // the station box gets the saved station Q9XX
    ASSERT_TRUE(h.port.errors().empty());
    if (!c.mode.empty()) {
      auto scope = parseScope(c.mode, c.name, c.input);
      ASSERT_TRUE(scope.ok()) << scope.error.text();
      h.app.currentScope = scope.value;
    }
    if (!c.band.empty()) h.selectBand(c.band);
    h.show(c.view);
    std::string target = h.dir.file("export.csv");
    h.port.choose(target);
    exportView(h.app);
    EXPECT_EQ(h.port.notices(), std::vector<std::string>{"Exported: " + target});
    EXPECT_EQ(readWholeFile(target), readWholeFile(testData("query/" + c.file)));
  }
}

}  // namespace
}  // namespace sky
