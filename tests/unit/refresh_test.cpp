/*
 * Drives refreshDataset through an AppHarness with a fake port and a fixed clock, checking what
 * reaches the port for each view index: tables, summaries, boxes and clears. Analysis views are
 * compared with sky::reference::scopedTable built from the same control values, and kept tables
 * are compared with their own builders. The SKIM view is rated from kept text in app.lastSkim. A
 * scope set on app.currentScope changes results on the next refresh without importing anything
 * again.
 */
#include <gtest/gtest.h>

#include "analysis/scoped_views.h"
#include "app/refresh.h"
#include "app_harness.h"
#include "directory/lookup.h"
#include "directory/sources.h"
#include "scope/scope.h"

namespace sky {
namespace {

using namespace testing;

// Q1ABC worked Q2XY by EME on 144; the directory knows Q2XY (dated recently) and Q3AB (dated after
// the fixed clock's today) on 144, both from one tracked source.
struct RefreshHarness : AppHarness {
  // Only the 144 QSO is marked EME; the 432 one has no propagation or grid. Each commit must
  // report no error.
  explicit RefreshHarness(Edition e = Edition::standard) : AppHarness(e) {
    station("Q1ABC");
    EXPECT_FALSE(commit(app.current, {contact{"Q2XY", "144", "20250301", "010203", "JT65", "EME", "JO62", "Q1ABC"},
                                      contact{"Q4CD", "432", "20250302", "010203", "JT65", "", "", "Q1ABC"}}));
    // Both evidence rows share one source string, so the sources view later lists exactly one row.
    const std::string source = "Skyrill:" + std::string(64, 'a') + ":list.txt";
    EXPECT_FALSE(commitEvidence(app.current, {evidence{"Q2XY", "144", "20250301", "JO62", source, "Band list", 2025},
                                              evidence{"Q3AB", "144", "20250315", "JO70", source, "Band list", 2025}}));
  }
  // Indices -1 and 99 are used below as "no view".
  void selectView(int index) { port.selections[Control::view] = index; }
  // Records a test failure when nothing has been shown.
  const FakePort::Shown& last() {
    EXPECT_FALSE(port.tables.empty());
    return port.tables.back();
  }
};

// Neither controls still being built nor an invalid view index may touch the port: no table, no
// clear, no summary.
TEST(RefreshDataset, DoesNothingWhileControlsAreBuiltOrNoViewIsSelected) {
  RefreshHarness h;
  h.app.buildingControls = true;
  refreshDataset(h.app);
  h.app.buildingControls = false;
  h.selectView(-1);
  refreshDataset(h.app);
  h.selectView(99);
  refreshDataset(h.app);
  EXPECT_TRUE(h.port.tables.empty());
  EXPECT_EQ(h.port.clears, 0);
  EXPECT_TRUE(h.port.summaries.empty());
}

// Index 4 is the last import review, 7 the imported files and 6 the lookup; the summary counts 1
// row, 2 QSOs and 2 evidence rows.
TEST(RefreshDataset, ShowsKeptTablesAsTheyAre) {
  RefreshHarness h;
  h.app.lastImport.Headers = {"Issue"};
  h.app.lastImport.add({"Record 2: invalid grid"}, -1);
  h.selectView(4);
  refreshDataset(h.app);
  EXPECT_EQ(h.last().view, "Last import review");
  EXPECT_EQ(h.last().table.Rows, h.app.lastImport.Rows);
  EXPECT_EQ(h.port.summary(),
            "Last import review | 1 rows | 2 lifetime workspace QSOs | 2 station evidence rows");

  h.selectView(7);
  refreshDataset(h.app);
  EXPECT_EQ(h.last().view, "Manage imported directory files");
  EXPECT_EQ(h.last().table.Rows, trackedSources(h.app.current).Rows);
  EXPECT_EQ(h.last().table.Rows.size(), 1u);

  // The raw search text, spaces and lower case included, is handed to lookupTable, and only Q5EF
  // is found.
  storeLookup(h.app.current, {evidence{"Q5EF", "", "", "KP20", "", "", 0}, evidence{"Q6GH", "", "", "", "", "", 0}});
  h.port.texts[Control::search] = " q5 ";
  h.selectView(6);
  refreshDataset(h.app);
  EXPECT_EQ(h.last().view, "General callsign lookup (unverified)");
  EXPECT_EQ(h.last().table.Rows, lookupTable(h.app.current, " q5 ").Rows);
  EXPECT_EQ(h.last().table.Rows.size(), 1u);
}

// The station is entered in lower case but the expected table uses "Q1ABC". now is the fixed clock
// floored to seconds, as the refresh uses it. Only Q2XY on 144 on 2025-03-01 passes every filter.
TEST(RefreshDataset, BuildsAnalysisViewsFromTheControlsAndTheScope) {
  RefreshHarness h;
  h.station("q1abc");
  h.port.selections[Control::band] = 3;        // 144
  h.port.selections[Control::logStatus] = 1;   // Worked
  h.port.texts[Control::search] = "q2";
  auto scope = parseScope("Selected UTC date", "", "2025-03-01");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;
  h.selectView(1);
  refreshDataset(h.app);
  instant now = std::chrono::floor<std::chrono::seconds>(fixedTime());
  tableData expected = scopedTable(h.app.current, "Station QSO log", "Q1ABC", "144", "q2", "Worked", now, scope.value);
  EXPECT_EQ(h.last().view, "Station QSO log");
  EXPECT_EQ(h.last().table.Headers, expected.Headers);
  EXPECT_EQ(h.last().table.Rows, expected.Rows);
  EXPECT_EQ(h.last().table.IDs, expected.IDs);
  EXPECT_EQ(h.last().table.Rows.size(), 1u);
  EXPECT_EQ(h.port.summary(),
            "Station QSO log | Selected UTC date (UTC) | 1 rows | 2 lifetime workspace QSOs | 2 station evidence rows");
}

TEST(RefreshDataset, TargetsAreJudgedAgainstTheClock) {
  RefreshHarness h;
  h.port.selections[Control::band] = 3;
  h.selectView(0);
  refreshDataset(h.app);
  const tableData& t = h.last().table;
  ASSERT_EQ(t.Rows.size(), 2u);
  // Q3AB's date lies after the clock's today.
  EXPECT_EQ(t.Rows[0][0], "Q2XY");
  EXPECT_EQ(t.Rows[0][3], "Recent dated EME");
  EXPECT_EQ(t.Rows[1][0], "Q3AB");
  EXPECT_EQ(t.Rows[1][3], "Undated / unverified date");

  // Two days later Q3AB's 2025-03-15 date is no longer in the future and becomes recent dated EME.
  h.clock += std::chrono::hours{24 * 2};
  refreshDataset(h.app);
  EXPECT_EQ(h.last().table.Rows[1][3], "Recent dated EME");
}

// Without a scope the worked Q2XY is dropped. With the scope from 2025-03-10, Q2XY's 2025-03-01
// QSO lies before the period, so Q2XY returns and sorts ahead of Q3AB.
TEST(RefreshDataset, FindNewInitialsDropsWorkedStations) {
  RefreshHarness h;
  h.port.selections[Control::band] = 3;
  h.selectView(5);
  refreshDataset(h.app);
  EXPECT_EQ(h.last().view, "Find New Initials");
  ASSERT_EQ(h.last().table.Rows.size(), 1u);
  EXPECT_EQ(h.last().table.Rows[0][0], "Q3AB");
  EXPECT_EQ(h.last().table.Rows[0].back(), "Not in imported EME log");
  EXPECT_EQ(h.last().table.IDs.size(), 1u);

  // With a scope the last cell is the period's status: worked before the period is not worked in it.
  auto scope = parseScope("Since UTC date/time", "", "2025-03-10");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;
  refreshDataset(h.app);
  ASSERT_EQ(h.last().table.Rows.size(), 2u);
  EXPECT_EQ(h.last().table.Rows[0][0], "Q2XY");
  EXPECT_EQ(h.last().table.Rows[0].back(), "Not in selected period");
}

// Either a missing station with 144 selected, or a station with band 0 (all bands), gives one
// clear, one error box and the fail summary.
TEST(RefreshDataset, FindNewInitialsNeedsStationAndBand) {
  for (const char* station : {"", "Q1ABC"}) {
    RefreshHarness h;
    h.station(station);
    h.port.selections[Control::band] = *station ? 0 : 3;
    h.selectView(5);
    refreshDataset(h.app);
    EXPECT_TRUE(h.port.tables.empty());
    EXPECT_EQ(h.port.clears, 1);
    EXPECT_EQ(h.port.boxes, (std::vector<FakePort::Box>{
                                {"Enter transmitting station callsign and select a band", box::error}}));
    EXPECT_EQ(h.port.summary(), kFailSummary);
  }
}

// The x1zd edition's SKIM view: X1ZD worked Q2XY by EME on 144 on 2025-03-01.
struct SkimHarness : AppHarness {
  // View 8 is SKIM and band 3 is 144. The results show Q2XY, Q3AB and Q5EF only, so the comment
  // line and the station's own call X1ZD yield no row.
  SkimHarness() : AppHarness(Edition::x1zd) {
    EXPECT_FALSE(commit(app.current, {contact{"Q2XY", "144", "20250301", "010203", "JT65", "EME", "", "X1ZD"}}));
    app.lastSkim = {"Q2XY\nQ3AB\n# heard later\nq5ef 599\nX1ZD\n", "144", false};
    port.selections[Control::view] = 8;
    port.selections[Control::band] = 3;
  }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const row& r : port.tables.back().table.Rows.copy()) out.push_back(r[0]);
    return out;
  }
};

// The summary shown when SKIM has no comparison for the selected band.
constexpr const char* kNoSkim = "Select SKIM and import a TXT file for the selected band.";

// Bands 0 and 5 do not match the kept text's 144, and an empty lastSkim has none; each of the
// three refreshes clears once and shows no box.
TEST(RefreshDataset, SkimNeedsAComparisonForTheSelectedBand) {
  SkimHarness h;
  for (int band : {0, 5}) {  // "All bands", 432
    h.port.selections[Control::band] = band;
    refreshDataset(h.app);
    EXPECT_EQ(h.port.summary(), kNoSkim) << band;
  }
  h.port.selections[Control::band] = 3;
  h.app.lastSkim = {};
  refreshDataset(h.app);
  EXPECT_EQ(h.port.summary(), kNoSkim);
  EXPECT_TRUE(h.port.tables.empty());
  EXPECT_EQ(h.port.clears, 3);
  EXPECT_TRUE(h.port.boxes.empty());
}

// Search and status filters narrow the displayed rows while the counts stay at 2 needed and 1
// worked. The later scope moves Q2XY to needed, giving 3 needed, 0 worked; status 9 shows all
// three, and column 2 still holds the lifetime status.
TEST(RefreshDataset, SkimRatesTheKeptTextAndFiltersItsRows) {
  SkimHarness h;
  refreshDataset(h.app);
  EXPECT_EQ(h.port.tables.back().view, "SKIM results");
  EXPECT_EQ(h.calls(), (std::vector<std::string>{"Q2XY", "Q3AB", "Q5EF"}));
  EXPECT_EQ(h.port.summary(),
            "SKIM | 144 MHz | All historical data | 2 needed, 1 worked, 0 review, 0 insufficient | 3 displayed");

  h.port.texts[Control::search] = " q3 ";
  refreshDataset(h.app);
  EXPECT_EQ(h.calls(), std::vector<std::string>{"Q3AB"});
  EXPECT_EQ(h.port.summary(),
            "SKIM | 144 MHz | All historical data | 2 needed, 1 worked, 0 review, 0 insufficient | 1 displayed");

  h.port.texts[Control::search] = "";
  h.port.selections[Control::logStatus] = 1;  // Worked
  refreshDataset(h.app);
  EXPECT_EQ(h.calls(), std::vector<std::string>{"Q2XY"});

  // A later scope changes the statuses without reading anything again.
  auto scope = parseScope("Since UTC date/time", "", "2025-03-10");
  ASSERT_TRUE(scope.ok());
  h.app.currentScope = scope.value;
  refreshDataset(h.app);
  EXPECT_TRUE(h.port.tables.back().table.Rows.empty());  // nothing worked inside the period
  h.port.selections[Control::logStatus] = 9;             // Not in selected period
  refreshDataset(h.app);
  EXPECT_EQ(h.calls(), (std::vector<std::string>{"Q2XY", "Q3AB", "Q5EF"}));
  EXPECT_EQ(h.port.tables.back().table.Rows[0][2], "Worked");  // lifetime
  EXPECT_EQ(h.port.summary(),
            "SKIM | 144 MHz | Since UTC date/time | 3 needed, 0 worked, 0 review, 0 insufficient | 3 displayed");
}

// NeededOnly hides Q2XY from the rows, yet the summary still counts it as worked and reports 2
// displayed.
TEST(RefreshDataset, SkimNeededOnlyHidesWorkedStationsButCountsThem) {
  SkimHarness h;
  h.app.lastSkim.NeededOnly = true;
  refreshDataset(h.app);
  EXPECT_EQ(h.calls(), (std::vector<std::string>{"Q3AB", "Q5EF"}));
  EXPECT_EQ(h.port.summary(),
            "SKIM | 144 MHz | All historical data | 2 needed, 1 worked, 0 review, 0 insufficient | 2 displayed");
}

TEST(RefreshDataset, SkimErrorEmptiesTheResults) {
  SkimHarness h;
  // The line is 1048577 characters, one more than 2^20, which is expected to produce a "too long"
  // error.
  h.app.lastSkim.Text = "Q2XY\n" + std::string(1048577, 'A') + "\n";
  refreshDataset(h.app);
  EXPECT_TRUE(h.port.tables.empty());
  EXPECT_EQ(h.port.clears, 1);
  ASSERT_EQ(h.port.errors().size(), 1u);
  EXPECT_NE(h.port.errors()[0].find("too long"), std::string::npos) << h.port.errors()[0];
  EXPECT_EQ(h.port.summary(), kFailSummary);
}

}  // namespace
}  // namespace sky
