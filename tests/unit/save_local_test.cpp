/*
 * Drives saveLocal through AppHarness. The harness's fake port answers message boxes from a queue,
 * its clock sets the stamp in file names, and platform::failNext injects faults. As the tests
 * show, saving asks first, writes the workspace to a temporary file beside the profile, moves any
 * existing profile aside to that name plus ".backup.json", and then moves the temporary file into
 * place. Every failure is reported, leaves the previous profile as it was where it can, and keeps
 * the unsaved flag set.
 */
#include <gtest/gtest.h>

#include <chrono>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/profile.h"
#include "app_harness.h"
#include "base/utf16.h"
#include "platform/fault.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using namespace testing;

constexpr const char* kSaveQuestion =
    "Save the current workspace to the Skyrill profile?\nExisting Skyrill profile will be retained as a "
    "timestamped backup. Original imported files are unchanged.";
constexpr const char* kSaved = "Saved Skyrill workspace. Original files unchanged.";

// ---- Save local workspace ----

TEST(SaveLocal, FirstSaveCreatesTheProfileWithoutBackup) {
  // The station is set here to check that it is stored as the Profile member.
  AppHarness h;
  h.station("Q1ABC");
  h.app.unsaved = true;
  h.port.answer(box::yes);
  saveLocal(h.app);
  std::string profile = profileOf(h);
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kSaveQuestion, box::question}, {kSaved, box::notice}}));
  EXPECT_EQ(h.port.statusLine(), "Saved local profile: " + profile);
  EXPECT_FALSE(h.app.unsaved);
  // With no earlier profile no backup is made, so only workspace.json exists.
  EXPECT_EQ(names(folderOf(profile)), std::vector<std::string>{"workspace.json"});
  auto saved = loadWorkspace(profile);
  ASSERT_TRUE(saved.ok()) << saved.error.text();
  EXPECT_EQ(saved.value.raw["Profile"], "\"Q1ABC\"");
}

TEST(SaveLocal, EachLaterSaveLeavesOneMoreBackup) {
  AppHarness h;
  h.port.answer(box::yes);
  saveLocal(h.app);
  std::string profile = profileOf(h);
  std::string first = readWholeFile(profile);

  // commit returns an error whose text is empty on success.
  ASSERT_TRUE(commit(h.app.current, {contact{"Q2XY", "144", "20240102", "010203", "JT65", "EME", "", "Q1ABC"}})
                  .text()
                  .empty());
  h.app.unsaved = true;
  h.port.answer(box::yes);
  saveLocal(h.app);
  // The backup name is the profile's file name, the clock stamp, ".tmp" and ".backup.json", so the
  // previous profile is kept under the temporary file's name with a suffix.
  std::string backup = "workspace.json.20250314T092653.000000007.tmp.backup.json";
  EXPECT_EQ(names(folderOf(profile)), (std::vector<std::string>{"workspace.json", backup}));
  EXPECT_EQ(readWholeFile(platform::joinPath(folderOf(profile), backup)), first);
  auto saved = loadWorkspace(profile);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value.QSOs.size(), 1u);
  EXPECT_FALSE(h.app.unsaved);

  // Moving the clock one nanosecond changes the last stamp field from 000000007 to 000000008, so
  // each save leaves its own backup and none is overwritten.
  h.clock += std::chrono::nanoseconds{1};
  h.port.answer(box::yes);
  saveLocal(h.app);
  EXPECT_EQ(names(folderOf(profile)),
            (std::vector<std::string>{"workspace.json", backup,
                                      "workspace.json.20250314T092653.000000008.tmp.backup.json"}));
}

TEST(SaveLocal, NoOrAFailedProfilePathWritesNothing) {
  AppHarness h;
  h.app.unsaved = true;
  h.port.answer(box::no);
  saveLocal(h.app);
  std::string profile = profileOf(h);
  EXPECT_TRUE(names(folderOf(profile)).empty());
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kSaveQuestion, box::question}}));

  h.port.boxes.clear();
  // With localRule refusing every path the profile location is unavailable, so the error comes
  // before any question is asked.
  h.localRule = [](const std::string&) { return false; };
  saveLocal(h.app);  // no question
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{{"Local application data folder unavailable", box::error}}));
  EXPECT_TRUE(h.app.unsaved);
}

// A profile in place with known content, the workspace changed since, and the flag set.
struct SavedProfile : AppHarness {
  SavedProfile() {
    port.answer(box::yes);
    saveLocal(app);
    profile = profileOf(*this);
    folder = folderOf(profile);
    before = readWholeFile(profile);
    port.boxes.clear();
    EXPECT_FALSE(commit(app.current, {contact{"Q2XY", "144", "20240102", "010203", "JT65", "EME", "", "Q1ABC"}}));
    app.unsaved = true;
    clock += std::chrono::seconds{1};
    port.answer(box::yes);
  }
  // The stamp here is one second later than the first save's, following the clock step in the
  // constructor.
  std::string temporary() const { return profile + ".20250314T092654.000000007.tmp"; }
  std::string backup() const { return temporary() + ".backup.json"; }

  std::string profile, folder, before;
};

// The write fails, no temporary file remains, and the profile keeps its bytes.
TEST(SaveLocal, WriteFailureLeavesNoTemporaryFile) {
  SavedProfile h;
  platform::failNext(platform::FileOp::write, 1, "disk full");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"disk full"});
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

// The rename that moves the profile aside fails, so the profile keeps its name and bytes, and the
// in-memory workspace still holds its new QSO.
TEST(SaveLocal, ProfileThatCannotBeMovedAsideStaysInPlace) {
  SavedProfile h;
  platform::failNext(platform::FileOp::rename, 1, "profile is in use");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"profile is in use"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
}

// Here the move into place fails and the backup is moved back to the profile name, leaving only
// workspace.json with its old bytes.
TEST(SaveLocal, FailedMoveIntoPlaceRestoresThePreviousProfile) {
  SavedProfile h;
  platform::failNext(platform::FileOp::rename, 1, "move refused", 1);
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"move refused"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

// When moving the backup back also fails, the message joins both errors and names the backup path.
// The folder then holds only the backup, which has the old profile's bytes.
TEST(SaveLocal, FailedRestoreNamesTheBackup) {
  SavedProfile h;
  platform::failNext(platform::FileOp::rename, 1, "move refused", 1);
  platform::failNext(platform::FileOp::rename, 1, "restore refused");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(),
            std::vector<std::string>{"Save failed: move refused. Backup remains at " + h.backup() +
                                     "; restore manually: restore refused"});
  EXPECT_EQ(h.port.summary(), kFailSummary);
  // Drops the folder and its separator to leave the bare file name that names() lists.
  auto backupName = h.backup().substr(h.folder.size() + 1);
  EXPECT_EQ(names(h.folder), std::vector<std::string>{backupName});
  EXPECT_EQ(readWholeFile(h.backup()), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

#ifdef _WIN32
// Opening the profile with FILE_SHARE_READ alone keeps Windows from renaming or deleting it while
// the handle is open. The save must therefore fail with a non-empty system message and leave the
// profile in place.
TEST(SaveLocal, ProfileHeldOpenByAnotherProgramStaysInPlace) {
  SavedProfile h;
  std::u16string wide = toUtf16(h.profile);
  HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  saveLocal(h.app);
  CloseHandle(held);
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_FALSE(h.port.errors()[0].empty());
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
}
#endif

// A failed check for an existing profile stops the save with that message and leaves the folder as
// it was.
TEST(SaveLocal, FailedExistenceCheckIsReported) {
  SavedProfile h;
  platform::failNext(platform::FileOp::pathInfo, 1, "cannot look");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"cannot look"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_TRUE(h.app.unsaved);
}

// With no earlier profile the only rename is the move into place; when it fails, the folder stays
// empty.
TEST(SaveLocal, FirstSaveWhoseMoveFailsLeavesNothing) {
  AppHarness h;
  h.app.unsaved = true;
  h.port.answer(box::yes);
  platform::failNext(platform::FileOp::rename, 1, "move refused");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"move refused"});
  EXPECT_TRUE(names(folderOf(profileOf(h))).empty());
  EXPECT_TRUE(h.app.unsaved);
}

}  // namespace
}  // namespace sky
