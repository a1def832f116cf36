#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/profile.h"
#include "app_harness.h"
#include "base/utf16.h"
#include "platform/fault.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using testing::AppHarness;
using testing::FakePort;
using testing::kOneQso;
using testing::readWholeFile;
using testing::snapshotText;
using testing::writeNewFile;

constexpr const char* kFailSummary = "Operation failed. See error dialog; no source file was changed.";
constexpr const char* kSaveQuestion =
    "Save the current workspace to the Skyrill profile?\nExisting Skyrill profile will be retained as a "
    "timestamped backup. Original imported files are unchanged.";
constexpr const char* kSaved = "Saved Skyrill workspace. Original files unchanged.";
constexpr const char* kLoadedOne = "Loaded 1 QSOs and 0 evidence records. Original unchanged.";

std::string readOnlyQuestion(const std::string& path) {
  return "Open this saved database read-only?\n\n" + path + "\n\nOriginal file remains unchanged.";
}

std::vector<std::string> names(const std::string& folder) {
  auto list = platform::listDirectory(folder);
  EXPECT_TRUE(list.ok()) << list.error.text();
  std::sort(list.value.begin(), list.value.end());
  return list.value;
}

std::string folderOf(const std::string& path) {
  return path.substr(0, path.find_last_of("/\\"));
}

std::string profileOf(AppHarness& h) {
  auto p = profilePath(h.app);
  EXPECT_TRUE(p.ok()) << p.error.text();
  return p.value;
}

// ---- profilePath and the timestamp ----

TEST(ProfilePath, CreatesTheEditionFolderBelowLocalAppData) {
  for (Edition e : {Edition::standard, Edition::x1zd}) {
    AppHarness h(e);
    auto p = profilePath(h.app);
    ASSERT_TRUE(p.ok()) << p.error.text();
    std::string folder = platform::joinPath(
        platform::joinPath(platform::joinPath(h.dir.file("LocalAppData"), "Halvorn"), "Skyrill"),
        editionId(e));
    auto resolved = platform::resolveLinks(folder);
    ASSERT_TRUE(resolved.ok()) << resolved.error.text();
    EXPECT_EQ(p.value, platform::joinPath(resolved.value, "workspace.json"));
    EXPECT_TRUE(names(resolved.value).empty());
    // A second call finds the folder in place.
    auto again = profilePath(h.app);
    ASSERT_TRUE(again.ok()) << again.error.text();
    EXPECT_EQ(again.value, p.value);
  }
}

TEST(ProfilePath, RefusesWhatIsNotLocal) {
  AppHarness h;
  h.localRule = [](const std::string&) { return false; };
  auto p = profilePath(h.app);
  EXPECT_EQ(p.error.text(), "Local application data folder unavailable");
  EXPECT_FALSE(platform::pathInfo(h.dir.file("LocalAppData")).value.exists);

  // LOCALAPPDATA itself is local, but the folder resolves elsewhere.
  std::string localAppData = h.app.env.localAppData;
  h.localRule = [&](const std::string& path) { return path == localAppData; };
  EXPECT_EQ(profilePath(h.app).error.text(), "Profile folder not local");

  h.localRule = [](const std::string& path) { return platform::local(path); };
  platform::failNext("resolve", 1, "no such link");
  EXPECT_EQ(profilePath(h.app).error.text(), "Profile folder not local");

  platform::failNext("mkdir", 1, "mkdir refused: access denied");
  EXPECT_EQ(profilePath(h.app).error.text(), "mkdir refused: access denied");
}

TEST(ProfilePath, EarlierX1zdProfileLivesBelowLocalAppData) {
  std::string expected = "base";
  for (const char* part : {"Halvorn", "X1ZD Limited Edition", "Profile", "Halvorn", "Dunmere",
                           "v05_store.json"}) {
    expected = platform::joinPath(expected, part);
  }
  EXPECT_EQ(defaultStorePath("base"), expected);
}

TEST(LocalSaveStamp, ZeroPadsEveryPart) {
  using namespace std::chrono;
  struct Case {
    utcTime t;
    const char* stamp;
  } cases[] = {
      {testing::fixedTime(), "20250314T092653.000000007"},
      {utcTime{}, "19700101T000000.000000000"},
      {sys_days{year{2000} / 1 / 2} + 3h + 4min + 5s + nanoseconds{123456789},
       "20000102T030405.123456789"},
      {sys_days{year{2099} / 12 / 31} + 23h + 59min + 59s + nanoseconds{999999999},
       "20991231T235959.999999999"},
  };
  for (const Case& c : cases) EXPECT_EQ(localSaveStamp(c.t), c.stamp);
}

// ---- Save snapshot ----

TEST(SaveProfile, WritesANewJsonFileAndClearsTheFlag) {
  AppHarness h;
  h.station("q1abc");
  h.app.unsaved = true;
  std::string path = h.dir.file("NAME.JSON");
  h.port.choose(path);
  saveProfile(h.app);
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::save, "json"}}));
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                              {"Snapshot saved. Original files unchanged.\n" + path, box::notice}}));
  EXPECT_EQ(h.port.statusLine(), "Saved snapshot: " + path);
  EXPECT_FALSE(h.app.unsaved);
  auto saved = loadWorkspace(path);
  ASSERT_TRUE(saved.ok()) << saved.error.text();
  EXPECT_EQ(saved.value.raw["Profile"], "\"Q1ABC\"");
}

TEST(SaveProfile, RefusesNamesWithoutTheJsonExtension) {
  AppHarness h;
  ASSERT_FALSE(platform::createDirectory(h.dir.file("folder.json")));
  std::string folderName = platform::joinPath(h.dir.file("folder.json"), "name");
  for (const std::string& path : {h.dir.file("name.txt"), h.dir.file("name"), folderName,
                                  h.dir.file("name.json.bak")}) {
    h.app.unsaved = true;
    h.port.boxes.clear();
    h.port.choose(path);
    saveProfile(h.app);
    EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"Use a new .json filename", box::error}}))
        << path;
    EXPECT_EQ(h.port.summary(), kFailSummary);
    EXPECT_TRUE(h.app.unsaved);
    EXPECT_FALSE(platform::pathInfo(path).value.exists) << path;
  }
  for (const char* name : {"a.json", "b.Json"}) {
    h.port.choose(h.dir.file(name));
    saveProfile(h.app);
    EXPECT_TRUE(platform::pathInfo(h.dir.file(name)).value.exists) << name;
  }
}

TEST(SaveProfile, NeverReplacesAnExistingFile) {
  AppHarness h;
  std::string path = h.dir.file("existing.json");
  ASSERT_FALSE(writeNewFile(path, "keep me"));
  h.app.unsaved = true;
  h.port.choose(path);
  saveProfile(h.app);
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_FALSE(h.port.errors()[0].empty());
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(readWholeFile(path), "keep me");
}

TEST(SaveProfile, CancelDoesNothingAndDialogErrorsAreReported) {
  AppHarness h;
  h.app.unsaved = true;
  h.port.cancelPick();
  saveProfile(h.app);
  EXPECT_TRUE(h.port.boxes.empty());
  EXPECT_TRUE(h.port.summaries.empty());
  EXPECT_TRUE(h.app.unsaved);

  h.port.failPick("Output folder is not local");
  saveProfile(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Output folder is not local"});
  EXPECT_TRUE(h.app.unsaved);
}

// ---- Open snapshot ----

TEST(LoadProfile, OpensASnapshotReadOnlyAndResetsTheState) {
  AppHarness h;
  std::string path = h.dir.file("saved.json");
  std::string text = snapshotText(kOneQso, "[]", "\"q1abc\"");
  ASSERT_FALSE(writeNewFile(path, text));
  h.app.unsaved = true;
  h.app.watchOn = true;
  h.app.watchPath = "monitored.adi";
  h.app.lastImport.Headers = {"Issue"};
  h.app.lastImport.add({"Record 1: bad"}, -1);
  h.app.lastSkim = {"Q1AW\n", "144", false};
  auto scope = parseScope("Selected UTC date", "", "2025-03-14");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;

  h.port.answer(box::yes);  // discard unsaved imports
  h.port.choose(path);
  h.port.answer(box::yes);  // open read-only
  loadProfile(h.app);

  EXPECT_EQ(h.port.questions(),
            (std::vector<std::string>{"Discard unsaved in-memory imports and open another snapshot?",
                                      readOnlyQuestion(path)}));
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "json"}}));
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.app.current.raw["Custom"], "{\"kept\": true}");
  EXPECT_EQ(h.app.loadedPath, path);
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_FALSE(h.app.watchOn);
  EXPECT_EQ(h.app.watchPath, "");
  EXPECT_TRUE(h.app.lastImport.Rows.empty());
  EXPECT_EQ(h.app.lastSkim.Text, "");
  EXPECT_EQ(h.app.currentScope, comparisonScope{});
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: All historical data (UTC)");
  EXPECT_EQ(h.port.text(Control::station), "q1abc");
  EXPECT_EQ(h.port.statusLine(), "Loaded: " + path);
  EXPECT_EQ(h.port.summary(), kLoadedOne);
  EXPECT_GE(h.port.clears, 1);
  EXPECT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(readWholeFile(path), text);
}

TEST(LoadProfile, StationFieldTakesAValidStoredProfileAsWritten) {
  struct Case {
    const char* profile;  // JSON text of "Profile"; null pointer: no such key
    const char* station;
  } cases[] = {
      {"\"q1abc\"", "q1abc"},   {"\" Q1ABC \"", " Q1ABC "}, {"\"\"", ""}, {"null", ""},
      {"42", ""},               {"\"FN42\"", ""},           {"[\"Q1ABC\"]", ""}, {nullptr, ""},
  };
  for (const Case& c : cases) {
    AppHarness h;
    std::string path = h.dir.file("p.json");
    std::string text = c.profile ? snapshotText("[]", "[]", c.profile) : "{\"QSOs\":[],\"Evidence\":[]}";
    ASSERT_FALSE(writeNewFile(path, text));
    h.station("Q9OLD");
    openProfile(h.app, path);
    EXPECT_EQ(h.port.text(Control::station), c.station) << text;
    EXPECT_EQ(h.app.loadedPath, path);
  }
  // The x1zd edition's station is fixed: the box is not touched.
  AppHarness h(Edition::x1zd);
  std::string path = h.dir.file("p.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText("[]", "[]", "\"Q1ABC\"")));
  h.station("X1ZD");
  openProfile(h.app, path);
  EXPECT_EQ(h.port.text(Control::station), "X1ZD");
}

TEST(LoadProfile, AFailedOpenChangesNothing) {
  AppHarness h;
  std::string damaged = h.dir.file("damaged.json");
  ASSERT_FALSE(writeNewFile(damaged, "{\"QSOs\": null, \"Evidence\": []}"));
  std::string truncated = h.dir.file("truncated.json");
  ASSERT_FALSE(writeNewFile(truncated, "{\"QSOs\": [], \"Evid"));
  ASSERT_TRUE(commit(h.app.current, {contact{"Q2XY", "144", "20240102", "010203", "JT65", "EME", "", "Q1ABC"}})
                  .text()
                  .empty());
  h.app.unsaved = true;
  h.app.loadedPath = "earlier.json";
  h.app.watchOn = true;
  h.app.watchPath = "monitored.adi";
  h.app.lastImport.Headers = {"Issue"};

  struct Case {
    std::string path;
    std::string error;  // empty: any text
  } cases[] = {{damaged, "Missing or invalid QSOs array"},
               {truncated, ""},
               {h.dir.file("missing.json"), ""}};
  for (const Case& c : cases) {
    h.port.boxes.clear();
    h.port.answer(box::yes);
    h.port.choose(c.path);
    h.port.answer(box::yes);
    loadProfile(h.app);
    auto errors = h.port.errors();
    ASSERT_EQ(errors.size(), 1u) << c.path;
    if (!c.error.empty()) {
      EXPECT_EQ(errors[0], c.error);
    }
    EXPECT_FALSE(errors[0].empty());
    EXPECT_EQ(h.port.summary(), kFailSummary);
    EXPECT_EQ(h.app.current.QSOs.size(), 1u);
    EXPECT_TRUE(h.app.unsaved);
    EXPECT_EQ(h.app.loadedPath, "earlier.json");
    EXPECT_TRUE(h.app.watchOn);
    EXPECT_EQ(h.app.watchPath, "monitored.adi");
    EXPECT_EQ(h.app.lastImport.Headers, std::vector<std::string>{"Issue"});
  }
  EXPECT_EQ(readWholeFile(damaged), "{\"QSOs\": null, \"Evidence\": []}");
}

TEST(LoadProfile, AnswersOtherThanYesStop) {
  AppHarness h;
  h.app.unsaved = true;
  // No to discarding: no file dialog at all.
  h.port.answer(box::no);
  loadProfile(h.app);
  EXPECT_TRUE(h.port.pickRequests.empty());

  // Cancelled dialog.
  h.port.answer(box::yes);
  h.port.cancelPick();
  loadProfile(h.app);

  // No to opening read-only.
  std::string path = h.dir.file("saved.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText(kOneQso)));
  h.port.answer(box::yes);
  h.port.choose(path);
  h.port.answer(box::no);
  loadProfile(h.app);

  EXPECT_TRUE(h.app.unsaved);
  EXPECT_TRUE(h.app.current.QSOs.empty());
  EXPECT_EQ(h.app.loadedPath, "");
  EXPECT_TRUE(h.port.errors().empty());
  EXPECT_TRUE(h.port.summaries.empty());

  // Without unsaved changes nothing is asked before the dialog.
  h.app.unsaved = false;
  h.port.boxes.clear();
  h.port.failPick("Select a local or removable-drive file");
  loadProfile(h.app);
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{{"Select a local or removable-drive file", box::error}}));
}

// ---- Save local workspace ----

TEST(SaveLocal, FirstSaveCreatesTheProfileWithoutBackup) {
  AppHarness h;
  h.station("Q1ABC");
  h.app.unsaved = true;
  h.port.answer(box::yes);
  saveLocal(h.app);
  std::string profile = profileOf(h);
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{kSaveQuestion, box::question}, {kSaved, box::notice}}));
  EXPECT_EQ(h.port.statusLine(), "Saved local profile: " + profile);
  EXPECT_FALSE(h.app.unsaved);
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

  ASSERT_TRUE(commit(h.app.current, {contact{"Q2XY", "144", "20240102", "010203", "JT65", "EME", "", "Q1ABC"}})
                  .text()
                  .empty());
  h.app.unsaved = true;
  h.port.answer(box::yes);
  saveLocal(h.app);
  std::string backup = "workspace.json.20250314T092653.000000007.tmp.backup.json";
  EXPECT_EQ(names(folderOf(profile)), (std::vector<std::string>{"workspace.json", backup}));
  EXPECT_EQ(readWholeFile(platform::joinPath(folderOf(profile), backup)), first);
  auto saved = loadWorkspace(profile);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.value.QSOs.size(), 1u);
  EXPECT_FALSE(h.app.unsaved);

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
  std::string temporary() const { return profile + ".20250314T092654.000000007.tmp"; }
  std::string backup() const { return temporary() + ".backup.json"; }

  std::string profile, folder, before;
};

TEST(SaveLocal, WriteFailureLeavesNoTemporaryFile) {
  SavedProfile h;
  platform::failNext("write", 1, "disk full");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"disk full"});
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

TEST(SaveLocal, ProfileThatCannotBeMovedAsideStaysInPlace) {
  SavedProfile h;
  platform::failNext("rename", 1, "profile is in use");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"profile is in use"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
}

TEST(SaveLocal, FailedMoveIntoPlaceRestoresThePreviousProfile) {
  SavedProfile h;
  platform::failNext("rename", 1, "move refused", 1);
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"move refused"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_EQ(readWholeFile(h.profile), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

TEST(SaveLocal, FailedRestoreNamesTheBackup) {
  SavedProfile h;
  platform::failNext("rename", 1, "move refused", 1);
  platform::failNext("rename", 1, "restore refused");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(),
            std::vector<std::string>{"Save failed: move refused. Backup remains at " + h.backup() +
                                     "; restore manually: restore refused"});
  EXPECT_EQ(h.port.summary(), kFailSummary);
  auto backupName = h.backup().substr(h.folder.size() + 1);
  EXPECT_EQ(names(h.folder), std::vector<std::string>{backupName});
  EXPECT_EQ(readWholeFile(h.backup()), h.before);
  EXPECT_TRUE(h.app.unsaved);
}

#ifdef _WIN32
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

TEST(SaveLocal, FailedExistenceCheckIsReported) {
  SavedProfile h;
  platform::failNext("pathInfo", 1, "cannot look");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"cannot look"});
  EXPECT_EQ(names(h.folder), std::vector<std::string>{"workspace.json"});
  EXPECT_TRUE(h.app.unsaved);
}

TEST(SaveLocal, FirstSaveWhoseMoveFailsLeavesNothing) {
  AppHarness h;
  h.app.unsaved = true;
  h.port.answer(box::yes);
  platform::failNext("rename", 1, "move refused");
  saveLocal(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"move refused"});
  EXPECT_TRUE(names(folderOf(profileOf(h))).empty());
  EXPECT_TRUE(h.app.unsaved);
}

// ---- Start-up ----

void writeProfile(AppHarness& h, const std::string& text) {
  ASSERT_FALSE(writeNewFile(profileOf(h), text));
}

TEST(StartupProfile, LoadsTheSavedProfile) {
  AppHarness h;
  writeProfile(h, snapshotText(kOneQso, "[]", "\"Q1ABC\""));
  startupProfile(h.app);
  EXPECT_EQ(h.port.stages, (std::vector<std::string>{"Render initial empty workspace", "Check saved profile",
                                                     "Load saved local workspace", "Normal start ready"}));
  EXPECT_EQ(h.app.loadedPath, profileOf(h));
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.port.summary(), kLoadedOne);
  EXPECT_TRUE(h.port.timerRunning);
  EXPECT_TRUE(h.app.startupComplete);
  EXPECT_TRUE(h.port.boxes.empty());
}

TEST(StartupProfile, WithoutProfileShowsTheEmptyWorkspace) {
  AppHarness h;
  startupProfile(h.app);
  EXPECT_EQ(h.port.stages, (std::vector<std::string>{"Render initial empty workspace", "Check saved profile",
                                                     "Normal start ready"}));
  EXPECT_EQ(h.app.loadedPath, "");
  EXPECT_EQ(h.port.tables.size(), 2u);
  EXPECT_TRUE(h.port.timerRunning);
  EXPECT_TRUE(h.app.startupComplete);
  EXPECT_TRUE(h.port.boxes.empty());

  // An unusable LOCALAPPDATA is silent at start-up.
  AppHarness refused;
  refused.localRule = [](const std::string&) { return false; };
  startupProfile(refused.app);
  EXPECT_TRUE(refused.port.boxes.empty());
  EXPECT_TRUE(refused.app.startupComplete);
}

TEST(StartupProfile, SafeStartLoadsNothingButRunsTheTimer) {
  for (Edition e : {Edition::standard, Edition::x1zd}) {
    AppHarness h(e);
    writeProfile(h, snapshotText(kOneQso));
    ASSERT_FALSE(writeNewFile(platform::joinPath(h.app.env.programFolder, "X1ZD_Reference_Seed.json"),
                              snapshotText()));
    h.app.safeStart = true;
    startupProfile(h.app);
    EXPECT_EQ(h.port.stages, (std::vector<std::string>{"Render initial empty workspace", "Safe start ready"}));
    EXPECT_EQ(h.port.summary(),
              "Safe start: no automatic database load; open a snapshot manually. Standard Windows colors are "
              "active.");
    EXPECT_TRUE(h.app.current.QSOs.empty());
    EXPECT_EQ(h.app.loadedPath, "");
    EXPECT_TRUE(h.port.timerRunning);
    EXPECT_TRUE(h.app.startupComplete);
    EXPECT_TRUE(h.port.boxes.empty());
  }
}

TEST(StartupProfile, CorruptProfileIsReportedOnceAndStartUpGoesOn) {
  AppHarness h;
  writeProfile(h, "{\"QSOs\": 1");
  startupProfile(h.app);
  EXPECT_EQ(h.port.errors().size(), 1u);
  EXPECT_EQ(h.port.boxes.size(), 1u);
  EXPECT_EQ(h.app.loadedPath, "");
  EXPECT_TRUE(h.app.current.QSOs.empty());
  EXPECT_EQ(h.port.stages.back(), "Normal start ready");
  EXPECT_TRUE(h.port.timerRunning);
  EXPECT_TRUE(h.app.startupComplete);
}

// The x1zd edition's earlier profile and reference seed.
struct X1zdStart : AppHarness {
  X1zdStart() : AppHarness(Edition::x1zd) {}
  std::string writeEarlier(const std::string& text) {
    std::string path = defaultStorePath(app.env.localAppData);
    EXPECT_FALSE(platform::createDirectories(folderOf(path)));
    EXPECT_FALSE(writeNewFile(path, text));
    auto resolved = platform::resolveLinks(path);
    EXPECT_TRUE(resolved.ok());
    return resolved.value;
  }
  std::string writeSeed(const std::string& text) {
    std::string path = platform::joinPath(app.env.programFolder, "X1ZD_Reference_Seed.json");
    EXPECT_FALSE(writeNewFile(path, text));
    return path;
  }
};

constexpr const char* kSeedQuestion =
    "Open the supplied private X1ZD reference seed? Existing installations remain unchanged.";

TEST(StartupProfile, X1zdOffersTheEarlierProfileAfterACorruptOne) {
  X1zdStart h;
  writeProfile(h, "not json");
  std::string earlier = h.writeEarlier(snapshotText(kOneQso));
  h.writeSeed(snapshotText());
  h.port.answer(box::yes);
  startupProfile(h.app);
  EXPECT_EQ(h.port.errors().size(), 1u);
  EXPECT_EQ(h.port.questions(), std::vector<std::string>{"Open the existing X1ZD profile read-only?\n" + earlier});
  EXPECT_EQ(h.app.loadedPath, earlier);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.port.stages,
            (std::vector<std::string>{"Render initial empty workspace", "Check saved profile",
                                      "Load saved local workspace", "Load existing X1ZD profile",
                                      "Normal start ready"}));
}

TEST(StartupProfile, X1zdOffersTheSeedWhenNothingElseLoaded) {
  X1zdStart h;
  h.writeEarlier(snapshotText());
  std::string seed = h.writeSeed(snapshotText(kOneQso));
  h.port.answer(box::no);   // earlier profile
  h.port.answer(box::yes);  // seed
  startupProfile(h.app);
  ASSERT_EQ(h.port.questions().size(), 2u);
  EXPECT_EQ(h.port.questions()[1], kSeedQuestion);
  EXPECT_EQ(h.app.loadedPath, seed);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.port.stages[h.port.stages.size() - 2], "Load X1ZD reference seed");
}

TEST(StartupProfile, X1zdAsksNothingWhenTheProfileLoaded) {
  X1zdStart h;
  writeProfile(h, snapshotText());
  h.writeEarlier(snapshotText());
  h.writeSeed(snapshotText());
  startupProfile(h.app);
  EXPECT_TRUE(h.port.boxes.empty());
  EXPECT_EQ(h.app.loadedPath, profileOf(h));
}

TEST(StartupProfile, X1zdSkipsOffersItCannotMake) {
  // No earlier profile, seed declined: nothing loaded, the view built again.
  {
    X1zdStart h;
    h.writeSeed(snapshotText());
    h.port.answer(box::no);
    startupProfile(h.app);
    EXPECT_EQ(h.port.questions(), std::vector<std::string>{kSeedQuestion});
    EXPECT_EQ(h.app.loadedPath, "");
    EXPECT_EQ(h.port.tables.size(), 2u);
  }
  // The earlier profile is a folder, not a file: no offer.
  {
    X1zdStart h;
    ASSERT_FALSE(platform::createDirectories(defaultStorePath(h.app.env.localAppData)));
    startupProfile(h.app);
    EXPECT_TRUE(h.port.boxes.empty());
  }
  // Paths that are not local: no offer of either.
  {
    X1zdStart h;
    h.writeEarlier(snapshotText());
    std::string seed = h.writeSeed(snapshotText());
    std::string localAppData = h.app.env.localAppData;
    h.localRule = [&](const std::string& p) { return p == localAppData; };
    startupProfile(h.app);
    EXPECT_TRUE(h.port.boxes.empty());
    EXPECT_EQ(h.app.loadedPath, "");
  }
}

}  // namespace
}  // namespace sky
