/*
 * Drives the ADIF file monitor through a harness that sets a transmitting station and keeps a live
 * file in a temporary folder, calling watchStart, watchTick, stopMonitor and resumeMonitor with
 * scripted answers in the fake port. Starting asks for a file, confirms once with a question box
 * and then runs a pass at once. Later ticks read the file again only when its size changed or the
 * last pass failed, and report problems on the status line without boxes. Tests compare the
 * workspace's records, the unsaved flag, the watch fields and the port's recorded boxes, status
 * lines and tables.
 */
#include <gtest/gtest.h>

#include "adif_text.h"
#include "app/import_command.h"
#include "app/monitor.h"
#include "app/profile.h"
#include "app_harness.h"

namespace sky {
namespace {

using namespace testing;

struct MonitorHarness : AppHarness {
  MonitorHarness() {
    // The station is set before any start, because the start question names it as the owner given
    // to records that lack one.
    station("Q1ABC");
    path = dir.file("live.adi");
  }
  // Replaces the monitored file by new content (as a logger rewriting it would).
  void write(const std::string& text) {
    (void)platform::removeFile(path);
    EXPECT_FALSE(writeNewFile(path, text));
  }
  void start(const std::string& text) {
    write(text);
    // The pick and the yes answer are queued before watchStart, which takes them in that order.
    port.choose(path);
    port.answer(box::yes);
    watchStart(app);
  }
  std::string path;
};

// The exact question text, with the chosen path and the owner Q1ABC inserted.
std::string question(const std::string& path) {
  return "Monitor this local ADIF every five seconds?\n" + path +
         "\nMissing owner fields will be assigned to Q1ABC. Only completed records; additive imports; "
         "original unchanged.";
}

TEST(Monitor, StartConfirmsOnceAndRunsAPass) {
  MonitorHarness h;
  std::string text = std::string(kAdifHeader) + emeQso("Q2XY") + emeQso("Q3AB", "020304", "");
  h.start(text);
  EXPECT_EQ(h.port.pickRequests, (std::vector<FakePort::Pick>{{PickMode::open, "adi"}}));
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{question(h.path), box::question}}));
  // A start gives two status lines: one naming the file, then the counts of its first pass.
  EXPECT_EQ(h.port.statusLines, (std::vector<std::string>{"Monitoring: live.adi",
                                                          "Monitor: 2 added, 0 duplicate, 0 rejected | live.adi"}));
  EXPECT_TRUE(h.app.watchOn);
  EXPECT_EQ(h.app.watchPath, h.path);
  EXPECT_EQ(h.app.watchOwner, "Q1ABC");
  ASSERT_EQ(h.app.current.QSOs.size(), 2u);
  EXPECT_EQ(h.app.current.QSOs[1].Station, "Q1ABC");  // assigned to the monitored station
  EXPECT_TRUE(h.app.unsaved);
  EXPECT_EQ(h.port.tables.size(), 1u);
  // watchSize is the file's byte size at the last complete pass; a tick that sees the same size
  // skips the read.
  EXPECT_EQ(h.app.watchSize, static_cast<int64_t>(text.size()));
  // The monitored file itself is left byte for byte as it was.
  EXPECT_EQ(readWholeFile(h.path), text);
}

TEST(Monitor, StartNeedsAStationAndAYes) {
  MonitorHarness h;
  h.station("");
  watchStart(h.app);  // no file dialog
  // With no station the monitor fails at once with an error box and never opens the file dialog.
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"Enter transmitting callsign", box::error}}));
  EXPECT_EQ(h.port.summary(), kFailSummary);

  // A running monitor goes on unchanged when a new choice is declined or cancelled.
  h.station("Q1ABC");
  h.start(emeQso("Q2XY"));
  std::string other = h.dir.file("other.adi");
  ASSERT_FALSE(writeNewFile(other, emeQso("Q3AB")));
  h.port.choose(other);
  h.port.answer(box::no);
  watchStart(h.app);
  h.port.cancelPick();
  watchStart(h.app);
  h.port.failPick("Select a local or removable-drive file");
  // A declined question, a cancelled pick and a failed pick each leave the running monitor as it
  // was; only the failed pick adds an error box.
  watchStart(h.app);
  EXPECT_TRUE(h.app.watchOn);
  EXPECT_EQ(h.app.watchPath, h.path);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
  EXPECT_EQ(h.port.errors().back(), "Select a local or removable-drive file");
}

TEST(Monitor, WaitsForTheRecordBeingWritten) {
  MonitorHarness h;
  std::string complete = emeQso("Q2XY") + emeQso("Q3AB") + emeQso("Q4CD");
  // The last record has no end marker, so the pass commits none of the three complete records
  // before it.
  h.start(complete + "<CALL:4>Q5EF <BAND:2>2m");
  EXPECT_EQ(h.port.statusLine(), "Monitor: waiting for complete ADIF");
  EXPECT_TRUE(h.app.current.QSOs.empty());
  EXPECT_FALSE(h.app.unsaved);
  // The failed pass is tried again on the next tick, even with the file unchanged.
  size_t lines = h.port.statusLines.size();
  watchTick(h.app);
  // After a failed pass a tick reads the file again even though its size is unchanged, adding one
  // more status line.
  EXPECT_EQ(h.port.statusLines.size(), lines + 1);

  h.write(complete + emeQso("Q5EF"));
  watchTick(h.app);
  // All four are added now, since the waiting pass committed nothing.
  EXPECT_EQ(h.port.statusLine(), "Monitor: 4 added, 0 duplicate, 0 rejected | live.adi");
  EXPECT_EQ(h.app.current.QSOs.size(), 4u);
}

TEST(Monitor, UnchangedFileIsNotReadAgain) {
  MonitorHarness h;
  h.start(emeQso("Q2XY"));
  size_t lines = h.port.statusLines.size();
  size_t tables = h.port.tables.size();
  watchTick(h.app);
  watchTick(h.app);
  EXPECT_EQ(h.port.statusLines.size(), lines);
  EXPECT_EQ(h.port.tables.size(), tables);
}

TEST(Monitor, ImportedRecordsCountAsDuplicatesAndTheFlagStays) {
  MonitorHarness h;
  std::string text = emeQso("Q2XY") + emeQso("Q3AB") + emeQso("Q9ZZ", "010203", "Q8YY");
  h.write(text);
  h.port.choose(h.path);
  h.port.answer(box::yes);
  // The same file is imported first, so the monitor's pass finds its two accepted records already
  // present.
  importFile(h.app, false);
  h.app.unsaved = false;
  h.app.lastImport = tableData{};
  size_t tables = h.port.tables.size();

  h.port.choose(h.path);
  h.port.answer(box::yes);
  watchStart(h.app);
  // Nothing is added, so the unsaved flag stays cleared, no table is redrawn and the import review
  // stays empty.
  EXPECT_EQ(h.port.statusLine(), "Monitor: 0 added, 2 duplicate, 1 rejected | live.adi");
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.app.current.QSOs.size(), 2u);
  EXPECT_EQ(h.port.tables.size(), tables);  // nothing added: no refresh
  EXPECT_TRUE(h.app.lastImport.Headers.empty());  // the review is the import's, not the monitor's
}

TEST(Monitor, StationChangePausesAndResumeRestarts) {
  MonitorHarness h;
  h.start(emeQso("Q2XY"));
  h.station("Q7NEW");
  // The tick sees a station different from watchOwner and turns the monitor off instead of
  // reading.
  watchTick(h.app);
  EXPECT_FALSE(h.app.watchOn);
  EXPECT_EQ(h.port.statusLine(), "Monitor paused: transmitting station changed");
  watchTick(h.app);  // off: nothing happens
  EXPECT_EQ(h.port.statusLines.back(), "Monitor paused: transmitting station changed");

  resumeMonitor(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Select a monitoring file for this station"});
  EXPECT_FALSE(h.app.watchOn);

  // Lowercase "q1abc" still matches the owner Q1ABC, so resume restarts without a dialog and reads
  // the changed file: Q2XY is a duplicate and Q3AB is new.
  h.station("q1abc");
  h.write(emeQso("Q2XY") + emeQso("Q3AB"));
  size_t boxes = h.port.boxes.size();
  resumeMonitor(h.app);
  EXPECT_EQ(h.port.boxes.size(), boxes);  // no dialog
  EXPECT_TRUE(h.app.watchOn);
  EXPECT_EQ(h.port.statusLine(), "Monitor: 1 added, 1 duplicate, 0 rejected | live.adi");
}

TEST(Monitor, StopKeepsTheFileAndResumeDoesNotReReadIt) {
  MonitorHarness h;
  h.start(emeQso("Q2XY"));
  stopMonitor(h.app);
  EXPECT_FALSE(h.app.watchOn);
  EXPECT_EQ(h.app.watchPath, h.path);
  EXPECT_EQ(h.port.statusLine(), "ADIF monitor stopped");
  // Resume turns the monitor on again, but the unchanged size means no pass and so no new status
  // line.
  resumeMonitor(h.app);
  EXPECT_TRUE(h.app.watchOn);
  EXPECT_EQ(h.port.statusLine(), "ADIF monitor stopped");  // unchanged file: no new counts
  EXPECT_TRUE(h.port.errors().empty());
}

TEST(Monitor, OpeningASnapshotForgetsTheFile) {
  MonitorHarness h;
  h.start(emeQso("Q2XY"));
  std::string snapshot = h.dir.file("saved.json");
  ASSERT_FALSE(writeNewFile(snapshot, snapshotText()));
  h.app.unsaved = false;
  // Opening a snapshot turns the monitor off and drops its file, so resume has nothing to restart.
  openProfile(h.app, snapshot);
  EXPECT_FALSE(h.app.watchOn);
  resumeMonitor(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Select a monitoring file for this station"});
  EXPECT_EQ(h.port.summary(), kFailSummary);
  EXPECT_FALSE(h.app.watchOn);
}

TEST(Monitor, ReportsFileProblemsOnTheStatusLineOnly) {
  struct Case {
    const char* name;
    std::function<void(MonitorHarness&)> spoil;
    const char* status;
  } cases[] = {
      {"removed", [](MonitorHarness& h) { (void)platform::removeFile(h.path); },
       "Monitor: file unavailable or not local"},
      {"not local", [](MonitorHarness& h) { h.localRule = [](const std::string&) { return false; }; },
       "Monitor: file unavailable or not local"},
      {"folder",
       [](MonitorHarness& h) {
         (void)platform::removeFile(h.path);
         EXPECT_FALSE(platform::createDirectory(h.path));
       },
       "Monitor: file unavailable"},
      {"metadata", [](MonitorHarness&) { platform::failNext(platform::FileOp::pathInfo, 1, "no metadata"); },
       "Monitor: file unavailable"},
      {"not text", [](MonitorHarness& h) { h.write("<CALL:4>Q2XY \xE9<EOR>"); },
       "Monitor: Select a plain UTF-8 or UTF-16 text file"},
      {"too large", [](MonitorHarness& h) { h.write(std::string(8388609, ' ')); },
       "Monitor: File must be a regular file within the size limit"},
      {"unreadable", [](MonitorHarness& h) {
         h.write(emeQso("Q3AB"));
         // The failure is set after the write, so only the tick's read of the file fails.
         platform::failNext(platform::FileOp::read, 1, "read error");
       },
       "Monitor: read error"},
  };
  for (const Case& c : cases) {
    MonitorHarness h;
    h.start(emeQso("Q2XY"));
    size_t boxes = h.port.boxes.size();
    c.spoil(h);
    // Each spoiled file yields one status message while the monitor stays on, no box appears and
    // the one record from the start stays.
    watchTick(h.app);
    EXPECT_EQ(h.port.statusLine(), c.status) << c.name;
    EXPECT_TRUE(h.app.watchOn) << c.name;
    EXPECT_EQ(h.port.boxes.size(), boxes) << c.name;
    EXPECT_EQ(h.app.current.QSOs.size(), 1u) << c.name;
  }
}

TEST(Monitor, CommitErrorIsReportedOnTheStatusLine) {
  MonitorHarness h;
  h.start(emeQso("Q2XY"));
  // With the stored array set to "null" the pass's commit fails, and the message shows up on the
  // status line with the count and unsaved flag unchanged.
  h.app.current.raw["QSOs"] = "null";  // a stored array that cannot take more records
  h.app.unsaved = false;
  h.write(emeQso("Q2XY") + emeQso("Q3AB"));
  watchTick(h.app);
  EXPECT_EQ(h.port.statusLine(), "Monitor: Missing or invalid QSOs array");
  EXPECT_FALSE(h.app.unsaved);
  EXPECT_EQ(h.app.current.QSOs.size(), 1u);
}

}  // namespace
}  // namespace sky
