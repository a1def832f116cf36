// Long work shows itself: the wait cursor while a command runs (not while it waits for the operator
// in a box or dialog), and "Opening <file>..." on the status line until the command's own text
// replaces it or, when the command leaves it, the earlier text returns.
#include <gtest/gtest.h>

#include "app/command_table.h"
#include "app/profile.h"
#include "app_harness.h"
#include "platform/file.h"

namespace sky {
namespace {

using namespace testing;

constexpr const char* kEarlier = "New empty workspace; no database bundled";

TEST(Busy, OpeningASnapshotSaysSoUntilItsOwnStatusReplacesIt) {
  AppHarness h;
  std::string path = h.dir.file("big snapshot.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText(kOneQso)));
  h.port.set(Control::statusLine, kEarlier);
  {
    BusyScope busy(h.app);
    EXPECT_TRUE(h.port.busyNow);
    openProfile(h.app, path);
    EXPECT_TRUE(h.port.busyNow);
  }
  EXPECT_FALSE(h.port.busyNow);
  // The progress text was on the status line, and painted, before the file was read.
  EXPECT_EQ(h.port.statusLines, (std::vector<std::string>{kEarlier, "Opening big snapshot.json...", "Loaded: " + path}));
  EXPECT_EQ(h.port.paintedStatus, "Opening big snapshot.json...");
  EXPECT_EQ(h.port.statusLine(), "Loaded: " + path);
}

TEST(Busy, AFailedOpenPutsTheEarlierStatusBackAndShowsItsBoxWithTheOrdinaryPointer) {
  AppHarness h;
  h.port.set(Control::statusLine, kEarlier);
  std::vector<bool> busyDuringBoxes;
  h.port.duringModal = [&] { busyDuringBoxes.push_back(h.port.busyNow); };
  {
    BusyScope busy(h.app);
    openProfile(h.app, h.dir.file("missing.json"));
    EXPECT_TRUE(h.port.busyNow) << "the work goes on after the box";
  }
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_EQ(busyDuringBoxes, std::vector<bool>{false});
  EXPECT_EQ(h.port.statusLine(), kEarlier);
  EXPECT_FALSE(h.port.busyNow);
}

TEST(Busy, NestedWorkCountsOnceAndProgressNeedsWork) {
  AppHarness h;
  h.port.set(Control::statusLine, kEarlier);
  h.app.working("Opening x.json...");  // no work under way: nothing shown
  EXPECT_EQ(h.port.statusLine(), kEarlier);
  EXPECT_TRUE(h.port.busyCalls.empty());
  {
    BusyScope outer(h.app);
    {
      BusyScope inner(h.app);
      h.app.working("Opening x.json...");
    }
    EXPECT_TRUE(h.port.busyNow);
    EXPECT_EQ(h.port.statusLine(), "Opening x.json...") << "kept until the outer work ends";
  }
  EXPECT_EQ(h.port.statusLine(), kEarlier);
  EXPECT_EQ(h.port.busyCalls, (std::vector<bool>{true, true, false}));  // on, repaint, off
}

TEST(Busy, TheFileDialogOfACommandIsShownWithTheOrdinaryPointer) {
  AppHarness h;
  std::string path = h.dir.file("snap.json");
  ASSERT_FALSE(writeNewFile(path, snapshotText(kOneQso)));
  std::vector<bool> busyDuringDialogs;
  h.port.duringModal = [&] { busyDuringDialogs.push_back(h.port.busyNow); };
  h.port.choose(path);
  h.port.answer(box::yes);
  runCommand(h.app, *findCommand(Edition::standard, 6, 0));  // "Open snapshot..."
  EXPECT_EQ(busyDuringDialogs, (std::vector<bool>{false, false}));  // the file dialog, the question
  EXPECT_EQ(h.port.summary(), kLoadedOne);
  EXPECT_FALSE(h.port.busyNow);
  EXPECT_EQ(h.port.busyCalls.front(), true);
}

// An import reads its file, then asks: during the question the status line is back to what it said
// (the ADIF monitor's line, say), since the reading is over.
TEST(Busy, TheProgressTextGivesWayWhenTheCommandAsks) {
  AppHarness h;
  h.station("Q1ABC");
  std::string log = h.dir.file("other.adi");
  ASSERT_FALSE(writeNewFile(log, "<CALL:4>Q5ZZ <BAND:2>2m <QSO_DATE:8>20240102 <TIME_ON:6>050505 <MODE:4>JT65 "
                                 "<PROP_MODE:3>EME <EOR>\n"));
  const std::string monitor = "Monitor: 1 added, 1 duplicate, 0 rejected | live.adi";
  h.port.set(Control::statusLine, monitor);
  std::vector<std::string> duringBoxes;
  h.port.duringModal = [&] { duringBoxes.push_back(h.port.statusLine()); };
  h.port.choose(log);
  h.port.answer(box::no);
  runCommand(h.app, *findCommand(Edition::standard, 7, 0));  // "Import ADIF..."
  ASSERT_EQ(h.port.questions().size(), 1u);
  EXPECT_EQ(duringBoxes, (std::vector<std::string>{monitor, monitor}));  // the file dialog, the question
  EXPECT_EQ(h.port.statusLines, (std::vector<std::string>{monitor, "Opening other.adi...", monitor}));
  EXPECT_EQ(h.port.statusLine(), monitor);
}

TEST(Busy, TextsNameTheFileOnly) {
  EXPECT_EQ(openingText("C:\\Logs\\station.adi"), "Opening station.adi...");
  EXPECT_EQ(openingText("/tmp/a/b.json"), "Opening b.json...");
  EXPECT_EQ(savingText("Skyrill_snapshot.json"), "Saving Skyrill_snapshot.json...");
}

}  // namespace
}  // namespace sky
