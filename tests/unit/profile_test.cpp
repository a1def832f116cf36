/*
 * Tests the profile commands through an AppHarness that fakes the dialogs, the message boxes and
 * the rule for what counts as local. The commands under test are profilePath, which creates and
 * resolves the per-edition folder; localSaveStamp, which formats UTC times; saveProfile, which
 * writes a snapshot only to a new .json file; and loadProfile and openProfile, which replace the
 * in-memory state. Each test queues the fake port's answers and chosen paths in the order the
 * command asks for them. It then checks the boxes, pick requests, status line and app fields left
 * behind. Failure cases check that the flags, paths and records keep their earlier values.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/profile.h"
#include "app_harness.h"
#include "platform/fault.h"
#include "scope/scope.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using namespace testing;

// Builds the whole text of the second question loadProfile asks, with the chosen path between
// blank lines, so a test can compare it exactly.
std::string readOnlyQuestion(const std::string& path) {
  return "Open this saved database read-only?\n\n" + path + "\n\nOriginal file remains unchanged.";
}

// ---- profilePath and the timestamp ----

TEST(ProfilePath, CreatesTheEditionFolderBelowLocalAppData) {
  // Both editions are checked because the last folder part comes from editionId, so each edition
  // gets its own folder.
  for (Edition e : {Edition::standard, Edition::x1zd}) {
    AppHarness h(e);
    auto p = profilePath(h.app);
    ASSERT_TRUE(p.ok()) << p.error.text();
    std::string folder = platform::joinPath(
        platform::joinPath(platform::joinPath(h.dir.file("LocalAppData"), "Halvorn"), "Skyrill"),
        editionId(e));
    // The expected value is resolved first, because profilePath returns the folder after link
    // resolution, not the joined path.
    auto resolved = platform::resolveLinks(folder);
    ASSERT_TRUE(resolved.ok()) << resolved.error.text();
    EXPECT_EQ(p.value, platform::joinPath(resolved.value, "workspace.json"));
    // The folder is created but stays empty: only the path of workspace.json is returned, and
    // nothing is written there.
    EXPECT_TRUE(names(resolved.value).empty());
    // A second call finds the folder in place.
    auto again = profilePath(h.app);
    // A second call with the folder already present must succeed and give the same path.
    ASSERT_TRUE(again.ok()) << again.error.text();
    EXPECT_EQ(again.value, p.value);
  }
}

TEST(ProfilePath, RefusesWhatIsNotLocal) {
  AppHarness h;
  // With every path reported as not local, the command stops before creating anything, as the
  // exists check below shows.
  h.localRule = [](const std::string&) { return false; };
  auto p = profilePath(h.app);
  EXPECT_EQ(p.error.text(), "Local application data folder unavailable");
  EXPECT_FALSE(exists(h.dir.file("LocalAppData")));

  // LOCALAPPDATA itself is local, but the folder resolves elsewhere.
  std::string localAppData = h.app.env.localAppData;
  // Only LOCALAPPDATA itself passes, so the check on the resolved profile folder fails with its
  // own message.
  h.localRule = [&](const std::string& path) { return path == localAppData; };
  EXPECT_EQ(profilePath(h.app).error.text(), "Profile folder not local");

  h.localRule = [](const std::string& path) { return platform::local(path); };
  // A failing link resolution is reported as a non-local folder, not with the platform's error
  // text.
  platform::failNext(platform::FileOp::resolve, 1, "no such link");
  EXPECT_EQ(profilePath(h.app).error.text(), "Profile folder not local");

  // A failing mkdir, by contrast, passes its platform error text through unchanged.
  platform::failNext(platform::FileOp::mkdir, 1, "mkdir refused: access denied");
  EXPECT_EQ(profilePath(h.app).error.text(), "mkdir refused: access denied");
}

// The earlier store path is a fixed chain of six parts joined below whatever base is given.
TEST(ProfilePath, EarlierX1zdProfileLivesBelowLocalAppData) {
  std::string expected = "base";
  for (const char* part : {"Halvorn", "X1ZD Limited Edition", "Profile", "Halvorn", "Dunmere",
                           "v05_store.json"}) {
    expected = platform::joinPath(expected, part);
  }
  // defaultStorePath only joins the parts, so the base need not exist.
  EXPECT_EQ(defaultStorePath("base"), expected);
}

// The epoch case gives all zeros; the year 2000 case checks that single-digit month, day, hour,
// minute and second get a leading zero; the 2099 case fills every field; nanoseconds always take
// nine digits.
TEST(LocalSaveStamp, ZeroPadsEveryPart) {
  using namespace std::chrono;
  struct Case {
    utcTime t;
    const char* stamp;
  } cases[] = {
      {fixedTime(), "20250314T092653.000000007"},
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
  // unsaved is set first so the test can see a successful save clear it.
  h.app.unsaved = true;
  // An upper-case extension is accepted, so the .json check ignores case.
  std::string path = h.dir.file("NAME.JSON");
  h.port.choose(path);
  saveProfile(h.app);
  // Exactly one save dialog is requested, filtered to json.
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::save, "json"}}));
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                              {"Snapshot saved. Original files unchanged.\n" + path, box::notice}}));
  EXPECT_EQ(h.port.statusLine(), "Saved snapshot: " + path);
  EXPECT_FALSE(h.app.unsaved);
  auto saved = loadWorkspace(path);
  ASSERT_TRUE(saved.ok()) << saved.error.text();
  // The station box holds q1abc, but Profile is stored as the upper-case JSON string.
  EXPECT_EQ(saved.value.raw["Profile"], "\"Q1ABC\"");
}

// Names whose last extension is not .json are refused before anything is written: a .txt name, no
// extension, a file under a folder named folder.json, and .json followed by .bak.
TEST(SaveProfile, RefusesNamesWithoutTheJsonExtension) {
  AppHarness h;
  // ASSERT_FALSE means no error came back; the folder makes folder.json a directory in the path,
  // not the file's name.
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
    EXPECT_FALSE(exists(path)) << path;
  }
  // After the refusals, a.json and b.Json are both written, so mixed case passes as well.
  for (const char* name : {"a.json", "b.Json"}) {
    h.port.choose(h.dir.file(name));
    saveProfile(h.app);
    EXPECT_TRUE(exists(h.dir.file(name))) << name;
  }
}

TEST(SaveProfile, NeverReplacesAnExistingFile) {
  AppHarness h;
  std::string path = h.dir.file("existing.json");
  // The file is created first with known content, so the test can show the save leaves it alone.
  ASSERT_FALSE(writeNewFile(path, "keep me"));
  h.app.unsaved = true;
  h.port.choose(path);
  saveProfile(h.app);
  // The refusal shows one error whose text is not pinned down; the test only requires it to be
  // non-empty.
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_FALSE(h.port.errors()[0].empty());
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(readWholeFile(path), "keep me");
}

TEST(SaveProfile, CancelDoesNothingAndDialogErrorsAreReported) {
  AppHarness h;
  h.app.unsaved = true;
  // A cancelled dialog is silent: no box, no summary, and unsaved stays true.
  h.port.cancelPick();
  saveProfile(h.app);
  EXPECT_TRUE(h.port.boxes.empty());
  EXPECT_TRUE(h.port.summaries.empty());
  EXPECT_TRUE(h.app.unsaved);

  // A dialog failure is shown as an error box carrying the dialog's own text.
  h.port.failPick("Output folder is not local");
  saveProfile(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Output folder is not local"});
  EXPECT_TRUE(h.app.unsaved);
}

// ---- Open snapshot ----

TEST(LoadProfile, OpensASnapshotReadOnlyAndResetsTheState) {
  AppHarness h;
  std::string path = h.dir.file("saved.json");
  // The snapshot holds one QSO, an empty evidence array and a lower-case Profile; the Custom
  // member checked below comes from snapshotText and must be kept in raw.
  std::string text = snapshotText(kOneQso, "[]", "\"q1abc\"");
  ASSERT_FALSE(writeNewFile(path, text));
  // Each piece of per-session state is given a non-default value so the test can see the load
  // reset it.
  h.app.unsaved = true;
  h.app.watchOn = true;
  h.app.watchPath = "monitored.adi";
  h.app.lastImport.Headers = {"Issue"};
  h.app.lastImport.add({"Record 1: bad"}, -1);
  h.app.lastSkim = {"Q1AW\n", "144", false};
  auto scope = parseScope("Selected UTC date", "", "2025-03-14");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;

  // Answers are consumed in the order they are asked: the discard question, then the file pick,
  // then the read-only question.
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
  // The scope returns to a default comparisonScope, and the button label reports it as all
  // historical data.
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: All historical data (UTC)");
  // The station box takes the stored Profile as written, lower case included.
  EXPECT_EQ(h.port.text(Control::station), "q1abc");
  EXPECT_EQ(h.port.statusLine(), "Loaded: " + path);
  EXPECT_EQ(h.port.summary(), kLoadedOne);
  EXPECT_GE(h.port.clears, 1);
  EXPECT_EQ(h.port.tables.size(), 1u);
  // Opening leaves the file on disk byte for byte as it was.
  EXPECT_EQ(readWholeFile(path), text);
}

// Each case starts with Q9OLD in the box. A valid stored station replaces it with its case and
// surrounding spaces kept. Any other value (null, a number, FN42, an array, a missing key) clears
// the box instead of leaving Q9OLD.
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
    // A null profile pointer writes a snapshot that has no Profile key.
    std::string text = c.profile ? snapshotText("[]", "[]", c.profile) : "{\"QSOs\":[],\"Evidence\":[]}";
    ASSERT_FALSE(writeNewFile(path, text));
    h.station("Q9OLD");
    // openProfile takes the path directly, without the questions or the dialog.
    openProfile(h.app, path);
    EXPECT_EQ(h.port.text(Control::station), c.station) << text;
    // loadedPath is set in every case, so an unusable Profile does not make the open fail.
    EXPECT_EQ(h.app.loadedPath, path);
  }
  // The x1zd edition's station is fixed: the box is not touched.
  AppHarness h(Edition::x1zd);
  std::string path = h.dir.file("p.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText("[]", "[]", "\"Q1ABC\"")));
  // In that edition the stored Q1ABC is ignored and X1ZD stays in the box.
  h.station("X1ZD");
  openProfile(h.app, path);
  EXPECT_EQ(h.port.text(Control::station), "X1ZD");
}

TEST(LoadProfile, AFailedOpenChangesNothing) {
  AppHarness h;
  std::string damaged = h.dir.file("damaged.json");
  // QSOs is null instead of an array, which is refused with a fixed message.
  ASSERT_FALSE(writeNewFile(damaged, "{\"QSOs\": null, \"Evidence\": []}"));
  std::string truncated = h.dir.file("truncated.json");
  // The JSON is cut off mid-key, so parsing fails with a message the test does not pin down.
  ASSERT_FALSE(writeNewFile(truncated, "{\"QSOs\": [], \"Evid"));
  // commit adds one contact to current and returns an empty error text on success; this record
  // must survive every failed open.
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
    bool confirmed;     // the read-only question came (a vanished file fails when its links are resolved)
  } cases[] = {{damaged, "Missing or invalid QSOs array", true},
               {truncated, "", true},
               {h.dir.file("missing.json"), "", false}};
  for (const Case& c : cases) {
    h.port.boxes.clear();
    h.port.answer(box::yes);
    h.port.choose(c.path);
    // The read-only answer is queued only when that question is expected, so the queued answers
    // match the questions actually asked.
    if (c.confirmed) h.port.answer(box::yes);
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
  // The damaged file is still exactly as written after the failed open.
  EXPECT_EQ(readWholeFile(damaged), "{\"QSOs\": null, \"Evidence\": []}");
}

TEST(LoadProfile, AnswersOtherThanYesStop) {
  AppHarness h;
  h.app.unsaved = true;
  // No to discarding: no file dialog at all.
  h.port.answer(box::no);
  // Answering no to the discard question stops before any file dialog.
  loadProfile(h.app);
  EXPECT_TRUE(h.port.pickRequests.empty());

  // Cancelled dialog.
  h.port.answer(box::yes);
  h.port.cancelPick();
  // A cancelled pick after a yes stops quietly.
  loadProfile(h.app);

  // No to opening read-only.
  std::string path = h.dir.file("saved.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText(kOneQso)));
  h.port.answer(box::yes);
  h.port.choose(path);
  // A no to the read-only question stops after the pick, so the valid snapshot is not loaded.
  h.port.answer(box::no);
  loadProfile(h.app);

  // After all three stops nothing was loaded and no error box or summary was shown.
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_TRUE(h.app.current.QSOs.empty());
  EXPECT_EQ(h.app.loadedPath, "");
  EXPECT_TRUE(h.port.errors().empty());
  EXPECT_TRUE(h.port.summaries.empty());

  // Without unsaved changes nothing is asked before the dialog.
  h.app.unsaved = false;
  h.port.boxes.clear();
  // With unsaved false, the only box is the dialog's error, so no discard question was asked.
  h.port.failPick("Select a local or removable-drive file");
  loadProfile(h.app);
  EXPECT_EQ(h.port.boxes,
            (std::vector<FakePort::Box>{{"Select a local or removable-drive file", box::error}}));
}

}  // namespace
}  // namespace sky
