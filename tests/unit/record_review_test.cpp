/*
 * Tests reviewPropagation and cleanupRecords through a CommandHarness that holds a loaded
 * snapshot. reviewPropagation finds the QSO behind the selected row of the Station QSO log and
 * asks one review question. On Yes or No it rewrites that record's Prop both in the parsed list
 * and in the stored raw QSOs array, marks the workspace unsaved and shows the table again.
 * cleanupRecords counts exact duplicates, asks once, saves a new backup snapshot and only then
 * keeps the first copy of each. Each refusal or stop is checked to leave the records and the
 * unsaved flag as they were.
 */
#include "app/record_review.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "command_harness.h"
#include "logimport/review.h"

namespace sky {
namespace {

using namespace testing;

// Stored with its keys out of order and a member the record type lacks.
const std::string kUnreviewed =
    R"j({"Station":"Q1ABC","Call":"Q2XY","Band":"144","Day":"20240102","UTC":"010203","Mode":"JT65","Prop":"","Grid":"FN42","Note":"kept"})j";
// A second QSO of the same station, already EME; Yes on it is tested below.
const std::string kConfirmed =
    R"j({"Call":"Q3AB","Band":"432","Day":"20240103","UTC":"2200","Mode":"Q65","Prop":"EME","Grid":"","Station":"Q1ABC"})j";
// Belongs to Q9ZZ, so it must never be reviewable while Q1ABC is selected.
const std::string kOtherStation =
    R"j({"Call":"Q4CD","Band":"144","Day":"20240104","UTC":"0100","Mode":"JT65","Prop":"EME","Grid":"","Station":"Q9ZZ"})j";

// The unreviewed record as the review stores it: keys in byte order, every member kept.
std::string reviewed(const std::string& prop) {
  // Only the reviewed record is re-serialised with sorted keys; the other two keep their stored
  // text, as the expected arrays below show.
  return std::string(R"({"Band":"144","Call":"Q2XY","Day":"20240102","Grid":"FN42","Mode":"JT65","Note":"kept","Prop":")") +
         prop + R"(","Station":"Q1ABC","UTC":"010203"})";
}

// The question names the call and band, adding MHz after the stored band.
const std::string kQuestion = "Review Q2XY on 144 MHz.\nYes: confirm EME.\nNo: set unverified.\nCancel: no change.";

struct ReviewHarness : CommandHarness {
  // The station box is set in lower case while records store Q1ABC, so a successful review shows
  // the station match ignores case.
  ReviewHarness() {
    load(snapshotText("[" + kUnreviewed + "," + kConfirmed + "," + kOtherStation + "]"));
    station("q1abc");
    show(view::qsoLog);
  }
};

TEST(ReviewPropagation, YesConfirmsEmeAndNoSetsUnverified) {
  struct Case {
    int answer;
    std::string prop;
  } cases[] = {{box::yes, "EME"}, {box::no, ""}};
  for (const Case& c : cases) {
    ReviewHarness h;
    // Sorted by callsign descending, the second row is Q2XY: the review follows the row, not its place.
    h.app.shown.currentTable.sort(2, true);
    h.port.row = 1;
    h.port.answer(c.answer);
    // The table count is taken first so the test can require exactly one redisplay.
    size_t shownBefore = h.port.tables.size();
    reviewPropagation(h.app);

    EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kQuestion, box::review}}));
    EXPECT_EQ(h.app.current.QSOs[0].Prop, c.prop);
    std::string stored = "[";
    stored += reviewed(c.prop) + "," + kConfirmed + "," + kOtherStation + "]";
    // The new Prop must also reach the raw QSOs text, with the other two members unchanged.
    EXPECT_EQ(h.app.current.raw.at("QSOs"), stored);
    // The other EME record of the station is untouched by the review.
    EXPECT_EQ(h.app.current.QSOs[1].Prop, "EME");
    EXPECT_TRUE(h.app.unsaved);
    ASSERT_EQ(h.port.tables.size(), shownBefore + 1);
    EXPECT_EQ(h.port.tables.back().view, view::qsoLog);
    // Column 5 of the redisplayed first row shows the new Prop value.
    EXPECT_EQ(h.port.tables.back().table.Rows[0][5], c.prop);
  }
}

// Yes on a record that is already EME still counts as a change and sets unsaved.
TEST(ReviewPropagation, ConfirmingTheStoredValueStillRewritesAndMarksUnsaved) {
  ReviewHarness h;
  h.port.row = 1;  // Q3AB, already EME
  h.port.answer(box::yes);
  reviewPropagation(h.app);
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                              {"Review Q3AB on 432 MHz.\nYes: confirm EME.\nNo: set unverified.\nCancel: no change.",
                               box::review}}));
  EXPECT_EQ(h.app.current.QSOs[1].Prop, "EME");
  EXPECT_TRUE(h.app.unsaved);
}

TEST(ReviewPropagation, CancelOrAFailedBoxChangesNothing) {
  // 0: the box could not be shown.
  for (auto [answer, unsaved] : {std::pair{box::cancel, false}, std::pair{box::cancel, true}, std::pair{0, false}}) {
    ReviewHarness h;
    h.app.unsaved = unsaved;
    h.port.row = 0;
    h.port.answer(answer);
    auto before = recordsOf(h.app.current);
    size_t shownBefore = h.port.tables.size();
    reviewPropagation(h.app);
    EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kQuestion, box::review}}));
    EXPECT_EQ(recordsOf(h.app.current), before);
    EXPECT_EQ(h.app.unsaved, unsaved);
    EXPECT_EQ(h.port.tables.size(), shownBefore);
  }
}

TEST(ReviewPropagation, RefusesWhatIsNoQsoOfTheStationInItsLog) {
  const std::string notQso = "Select a QSO in Station QSO log";
  const std::string notOwn = "Selected QSO does not belong to the selected station";
  struct Case {
    const char* what;
    void (*arrange)(ReviewHarness&);
    std::string message;
  } cases[] = {
      {"another view", [](ReviewHarness& h) { h.show(view::bandAudit), h.port.row = 0; }, notQso},
      {"no row", [](ReviewHarness& h) { h.port.row = -1; }, notQso},
      {"row past the table", [](ReviewHarness& h) { h.port.row = 2; }, notQso},
      {"results emptied", [](ReviewHarness& h) { h.app.clearView(), h.port.row = 0; }, notQso},
      {"log of another station",
       [](ReviewHarness& h) {
         // The log is built for Q9ZZ and the box is then switched back, so the shown row belongs
         // to a station other than the selected one.
         h.station("Q9ZZ");
         h.show(view::qsoLog);
         h.station("Q1ABC");
         h.port.row = 0;
       },
       notOwn},
      {"id outside the QSOs",
       [](ReviewHarness& h) {
         // Index 3 is one past the three QSOs and is refused with the same message as a foreign
         // record.
         h.app.shown.currentTable.IDs[0] = 3;
         h.port.row = 0;
       },
       notOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReviewHarness h;
    c.arrange(h);
    auto before = recordsOf(h.app.current);
    h.port.boxes.clear();
    reviewPropagation(h.app);
    expectFailure(h.port, c.message);
    // Only the error box appears, so each refusal comes before the review question.
    EXPECT_EQ(h.port.boxes.size(), 1u);
    EXPECT_EQ(recordsOf(h.app.current), before);
    EXPECT_FALSE(h.app.unsaved);
  }
}

TEST(ReviewPropagation, AStoredArrayOutOfStepWithTheListChangesNothing) {
  ReviewHarness h;
  // The raw array drops its third member and no longer matches the three parsed QSOs, so the
  // review writes neither.
  h.app.current.raw["QSOs"] = "[" + kUnreviewed + "," + kConfirmed + "]";
  auto before = recordsOf(h.app.current);
  h.port.row = 0;
  h.port.answer(box::yes);
  reviewPropagation(h.app);
  expectFailure(h.port, "Inconsistent contact array");
  EXPECT_EQ(recordsOf(h.app.current), before);
  EXPECT_FALSE(h.app.unsaved);
}

// ---- cleanupRecords ----

// Q2XY stored twice (the copy with its keys in another order and other white space), one evidence
// row stored three times.
const std::string kCopy =
    R"j({ "Grid":"FN42", "Call":"Q2XY","Band":"144","Day":"20240102","UTC":"010203","Mode":"JT65","Prop":"","Station":"Q1ABC","Note":"kept" })j";
// Stored three times below; only its first copy survives cleanup.
const std::string kRow =
    R"j({"Call":"Q5EE","Band":"144","Date":"","Grid":"JO20","Source":"Skyrill:x:a.txt","Kind":"EME tagged (undated)","Year":0})j";
const std::string kOtherRow =
    R"j({"Call":"Q6FF","Band":"144","Date":"","Grid":"","Source":"Skyrill:x:a.txt","Kind":"EME tagged (undated)","Year":0})j";

struct CleanupHarness : CommandHarness {
  CleanupHarness() {
    load(snapshotText("[" + kUnreviewed + "," + kCopy + "," + kConfirmed + "]",
                               "[" + kRow + "," + kRow + "," + kOtherRow + "," + kRow + "]"));
    station("q1abc");
  }
  // The backup path is only named here; the test chooses it in the dialog.
  std::string backup = dir.file("backup.json");
};

// The counts are the copies to be removed, not the records kept.
const std::string kCleanupQuestion =
    "Remove 2 exact evidence duplicates and 1 exact QSO duplicates? First save a new backup snapshot.";

TEST(CleanupRecords, SavesABackupThenKeepsTheFirstCopyOfEach) {
  CleanupHarness h;
  h.port.answer(box::yes);
  h.port.choose(h.backup);
  cleanupRecords(h.app);

  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kCleanupQuestion, box::question}}));
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::save, "json"}}));
  // The backup holds the workspace as it was.
  auto saved = loadWorkspace(h.backup);
  ASSERT_TRUE(saved.ok()) << saved.error.text();
  EXPECT_EQ(saved.value.QSOs.size(), 3u);
  EXPECT_EQ(saved.value.Evidence.size(), 4u);
  EXPECT_EQ(saved.value.raw.at("Profile"), "\"Q1ABC\"");

  // The survivors keep their original stored text and their relative order.
  EXPECT_EQ(h.app.current.raw.at("QSOs"), "[" + kUnreviewed + "," + kConfirmed + "]");
  EXPECT_EQ(h.app.current.raw.at("Evidence"), "[" + kRow + "," + kOtherRow + "]");
  ASSERT_EQ(h.app.current.QSOs.size(), 2u);
  EXPECT_EQ(h.app.current.QSOs[0].Call, "Q2XY");
  EXPECT_EQ(h.app.current.QSOs[1].Call, "Q3AB");
  ASSERT_EQ(h.app.current.Evidence.size(), 2u);
  EXPECT_EQ(h.app.current.Evidence[1].Call, "Q6FF");
  EXPECT_TRUE(h.app.unsaved);
  ASSERT_FALSE(h.port.tables.empty());
  // After cleanup the DX targets view is shown.
  EXPECT_EQ(h.port.tables.back().view, view::dxTargets);
  EXPECT_TRUE(h.port.errors().empty());
}

TEST(CleanupRecords, WithoutDuplicatesOnlyTellsSo) {
  CommandHarness h;
  h.load(snapshotText("[" + kUnreviewed + "," + kConfirmed + "]", "[" + kRow + "]"));
  cleanupRecords(h.app);
  // With nothing to remove, only a notice appears and no backup is requested.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"No exact duplicate records found.", box::notice}}));
  EXPECT_TRUE(h.port.pickRequests.empty());
  EXPECT_FALSE(h.app.unsaved);
}

TEST(CleanupRecords, NoCancelAndAFailedBackupRemoveNothing) {
  struct Case {
    const char* what;
    void (*arrange)(CleanupHarness&);
    std::string error;  // empty: the command stops quietly; "create": the creation error for the backup
    bool backupAfter;   // a file named like the backup exists afterwards
  } cases[] = {
      {"No", [](CleanupHarness& h) { h.port.answer(box::no); }, "", false},
      {"dialog cancelled",
       [](CleanupHarness& h) {
         h.port.answer(box::yes);
         h.port.cancelPick();
       },
       "", false},
      {"dialog failed",
       [](CleanupHarness& h) {
         h.port.answer(box::yes);
         h.port.failPick("Select a local or removable-drive file");
       },
       "Select a local or removable-drive file", false},
      {"backup name taken",
       [](CleanupHarness& h) {
         // The backup name already exists and is never replaced, so creation fails and the file
         // stays afterwards.
         h.write("backup.json", "precious");
         h.port.answer(box::yes);
         h.port.choose(h.backup);
       },
       "create", true},
      {"backup write failed",
       [](CleanupHarness& h) {
         // The write fails after the name is picked, and no backup file is left behind.
         platform::failNext(platform::FileOp::write, 1, "write backup.json: disk full");
         h.port.answer(box::yes);
         h.port.choose(h.backup);
       },
       "write backup.json: disk full", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each stop runs with unsaved both false and true, because it must keep either value.
    for (bool unsaved : {false, true}) {
      CleanupHarness h;
      h.app.unsaved = unsaved;
      c.arrange(h);
      auto before = recordsOf(h.app.current);
      cleanupRecords(h.app);

      EXPECT_EQ(h.port.questions(), std::vector<std::string>{kCleanupQuestion});
      expectBackupStop(h.port, h.backup, c.error, c.backupAfter);
      EXPECT_EQ(recordsOf(h.app.current), before);
      EXPECT_EQ(h.app.unsaved, unsaved);
    }
  }
}

TEST(CleanupRecords, AStoredRecordThatIsNoObjectIsReported) {
  CleanupHarness h;
  // An evidence member that is a bare number fails as a non-object, and nothing is removed.
  h.app.current.raw["Evidence"] = "[" + kRow + ",7]";
  auto before = recordsOf(h.app.current);
  cleanupRecords(h.app);
  expectFailure(h.port, "expected an object, found a number at offset 0");
  EXPECT_EQ(recordsOf(h.app.current), before);
  EXPECT_FALSE(h.app.unsaved);
}

}  // namespace
}  // namespace sky
