// File selection: the path the dialog returned, and where its links lead, must be local.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/import_command.h"
#include "app/pick.h"
#include "app/profile.h"
#include "command_harness.h"
#include "platform/local.h"

namespace sky {
namespace {

using testing::CommandHarness;
using testing::FakePort;

// Made-up drives (C: fixed, E: removable, N: network, D: optical) and links between them.
struct PickHarness : CommandHarness {
  PickHarness() {
    // Drive type comes from the first character alone, so UNC and prefixed paths, which start with
    // a backslash, get noRootDir.
    localRule = [](const std::string& p) {
      return platform::localWith(p, [](const std::string& path) {
        switch (path[0]) {
          case 'C': return platform::DriveType::fixed;
          case 'E': return platform::DriveType::removable;
          case 'N': return platform::DriveType::remote;
          case 'D': return platform::DriveType::cdrom;
          default: return platform::DriveType::noRootDir;
        }
      });
    };
    // Any path containing "missing" fails with a system-style message, a path in links maps to its
    // target, and any other path resolves to itself; every call is counted.
    app.env.resolveLinks = [this](const std::string& p) {
      Result<std::string> r;
      ++resolutions;
      if (p.find("missing") != std::string::npos) {
        r.error = Error::of("resolve " + p + ": The system cannot find the file specified.");
        return r;
      }
      auto it = links.find(p);
      r.value = it == links.end() ? p : it->second;
      return r;
    };
  }
  std::map<std::string, std::string> links;
  int resolutions = 0;
};

TEST(Pick, WhatTheDialogIsGiven) {
  struct Case {
    const char* kind;
    fileFilter filter;
  } cases[] = {
      {"adi", {"ADIF files (*.adi;*.adif)", "*.adi;*.adif"}},
      {"log", {"Cabrillo files (*.log;*.cbr;*.txt)", "*.log;*.cbr;*.txt"}},
      {"txt", {"Text files (*.txt)", "*.txt"}},
      {"json", {"Saved EME database (*.json)", "*.json"}},
      {"csv", {"CSV files (*.csv)", "*.csv"}},
      {"", {"CSV files (*.csv)", "*.csv"}},
  };
  // An empty kind falls back to the CSV filter.
  for (const Case& c : cases) EXPECT_EQ(filterFor(c.kind), c.filter) << c.kind;
  EXPECT_EQ(proposedName("json"), "Skyrill_snapshot.json");
  EXPECT_EQ(proposedName("csv"), "Skyrill_snapshot.csv");
  EXPECT_EQ(pickFlags(PickMode::save), 0x8080Eu);
  EXPECT_EQ(pickFlags(PickMode::open), 0x8180Cu);
  // The failure code appears in lower-case hex without padding.
  EXPECT_EQ(pickFailure(0x3002).text(), "File selection failed: 3002");
  EXPECT_EQ(pickFailure(0xFFFF).text(), "File selection failed: ffff");
}

TEST(Pick, CancelAndDialogFailurePassThrough) {
  PickHarness h;
  h.port.cancelPick();
  auto cancelled = pickLocal(h.app, PickMode::open, "adi");
  EXPECT_TRUE(cancelled.ok());
  EXPECT_EQ(cancelled.value, "");
  h.port.failPick("File selection failed: 3002");
  auto failed = pickLocal(h.app, PickMode::save, "json");
  EXPECT_EQ(failed.error.text(), "File selection failed: 3002");
  // Neither a cancel nor a dialog error reaches link resolution.
  EXPECT_EQ(h.resolutions, 0);
  EXPECT_EQ(h.port.pickRequests,
            (std::vector<FakePort::Pick>{{PickMode::open, "adi"}, {PickMode::save, "json"}}));
}

TEST(Pick, TheRuleBeforeAndAfterLinks) {
  struct Case {
    PickMode mode;
    const char* chosen;
    const char* result;  // the path handed to the command
    const char* error;
  } cases[] = {
      {PickMode::open, "C:\\logs\\station.adi", "C:\\logs\\station.adi", ""},
      {PickMode::open, "E:\\stick\\station.adi", "E:\\stick\\station.adi", ""},
      {PickMode::open, "C:\\logs\\linked.adi", "E:\\stick\\station.adi", ""},
      {PickMode::open, "N:\\share\\station.adi", "", "Select a local or removable-drive file"},
      {PickMode::open, "D:\\disc\\station.adi", "", "Select a local or removable-drive file"},
      {PickMode::open, "\\\\server\\share\\station.adi", "", "Select a local or removable-drive file"},
      {PickMode::open, "\\\\?\\C:\\logs\\station.adi", "", "Select a local or removable-drive file"},
      {PickMode::open, "C:\\logs\\station.adi:hidden", "", "Select a local or removable-drive file"},
      {PickMode::open, "C:\\junction\\station.adi", "", "Resolved file is not local"},
      {PickMode::open, "C:\\logs\\missing.adi", "",
       "resolve C:\\logs\\missing.adi: The system cannot find the file specified."},
      // Save: the folder is resolved, the name kept; the file need not exist.
      {PickMode::save, "C:\\out\\new.json", "C:\\out\\new.json", ""},
      {PickMode::save, "C:\\linked\\new.json", "E:\\stick\\new.json", ""},
      {PickMode::save, "C:\\new.json", "C:\\new.json", ""},
      {PickMode::save, "C:\\junction\\new.json", "", "Output folder is not local"},
      {PickMode::save, "N:\\share\\new.json", "", "Select a local or removable-drive file"},
      {PickMode::save, "C:\\out\\new.json:stream", "", "Select a local or removable-drive file"},
      {PickMode::save, "C:\\missing\\new.json", "",
       "resolve C:\\missing: The system cannot find the file specified."},
  };
  for (const Case& c : cases) {
    // A fresh harness per case keeps the link table and resolution count separate.
    PickHarness h;
    // linked.adi and C:\linked lead to the removable drive and are accepted; the junction entries
    // lead to a network share or UNC path and fail after resolution, with a message different from
    // the refusal of the chosen path itself.
    h.links = {{"C:\\logs\\linked.adi", "E:\\stick\\station.adi"},
               {"C:\\junction\\station.adi", "N:\\share\\station.adi"},
               {"C:\\linked", "E:\\stick"},
               {"C:\\junction", "\\\\server\\share"}};
    h.port.choose(c.chosen);
    // Every case uses the json kind; the mode decides whether the file or its folder is resolved.
    auto r = pickLocal(h.app, c.mode, "json");
    // Success shows as empty error text and failure as an empty value, so both are compared for
    // each case.
    EXPECT_EQ(r.error.text(), c.error) << c.chosen;
    EXPECT_EQ(r.value, c.result) << c.chosen;
  }
}

TEST(Pick, CommandsRefuseAPathThatIsNotLocal) {
  PickHarness h;
  h.station("Q1ABC");
  h.links = {{"C:\\logs\\linked.adi", "N:\\share\\station.adi"}};
  h.port.choose("C:\\logs\\linked.adi");
  // The import stops at the path check, before asking any question or marking the profile unsaved.
  importFile(h.app, false);
  testing::expectFailure(h.port, "Resolved file is not local");
  EXPECT_TRUE(h.port.questions().empty());
  EXPECT_FALSE(h.app.unsaved);

  PickHarness s;
  // Save resolves the folder, so linking the folder alone is enough to refuse it.
  s.links = {{"C:\\junction", "\\\\server\\share"}};
  s.port.choose("C:\\junction\\Skyrill_snapshot.json");
  saveProfile(s.app);
  testing::expectFailure(s.port, "Output folder is not local");
}

TEST(Pick, SavesIntoTheResolvedFolder) {
  // A real folder reached through the link table: the snapshot lands where the link leads.
  CommandHarness h;
  std::string real = h.dir.file("real");
  // A false result means the folder was created; alias itself is never created, so the save can
  // only succeed inside the resolved folder.
  ASSERT_FALSE(platform::createDirectory(real));
  std::string alias = h.dir.file("alias");
  h.app.env.resolveLinks = [&](const std::string& p) {
    Result<std::string> r;
    r.value = p == alias ? real : p;
    return r;
  };
  h.port.choose(platform::joinPath(alias, "copy.json"));
  saveProfile(h.app);
  EXPECT_TRUE(h.port.errors().empty());
  // The notice names the resolved path, not the one chosen in the dialog.
  EXPECT_EQ(h.port.notices(), std::vector<std::string>{"Snapshot saved. Original files unchanged.\n" +
                                                       platform::joinPath(real, "copy.json")});
  EXPECT_EQ(testing::names(real), std::vector<std::string>{"copy.json"});
}

}  // namespace
}  // namespace sky
