/*
 * Tests startupProfile through AppHarness, whose fake port records stage names, message boxes,
 * tables and whether the timer runs. A normal start renders an empty workspace, checks the saved
 * profile and loads it if present. A safe start loads nothing, and a corrupt profile is reported
 * in one box while start-up goes on. In the x1zd edition, when nothing has loaded, question boxes
 * may offer an earlier profile read-only and then a reference seed, each only for a local regular
 * file. Answers queued on the port settle those offers in order, and the tests expect start-up to
 * end with the timer running and startupComplete set.
 */
#include <gtest/gtest.h>

#include "app/profile.h"
#include "app_harness.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

using namespace testing;

// ---- Start-up ----

void writeProfile(AppHarness& h, const std::string& text) {
  // writeNewFile returns an error value, so false means the profile was written where profileOf(h)
  // points.
  ASSERT_FALSE(writeNewFile(profileOf(h), text));
}

TEST(StartupProfile, LoadsTheSavedProfile) {
  AppHarness h;
  writeProfile(h, snapshotText(kOneQso, "[]", "\"Q1ABC\""));
  startupProfile(h.app);
  // The stage order shows the empty workspace is rendered before any file is read.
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
  // Without a profile the empty view is still built, here as two tables.
  EXPECT_EQ(h.port.tables.size(), 2u);
  EXPECT_TRUE(h.port.timerRunning);
  EXPECT_TRUE(h.app.startupComplete);
  EXPECT_TRUE(h.port.boxes.empty());

  // An unusable LOCALAPPDATA is silent at start-up.
  AppHarness refused;
  // localRule decides which paths count as local; refusing every path makes the local-data folder
  // unusable, and that must not raise a box.
  refused.localRule = [](const std::string&) { return false; };
  startupProfile(refused.app);
  EXPECT_TRUE(refused.port.boxes.empty());
  EXPECT_TRUE(refused.app.startupComplete);
}

TEST(StartupProfile, SafeStartLoadsNothingButRunsTheTimer) {
  // Runs both editions, and also writes the seed, so the x1zd run shows a safe start ignores it.
  for (Edition e : {Edition::standard, Edition::x1zd}) {
    AppHarness h(e);
    writeProfile(h, snapshotText(kOneQso));
    ASSERT_FALSE(writeNewFile(platform::joinPath(h.app.env.programFolder, "X1ZD_Reference_Seed.json"),
                              snapshotText()));
    h.app.safeStart = true;
    startupProfile(h.app);
    // A safe start skips the profile check entirely and goes straight from rendering to ready.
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
  // Truncated JSON gives exactly one error box and loads nothing, and the later stages still run.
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
    // The earlier profile lives at defaultStorePath under the local-data folder, whose parent
    // folders are created before the write.
    std::string path = defaultStorePath(app.env.localAppData);
    EXPECT_FALSE(platform::createDirectories(folderOf(path)));
    EXPECT_FALSE(writeNewFile(path, text));
    // Returns the path with links resolved, which is the form the tests compare with the question
    // text and loadedPath.
    auto resolved = platform::resolveLinks(path);
    EXPECT_TRUE(resolved.ok());
    return resolved.value;
  }
  std::string writeSeed(const std::string& text) {
    // The seed sits in the program folder under a fixed file name.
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
  // The single queued yes answers the earlier-profile offer, which follows the failed load.
  h.port.answer(box::yes);
  startupProfile(h.app);
  EXPECT_EQ(h.port.errors().size(), 1u);
  // The question names the earlier profile's resolved path on its second line.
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
  // Answers are taken in question order: the earlier profile, which holds no QSOs, is declined,
  // and then the seed is accepted.
  h.port.answer(box::no);   // earlier profile
  h.port.answer(box::yes);  // seed
  startupProfile(h.app);
  ASSERT_EQ(h.port.questions().size(), 2u);
  EXPECT_EQ(h.port.questions()[1], kSeedQuestion);
  EXPECT_EQ(h.app.loadedPath, seed);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  // The seed stage comes just before the final ready stage.
  EXPECT_EQ(h.port.stages[h.port.stages.size() - 2], "Load X1ZD reference seed");
}

TEST(StartupProfile, X1zdAsksNothingWhenTheProfileLoaded) {
  X1zdStart h;
  writeProfile(h, snapshotText());
  h.writeEarlier(snapshotText());
  h.writeSeed(snapshotText());
  startupProfile(h.app);
  // A profile that loads ends the offers, so no box appears at all.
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
    // With the seed declined nothing is loaded, and the empty view's two tables are built again.
    EXPECT_EQ(h.port.tables.size(), 2u);
  }
  // The earlier profile is a folder, not a file: no offer.
  {
    X1zdStart h;
    // A folder at the earlier-profile path is not offered, and no seed exists here, so no box
    // appears.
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
    // Only the local-data folder itself counts as local, so the paths of the earlier profile and
    // the seed are both rejected.
    h.localRule = [&](const std::string& p) { return p == localAppData; };
    startupProfile(h.app);
    EXPECT_TRUE(h.port.boxes.empty());
    EXPECT_EQ(h.app.loadedPath, "");
  }
}

}  // namespace
}  // namespace sky
