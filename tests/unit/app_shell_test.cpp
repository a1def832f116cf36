/*
 * Tests of the App object's shell behaviour and of the commands in app/commands.h, each run on an
 * AppHarness whose FakePort records what the app shows. The port keeps summaries, message boxes,
 * tables, control selections and texts. A test sets control state through port.selections and
 * port.texts, calls an App method or command, then compares what the port recorded. A command that
 * refreshes appears as one more entry in port.tables. The local-path tests at the end check
 * platform::localWith against a scripted drive-type function, and platform::local against the
 * drives of the running system.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/commands.h"
#include "app/view_names.h"
#include "app_harness.h"
#include "platform/local.h"
#include "scope/scope.h"
#include "skyrill_version.h"

namespace sky {
namespace {

using namespace testing;

// The standard edition trims and upper-cases the typed station. The x1zd edition ignores the box
// and answers X1ZD.
TEST(AppShell, OwnerFollowsTheEdition) {
  AppHarness standard;
  standard.station("  q1abc\t");
  EXPECT_EQ(standard.app.owner(), "Q1ABC");

  AppHarness limited(Edition::x1zd);
  limited.station("Q1ABC");
  EXPECT_EQ(limited.app.owner(), "X1ZD");
}

// Index 0, index 8 and the negative index give no band. Indices 1, 3 and 7 give 50, 144 and 1296
// MHz.
TEST(AppShell, BandReadsTheBandSelector) {
  struct Case {
    int index;
    const char* band;
  } cases[] = {{-1, ""}, {0, ""}, {1, "50"}, {3, "144"}, {7, "1296"}, {8, ""}};
  AppHarness h;
  for (const Case& c : cases) {
    h.port.selections[Control::band] = c.index;
    EXPECT_EQ(h.app.band(), c.band) << c.index;
  }
}

// selected returns the list item at the selector's index, or empty when the index is negative or
// past the list's end. selectedStatus reads the same selector against the app's own status list.
TEST(AppShell, SelectedGivesTheItemOrNothing) {
  AppHarness h;
  std::vector<std::string> items = {"a", "b"};
  h.port.selections[Control::logStatus] = 1;
  EXPECT_EQ(h.app.selected(Control::logStatus, items), "b");
  h.port.selections[Control::logStatus] = 2;
  EXPECT_EQ(h.app.selected(Control::logStatus, items), "");
  h.port.selections[Control::logStatus] = -1;
  EXPECT_EQ(h.app.selected(Control::logStatus, items), "");
  h.port.selections[Control::logStatus] = 9;
  EXPECT_EQ(h.app.selectedStatus(), "Not in selected period");
}

// A valid selection needs a station that is accepted as such and a band index other than 0; FN42
// is refused as a station. Each failure shows a single error box, followed by the fail summary.
TEST(AppShell, ValidSelectionNeedsStationAndOneBand) {
  struct Case {
    const char* station;
    int band;
    bool valid;
  } cases[] = {{"Q1ABC", 3, true}, {"", 3, false}, {"Q1ABC", 0, false}, {"FN42", 3, false}};
  for (const Case& c : cases) {
    AppHarness h;
    h.station(c.station);
    h.port.selections[Control::band] = c.band;
    EXPECT_EQ(h.app.validSelection(), c.valid) << c.station << " " << c.band;
    if (c.valid) {
      EXPECT_TRUE(h.port.boxes.empty());
    } else {
      EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                                  {"Enter transmitting station callsign and select a band", box::error}}));
      EXPECT_EQ(h.port.summary(), kFailSummary);
    }
  }
  // The x1zd edition's station is always valid.
  AppHarness limited(Edition::x1zd);
  // Band index 2 is chosen with no station typed.
  limited.port.selections[Control::band] = 2;
  EXPECT_TRUE(limited.app.validSelection());
}

// Exactly one summary is written, together with the error box holding the message unchanged.
TEST(AppShell, FailWritesTheSummaryThenShowsTheError) {
  AppHarness h;
  h.app.fail(Error::of("Something broke"));
  EXPECT_EQ(h.port.summaries, std::vector<std::string>{kFailSummary});
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"Something broke", box::error}}));
}

// showTable keeps the view, rows, row IDs, upper-cased station and scope in app.shown. Its summary
// joins the view, the scope label, the row count, and the workspace QSO and evidence counts,
// separated by " | ".
TEST(AppShell, ShowTableRecordsTheTableAndWritesTheSummary) {
  AppHarness h;
  h.station("q1abc");
  h.app.current.QSOs.resize(1873);
  h.app.current.Evidence.resize(5120);
  auto scope = parseScope("Selected UTC date", "", "2025-03-14");
  ASSERT_TRUE(scope.ok()) << scope.error.text();
  h.app.currentScope = scope.value;
  h.app.shown.sortColumn = 2;
  h.app.shown.sortDescending = true;

  tableData t;
  t.Headers = {"Call"};
  // Each row gets an ID equal to its number, so currentTable.IDs can be compared with the table
  // given.
  for (int i = 0; i < 42; ++i) t.add({std::to_string(i)}, i);
  h.app.showTable("Station QSO log", t);
  EXPECT_EQ(h.port.summary(),
            "Station QSO log | Selected UTC date (UTC) | 42 rows | 1873 lifetime workspace QSOs | "
            "5120 station evidence rows");
  ASSERT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(h.port.tables[0].view, "Station QSO log");
  EXPECT_EQ(h.port.tables[0].table.Rows, t.Rows);
  EXPECT_EQ(h.app.shown.currentTable.IDs, t.IDs);
  EXPECT_EQ(h.app.shown.shownView, "Station QSO log");
  EXPECT_EQ(h.app.shown.shownStation, "Q1ABC");
  EXPECT_EQ(h.app.shown.shownScope, scope.value);
  EXPECT_TRUE(h.app.shown.scopedView);
  // A sort set before showing a new table is dropped: column 2 descending becomes -1 ascending.
  EXPECT_EQ(h.app.shown.sortColumn, -1);
  EXPECT_FALSE(h.app.shown.sortDescending);

  // The historical view ignores the scope and every station.
  h.app.showTable("Historical EME stations", tableData{});
  EXPECT_EQ(h.port.summary(),
            "Historical EME stations | All historical data (UTC) | 0 rows | 1873 lifetime workspace "
            "QSOs | 5120 station evidence rows");
  EXPECT_EQ(h.app.shown.shownStation, "All profiles");
  EXPECT_EQ(h.app.shown.shownScope, comparisonScope{});

  // Views that do not honour a scope name none.
  for (const char* name : {"Last import review", "General callsign lookup (unverified)",
                           "Manage imported directory files"}) {
    // For these views the scope part is left out of the summary, and scopedView is false.
    h.app.showTable(name, tableData{});
    EXPECT_EQ(h.port.summary(), std::string(name) +
                                    " | 0 rows | 1873 lifetime workspace QSOs | 5120 station evidence rows");
    EXPECT_FALSE(h.app.shown.scopedView);
  }
  // An operating event is named by its name.
  auto event = parseScope("Operating event", "Spring contest", "2025-03-01 / 2025-03-02");
  ASSERT_TRUE(event.ok()) << event.error.text();
  h.app.currentScope = event.value;
  h.app.showTable("SKIM results", tableData{});
  EXPECT_EQ(h.port.summary(),
            "SKIM results | Spring contest (UTC) | 0 rows | 1873 lifetime workspace QSOs | 5120 station "
            "evidence rows");
}

// clearView empties both the rows and the headers of the remembered table, and calls the port's
// clear once.
TEST(AppShell, ClearViewForgetsTheShownRows) {
  AppHarness h;
  tableData t;
  t.Headers = {"Issue"};
  t.add({"x"}, -1);
  h.app.showTable("Last import review", t);
  h.app.clearView();
  EXPECT_TRUE(h.app.shown.currentTable.Rows.empty());
  EXPECT_TRUE(h.app.shown.currentTable.Headers.empty());
  EXPECT_EQ(h.port.clears, 1);
}

// changeView resets log status to 0, sets the view selector to the view's index in this edition's
// list, and shows that view. Last import review is fifth in the list, hence index 4.
TEST(AppShell, ChangeViewSelectsStatusAllAndTheViewThenRefreshes) {
  AppHarness h;
  h.port.selections[Control::logStatus] = 4;
  h.app.changeView(view::lastImport);
  EXPECT_EQ(h.port.selections[Control::logStatus], 0);
  EXPECT_EQ(h.port.selections[Control::view], 4);
  ASSERT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(h.port.tables.back().view, "Last import review");

  // A name that is not one of the views leaves the view selector alone.
  h.app.changeView(view::skim);  // not a view of the standard edition
  // Nothing new is shown either: the last table is still the import review.
  EXPECT_EQ(h.port.selections[Control::view], 4);
  EXPECT_EQ(h.port.tables.back().view, "Last import review");

  AppHarness limited(Edition::x1zd);
  limited.app.changeView(view::skim);
  EXPECT_EQ(limited.port.selections[Control::view], 8);
}

// The x1zd list is the standard list with SKIM results appended, which is why its SKIM index above
// is 8.
TEST(AppShell, ViewListFollowsTheEdition) {
  std::vector<std::string> standard = {"Worldwide directory / DX targets", "Station QSO log",
                                       "Band audit summary", "Historical EME stations",
                                       "Last import review", "Find New Initials",
                                       "General callsign lookup (unverified)",
                                       "Manage imported directory files"};
  EXPECT_EQ(viewNames(Edition::standard), standard);
  standard.push_back("SKIM results");
  EXPECT_EQ(viewNames(Edition::x1zd), standard);
}

// The label is "Scope: " plus the scope's name and " (UTC)". A new app starts on all historical
// data.
TEST(AppShell, ScopeLabelNamesTheScope) {
  AppHarness h;
  h.app.updateScopeLabel();
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: All historical data (UTC)");
  auto since = parseScope("Since UTC date/time", "", "2025-01-01");
  ASSERT_TRUE(since.ok());
  h.app.currentScope = since.value;
  h.app.updateScopeLabel();
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: Since UTC date/time (UTC)");
}

// clearFilters zeroes band and log status and empties the search but keeps the view selector. The
// refresh therefore shows view 1, the station QSO log.
TEST(Commands, ClearFiltersResetsTheSelectorsAndSearch) {
  AppHarness h;
  h.port.selections[Control::band] = 3;
  h.port.selections[Control::logStatus] = 2;
  h.port.selections[Control::view] = 1;
  h.port.texts[Control::search] = "Q2";
  clearFilters(h.app);
  EXPECT_EQ(h.port.selections[Control::band], 0);
  EXPECT_EQ(h.port.selections[Control::logStatus], 0);
  EXPECT_EQ(h.port.selections[Control::view], 1);
  EXPECT_EQ(h.port.text(Control::search), "");
  ASSERT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(h.port.tables[0].view, "Station QSO log");
}

// The scope and log status are reset but the band is kept, and exactly one refresh follows.
TEST(Commands, AllHistoricalDataResetsTheScope) {
  AppHarness h;
  auto scope = parseScope("Selected UTC date", "", "2025-03-14");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;
  h.port.selections[Control::logStatus] = 5;
  h.port.selections[Control::band] = 2;
  allHistoricalData(h.app);
  EXPECT_EQ(h.app.currentScope, comparisonScope{});
  EXPECT_EQ(h.app.currentScope.Mode, "All historical data");
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: All historical data (UTC)");
  EXPECT_EQ(h.port.selections[Control::logStatus], 0);
  EXPECT_EQ(h.port.selections[Control::band], 2);
  ASSERT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(h.app.shown.shownScope, comparisonScope{});
}

// A cancelled scope dialog changes nothing and shows no table. An accepted one replaces the scope,
// relabels the button, resets log status and refreshes once. Each call asks the port once, both
// times with a false flag.
TEST(Commands, ChangeScopeAppliesOnlyAnAcceptedScope) {
  AppHarness h;
  h.port.selections[Control::logStatus] = 3;
  h.port.chooseScope(std::nullopt);  // cancelled
  changeScope(h.app);
  EXPECT_EQ(h.app.currentScope, comparisonScope{});
  EXPECT_EQ(h.port.selections[Control::logStatus], 3);
  EXPECT_TRUE(h.port.tables.empty());

  auto event = parseScope("Operating event", "Spring contest", "2025-03-01 / 2025-03-02");
  ASSERT_TRUE(event.ok());
  h.port.chooseScope(scopeChoice{event.value, "", true});
  changeScope(h.app);
  EXPECT_EQ(h.port.scopeRequests, (std::vector<bool>{false, false}));
  EXPECT_EQ(h.app.currentScope, event.value);
  EXPECT_EQ(h.port.text(Control::scopeButton), "Scope: Spring contest (UTC)");
  EXPECT_EQ(h.port.selections[Control::logStatus], 0);
  ASSERT_EQ(h.port.tables.size(), 1u);
  EXPECT_EQ(h.app.shown.shownScope, event.value);
}

// showLog needs only a station and reports its own shorter message without one; showTargets needs
// a station and a band. Once valid, showLog resets log status and showTargets selects Find New
// Initials, index 5.
TEST(Commands, ShortcutsCheckTheSelectionFirst) {
  AppHarness h;
  showLog(h.app);
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{"Enter transmitting callsign"});
  showTargets(h.app);
  EXPECT_EQ(h.port.errors().back(), "Enter transmitting station callsign and select a band");
  EXPECT_TRUE(h.port.tables.empty());

  h.station("Q1ABC");
  h.port.selections[Control::logStatus] = 2;
  showLog(h.app);
  EXPECT_EQ(h.port.tables.back().view, "Station QSO log");
  EXPECT_EQ(h.port.selections[Control::logStatus], 0);

  h.port.selections[Control::band] = 3;
  showTargets(h.app);
  EXPECT_EQ(h.port.tables.back().view, "Find New Initials");
  EXPECT_EQ(h.port.selections[Control::view], 5);
}

// Rows -1 and 2 lie outside the two rows and show nothing. Details pair each cell with its header
// and stop at the shorter of the two lists, so the cell "extra" is dropped and Q3AB lists only
// Callsign.
TEST(Commands, DetailsShowTheSelectedRow) {
  AppHarness h;
  tableData t;
  t.Headers = {"Callsign", "MHz"};
  t.add({"Q2XY", "144", "extra"}, 0);
  t.add({"Q3AB"}, 1);
  h.app.showTable("Station QSO log", t);

  h.port.row = -1;
  showDetails(h.app);
  h.port.row = 2;
  showDetails(h.app);
  EXPECT_TRUE(h.port.boxes.empty());

  h.port.row = 0;
  showDetails(h.app);
  h.port.row = 1;
  showDetails(h.app);
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{{"Callsign: Q2XY\nMHz: 144\n", box::notice},
                                                      {"Callsign: Q3AB\n", box::notice}}));
}

// Both texts are shown as notices, in call order. The about text includes SKYRILL_VERSION as
// compiled in.
TEST(Commands, HelpBoxes) {
  AppHarness h;
  quickHelp(h.app);
  about(h.app);
  EXPECT_EQ(h.port.notices(),
            (std::vector<std::string>{
                "Skyrill \xE2\x80\x94 Global EME Intelligence & Log Analysis\n\nSelect a transmitting station, "
                "dataset, band, search and status. Click Scope or Operating Events to choose a UTC date or named "
                "event; lifetime history is preserved. Click Refresh to apply filters. Click a column header to "
                "sort; double-click a row for details. Use File to open and save independent snapshots. ADIF "
                "monitoring is additive; save a snapshot to retain imports. The PDF operating guide is included "
                "in the distribution.",
                "Skyrill by Halvorn\nGlobal EME Intelligence & Log Analysis\n" SKYRILL_VERSION " Development Preview\n"
                "Independent amateur radio software"}));
}

// openLocalDoc looks only in env.programFolder. A missing file gives an error and opens nothing,
// and an existing file's full path is passed to the port. When the port fails to open it, a
// second, different error follows.
TEST(Commands, LocalDocumentsComeFromTheProgramFolder) {
  AppHarness h;
  openLocalDoc(h.app, "Skyrill_Operating_Guide.pdf");
  EXPECT_EQ(h.port.errors(), std::vector<std::string>{
                                 "Open the supplied operating guide or data sources file from the distribution folder"});
  EXPECT_TRUE(h.port.documents.empty());

  std::string guide = platform::joinPath(h.app.env.programFolder, "Skyrill_Data_Sources.html");
  ASSERT_FALSE(writeNewFile(guide, "<html></html>"));
  openLocalDoc(h.app, "Skyrill_Data_Sources.html");
  EXPECT_EQ(h.port.documents, std::vector<std::string>{guide});
  EXPECT_EQ(h.port.errors().size(), 1u);

  h.port.documentsOpen = false;
  openLocalDoc(h.app, "Skyrill_Data_Sources.html");
  EXPECT_EQ(h.port.errors().back(), "Windows could not open the supplied document");
}

// With nothing unsaved, closeRequest allows closing without asking. Otherwise it asks, and only
// yes lets the window close. Neither no nor cancel closes it, and answering never clears the
// unsaved flag.
TEST(Commands, CloseAsksOnlyWithUnsavedChanges) {
  AppHarness h;
  EXPECT_TRUE(closeRequest(h.app));
  EXPECT_TRUE(h.port.boxes.empty());

  h.app.unsaved = true;
  h.port.answer(box::no);
  EXPECT_FALSE(closeRequest(h.app));
  h.port.answer(box::cancel);  // Wine's Yes/No box closes on Escape with IDCANCEL
  EXPECT_FALSE(closeRequest(h.app));
  h.port.answer(box::yes);
  EXPECT_TRUE(closeRequest(h.app));
  EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>(
                              3, {"Exit without saving new in-memory imports?", box::question})));
  EXPECT_TRUE(h.app.unsaved);
}

// localWith takes drive types from the function given, so every drive kind can be tried. In these
// cases only full paths on fixed or removable drives are local. A second colon, UNC, extended or
// device prefixes, drive-relative, rootless and empty paths are all refused.
TEST(LocalRule, PathsAndDriveTypes) {
  // Drives as GetDriveTypeW describes them: C fixed, E removable, N network, D optical, R RAM disk.
  auto drives = [](const std::string& path) {
    // Only the first character picks the type: lower-case c maps to fixed, while other lower-case
    // letters fall through to noRootDir.
    switch (path.empty() ? 0 : path[0]) {
      case 'C': case 'c': return platform::DriveType::fixed;
      case 'E': return platform::DriveType::removable;
      case 'N': return platform::DriveType::remote;
      case 'D': return platform::DriveType::cdrom;
      case 'R': return platform::DriveType::ramdisk;
      case 'U': return platform::DriveType::unknown;
      default: return platform::DriveType::noRootDir;
    }
  };
  struct Case {
    const char* path;
    bool local;
  } cases[] = {
      {"C:\\Users\\op\\log.adi", true},
      {"c:/Users/op/log.adi", true},
      {"C:\\", true},
      {"E:\\stick\\log.adi", true},
      {"N:\\share\\log.adi", false},
      {"D:\\disc\\log.adi", false},
      {"R:\\ram\\log.adi", false},
      {"U:\\log.adi", false},
      {"Q:\\no drive\\log.adi", false},
      {"C:\\Users\\op\\log.adi:stream", false},  // alternate data stream
      {"C:\\Users\\op\\log.adi::$DATA", false},
      {"C:log.adi", false},                      // drive-relative
      {"C::\\log.adi", false},
      {"\\\\server\\share\\log.adi", false},   // UNC
      {"//server/share/log.adi", false},
      {"\\\\?\\C:\\log.adi", false},           // extended-length
      {"\\\\.\\C:\\log.adi", false},           // device namespace
      {"\\\\.\\PhysicalDrive0", false},
      {"CON:", false},
      {"log.adi", false},
      {"\\log.adi", false},
      {"1:\\log.adi", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::localWith(c.path, drives), c.local) << c.path;
}

// These cases check the running platform's own drives. On Windows they are drive paths, with Z:
// expected to be local; elsewhere they are POSIX paths, where a leading double slash, a colon
// suffix or a relative path is refused.
TEST(LocalRule, ThisPlatformsDrives) {
  struct Case {
    const char* path;
    bool local;
  } cases[] = {
#ifdef _WIN32
      {"C:\\Users\\op\\log.adi", true},
      {"c:/Users/op/log.adi", true},
      {"Z:\\tmp", true},
      {"C:\\Users\\op\\log.adi:stream", false},
      {"\\\\server\\share\\log.adi", false},
      {"\\\\?\\C:\\log.adi", false},
      {"\\log.adi", false},
#else
      {"/home/op/log.adi", true},
      {"/", true},
      {"//host/share", false},
      {"/home/op/log.adi:stream", false},
      {"log.adi", false},
      {"./log.adi", false},
#endif
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::local(c.path), c.local) << c.path;
}

#ifdef _WIN32
TEST(LocalRule, RefusesDrivesThatAreNotFixedOrRemovable) {
  // A drive letter that names no drive: GetDriveTypeW says DRIVE_NO_ROOT_DIR.
  for (char d = 'Y'; d > 'C'; --d) {
    std::string root = std::string(1, d) + ":\\";
    if (GetDriveTypeA(root.c_str()) != DRIVE_NO_ROOT_DIR) continue;
    EXPECT_EQ(platform::driveType(root + "log.adi"), platform::DriveType::noRootDir) << root;
    EXPECT_FALSE(platform::local(root + "log.adi")) << root;
    return;
  }
  GTEST_SKIP() << "every drive letter is in use";
}
#endif

}  // namespace
}  // namespace sky
