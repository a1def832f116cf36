/*
 * Tests removeSource on a workspace whose evidence holds two imports of the same content, a.txt
 * and b.txt, plus one row from elsewhere, with the imported-files list shown. The command asks a
 * question, saves a backup through a save dialog, then drops the chosen source's rows from the
 * stored evidence text. The tests check the question, the dialog request, the backup's contents,
 * the stored raw text, the unsaved flag and the refreshed list. Every failure path must leave the
 * records and the unsaved flag unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/directory_commands.h"
#include "command_harness.h"
#include "directory/lookup.h"

namespace sky {
namespace {

using namespace testing;

// Rows of two imports of the same content under two names, interleaved with a row that came from
// elsewhere; a kept row carries a member the record type lacks, with white space in it.
const std::string kA1 =
    R"j({"Call":"Q1ABC","Band":"144","Date":"","Grid":"FN42","Source":"Skyrill:00ff:a.txt","Kind":"EME tagged (undated)","Year":0})j";
// The space inside "Extra":[1, 2] checks that a kept row's stored text survives byte for byte.
const std::string kB =
    R"j({"Call":"Q1ABC","Band":"144","Date":"","Grid":"FN42","Source":"Skyrill:00ff:b.txt","Kind":"EME tagged (undated)","Year":0,"Extra":[1, 2]})j";
const std::string kA2 =
    R"j({"Call":"Q2XY","Band":"432","Date":"","Grid":"","Source":"Skyrill:00ff:a.txt","Kind":"EME tagged (undated)","Year":0})j";
const std::string kOther =
    R"j({"Call":"Q3CD","Band":"144","Date":"","Grid":"","Source":"friend's snapshot","Kind":"EME tagged (undated)","Year":0})j";

const std::string kQuestion =
    "Remove this directory import? Original files and personal QSOs are retained. Save a new backup first.";

struct RemoveHarness : CommandHarness {
  RemoveHarness() {
    // The array uses mixed separators. After removal the kept rows are joined with a plain comma,
    // each with its own text intact.
    load(snapshotText(kOneQso, "[" + kA1 + ", " + kB + ",\n " + kA2 + "," + kOther + "]"));
    // This lookup row names a.txt too, yet it must survive the removal unchanged.
    storeLookup(app.current, {{"Q7GH", "", "", "", "Skyrill:00ff:a.txt", "General lookup (unverified)", 0}});
    station("q1abc");
    show(view::sources);
  }
  std::string backup = dir.file("before-removal.json");
};

// Row 0 is a.txt with two rows, kA1 and kA2. The backup keeps all four evidence rows and the
// station stored as "Q1ABC".
TEST(RemoveSource, SavesABackupThenDropsTheSelectedImportsRows) {
  RemoveHarness h;
  ASSERT_EQ(h.app.shown.currentTable.Rows,
            (std::vector<row>{{"Skyrill:00ff:a.txt", "2"}, {"Skyrill:00ff:b.txt", "1"}}));
  std::string lookup = h.app.current.raw.at("SkyrillLookup");
  h.port.row = 0;
  h.port.answer(box::yes);
  h.port.choose(h.backup);
  removeSource(h.app);

  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kQuestion, box::question}}));
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::save, "json"}}));
  // The backup still holds the removed rows.
  auto saved = loadWorkspace(h.backup);
  ASSERT_TRUE(saved.ok()) << saved.error.text();
  EXPECT_EQ(saved.value.Evidence.size(), 4u);
  EXPECT_EQ(saved.value.raw.at("Profile"), "\"Q1ABC\"");

  // The other rows keep their order and their stored text.
  EXPECT_EQ(h.app.current.raw.at("Evidence"), "[" + kB + "," + kOther + "]");
  ASSERT_EQ(h.app.current.Evidence.size(), 2u);
  EXPECT_EQ(h.app.current.Evidence[0].Source, "Skyrill:00ff:b.txt");
  EXPECT_EQ(h.app.current.Evidence[1].Source, "friend's snapshot");
  EXPECT_EQ(h.app.current.raw.at("QSOs"), kOneQso);
  EXPECT_EQ(h.app.current.raw.at("SkyrillLookup"), lookup);
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.port.tables.back().view, view::sources);
  EXPECT_EQ(h.port.tables.back().table.Rows, (std::vector<row>{{"Skyrill:00ff:b.txt", "1"}}));
}

TEST(RemoveSource, ASourceWithoutRowsLeftRemovesNothing) {
  RemoveHarness h;
  // The list was shown before the rows went some other way.
  h.load(snapshotText("[]", "[" + kB + "]"));
  h.port.row = 0;
  h.port.answer(box::yes);
  h.port.choose(h.backup);
  removeSource(h.app);
  EXPECT_TRUE(h.port.errors().empty());
  EXPECT_EQ(h.app.current.raw.at("Evidence"), "[" + kB + "]");
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.port.tables.back().table.Rows, (std::vector<row>{{"Skyrill:00ff:b.txt", "1"}}));
}

// Each case leaves the selected row naming no tracked import: another view, no row, row 2 of a
// two-row list, or a cleared view. The only box is the failure, and no dialog is opened.
TEST(RemoveSource, NeedsARowOfTheImportedFilesList) {
  struct Case {
    const char* what;
    void (*arrange)(RemoveHarness&);
  } cases[] = {
      {"another view", [](RemoveHarness& h) { h.show(view::lookup), h.port.row = 0; }},
      {"no row", [](RemoveHarness& h) { h.port.row = -1; }},
      {"row past the list", [](RemoveHarness& h) { h.port.row = 2; }},
      {"results emptied", [](RemoveHarness& h) { h.app.clearView(), h.port.row = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveHarness h;
    c.arrange(h);
    auto before = recordsOf(h.app.current);
    removeSource(h.app);
    expectFailure(h.port, "Select a tracked directory import");
    EXPECT_EQ(h.port.boxes.size(), 1u);
    EXPECT_TRUE(h.port.pickRequests.empty());
    EXPECT_EQ(recordsOf(h.app.current), before);
    EXPECT_FALSE(h.app.unsaved);
  }
}

TEST(RemoveSource, NoCancelAndAFailedBackupRemoveNothing) {
  struct Case {
    const char* what;
    void (*arrange)(RemoveHarness&);
    // backupAfter says whether a file remains at the backup path afterwards, as the "precious"
    // file does when the name is taken.
    std::string error;  // empty: the command ends quietly; "create": the creation error of the backup
    bool backupAfter;
  } cases[] = {
      {"No", [](RemoveHarness& h) { h.port.answer(box::no); }, "", false},
      {"dialog cancelled",
       [](RemoveHarness& h) {
         h.port.answer(box::yes);
         h.port.cancelPick();
       },
       "", false},
      {"dialog failed",
       [](RemoveHarness& h) {
         h.port.answer(box::yes);
         h.port.failPick("Output folder is not local");
       },
       "Output folder is not local", false},
      {"backup name taken",
       [](RemoveHarness& h) {
         h.write("before-removal.json", "precious");
         h.port.answer(box::yes);
         h.port.choose(h.backup);
       },
       "create", true},
      {"backup flush failed",
       [](RemoveHarness& h) {
         platform::failNext(platform::FileOp::flush, 1, "flush before-removal.json: I/O error");
         h.port.answer(box::yes);
         h.port.choose(h.backup);
       },
       "flush before-removal.json: I/O error", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs with the flag both clear and set, and the flag must keep its value.
    for (bool unsaved : {false, true}) {
      RemoveHarness h;
      h.app.unsaved = unsaved;
      h.port.row = 1;
      c.arrange(h);
      auto before = recordsOf(h.app.current);
      size_t tables = h.port.tables.size();
      removeSource(h.app);
      EXPECT_EQ(h.port.questions(), std::vector<std::string>{kQuestion});
      expectBackupStop(h.port, h.backup, c.error, c.backupAfter);
      EXPECT_EQ(recordsOf(h.app.current), before);
      EXPECT_EQ(h.app.unsaved, unsaved);
      EXPECT_EQ(h.port.tables.size(), tables);
    }
  }
}

TEST(RemoveSource, StoredEvidenceOutOfStepIsReportedAfterTheBackup) {
  RemoveHarness h;
  // The raw evidence now holds two rows while four are parsed; the mismatch is reported only after
  // the backup is written, which stays on disk.
  h.app.current.raw["Evidence"] = "[" + kA1 + "," + kB + "]";
  auto before = recordsOf(h.app.current);
  h.port.row = 0;
  h.port.answer(box::yes);
  h.port.choose(h.backup);
  removeSource(h.app);
  expectFailure(h.port, "Evidence length mismatch");
  EXPECT_EQ(recordsOf(h.app.current), before);
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_TRUE(exists(h.backup));
}

}  // namespace
}  // namespace sky
