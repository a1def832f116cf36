/*
 * Tests comparison, compareIndex::status and scopedTable on one fixed workspace for the audit
 * station X1ZD. comparison reduces the station's QSOs on a band to facts per callsign under a
 * scope. status reads those facts as a pair of lifetime and scoped status, and scopedTable renders
 * the QSO log, band audit, target and new-initials views with the scope applied. A default scope
 * has no windows, so every scoped view must then equal table's unscoped view.
 */
#include "analysis/scoped_views.h"

#include <gtest/gtest.h>

#include "analysis/comparison.h"
#include "analysis/views.h"
#include "tz_guard.h"
#include "view_fixtures.h"

namespace sky {
namespace {

using namespace fixtures;

// One fixed reference time is passed to every view, so no row depends on the clock.
const instant kNow = at("2025-06-10T12:00:00Z");

// Parses a scope that the test expects to be valid. A refusal is reported with its message, and
// the value is still returned.
comparisonScope scopeOf(const char* mode, const char* input, const char* name = "E") {
  Result<comparisonScope> r = parseScope(mode, name, input);
  EXPECT_TRUE(r.ok()) << r.error.text();
  return r.value;
}

// Covers 2024-03-01T00:00:00Z up to, but not including, 2024-03-06T00:00:00Z.
const comparisonScope kMarch = scopeOf("Custom date range", "2024-03-01 / 2024-03-05");

// The audit station X1ZD on 144, with the period 2024-03-01 to 2024-03-05 in mind.
workspace scopedWorkspace() {
  workspace ws;
  // The trailing numbers are the IDs that the views report, as the QSO log tests show.
  ws.QSOs = {
      qso("Q1AW", "144", "20190601", "EME"),                         // 0 before the period
      qso("Q1AW", "144", "2024-03-02", "EME", "X1ZD", "FN42"),        // 1 inside
      qso("Q2BB", "144", "20240303", "EME", "X1ZD", "fn42"),          // 2 inside only
      qso("Q3CC", "144", "20240304", "EME", "X1ZD", "FN4"),           // 3 inside
      qso("Q3CC", "144", "20240101", "EME", "X1ZD", "", "1:30"),      // 4 no usable time
      qso("Q4DD", "144", "20200101", "EME", "X1ZD", "IO91"),          // 5 before only
      qso("Q5EE", "144", "20240302", "", "X1ZD", "JO20"),             // 6 blank propagation inside
      qso("Q5EE", "144", "20230101", "EME"),                          // 7 EME outside
      qso("Q6FF", "144", "2024-13-01", "EME"),                        // 8 no usable date
      qso("Q7GG", "144", "20240302", "EME", "Y2AB"),                  // 9 another station
      qso("BAD", "144", "20240101", "EME", "X1ZD", "", "2400"),       // 10 invalid callsign
      qso("Q1AW", "144", "20240302", "EME", "NOTACALL"),              // 11 an invalid station's QSO
      qso("X1ZD", "144", "20240302", "EME", "X1ZD"),                  // 12 the station itself
  };
  // Q8HH appears only as evidence on 144, and Q9II only with a grid and no band, which gives the
  // Band unknown row.
  ws.Evidence = {seen("Q8HH", "144"), seen("Q9II", "", "", "KP20")};
  return ws;
}

TEST(Comparison, FactsOfTheStationsQsos) {
  ForeignTimeZone zone;
  workspace ws = scopedWorkspace();
  // The station is given with a leading blank and in lower case and comes back normalised. Two of
  // its QSOs have no usable date or time and are counted as unplaced.
  compareIndex index = comparison(ws, " x1zd", "144", kMarch);
  EXPECT_EQ(index.station, "X1ZD");
  EXPECT_TRUE(index.anyEME);
  EXPECT_EQ(index.unplaced, 2);
  EXPECT_EQ(index.calls.size(), 6u);  // Q1AW..Q6FF; not Q7GG, BAD, nor the station itself
  const callFacts& q1 = index.calls.at("Q1AW");
  EXPECT_TRUE(q1.lifetime && q1.period && !q1.review && !q1.unknown);
  // The earliest QSO counts as first even though it lies before the period.
  EXPECT_EQ(isoDateTime(*q1.first), "2019-06-01T12:00:00Z");
  const callFacts& q3 = index.calls.at("Q3CC");
  EXPECT_TRUE(q3.unknownEME && q3.unknown);
  EXPECT_EQ(isoDateTime(*q3.first), "2024-03-04T12:00:00Z");
  const callFacts& q5 = index.calls.at("Q5EE");
  EXPECT_TRUE(q5.lifetime && !q5.period && q5.review && q5.lifeReview);
  EXPECT_FALSE(index.calls.at("Q6FF").first);

  // Without windows nothing needs placing, so the unplaced count is zero and Q3CC is no longer
  // unknown, while unknownEME does not depend on the scope.
  compareIndex all = comparison(ws, "X1ZD", "144", comparisonScope{});
  EXPECT_EQ(all.unplaced, 0);
  EXPECT_FALSE(all.calls.at("Q3CC").unknown);
  EXPECT_TRUE(all.calls.at("Q3CC").unknownEME);
}

TEST(Comparison, LifetimeAndScopedStatus) {
  workspace ws = scopedWorkspace();
  using statusPair = std::pair<std::string_view, std::string_view>;
  compareIndex index = comparison(ws, "X1ZD", "144", kMarch);
  EXPECT_EQ(index.status("Q1AW"), statusPair("Worked", "Worked"));
  // The lookup trims and upper-cases. Q4DD was worked only in 2020, so under the March scope it is
  // worked for life but not in the period.
  EXPECT_EQ(index.status(" q4dd "), statusPair("Worked", "Not in selected period"));
  // QSO 7 makes Q5EE worked for life, but its only QSO inside the period has a blank propagation,
  // so the scoped status asks for review.
  EXPECT_EQ(index.status("Q5EE"), statusPair("Worked", "Review propagation"));
  EXPECT_EQ(index.status("Q6FF"), statusPair("Worked", "Review QSO date/time"));
  // Q8HH is known only from evidence, never from a QSO.
  EXPECT_EQ(index.status("Q8HH"), statusPair("Not in imported EME log", "Not in selected period"));
  // Every spelling that normalises to a known callsign finds it: white space of either kind, lower
  // case, and letters outside ASCII whose upper case is ASCII (U+017F long s).
  for (const char* spelling : {"Q5EE", "q5ee", "Q5Ee", "\tQ5EE", "Q5EE\n", "\xC2\xA0Q5EE\xE3\x80\x80"})
    EXPECT_EQ(index.status(spelling), statusPair("Worked", "Review propagation")) << spelling;
  workspace longS;
  longS.QSOs = {qso("Q1AS", "144", "20240302", "EME", "X1ZD")};
  EXPECT_EQ(comparison(longS, "X1ZD", "144", kMarch).status("q1a\xC5\xBF"), statusPair("Worked", "Worked"));
  // A blank inside the callsign is not removed, so the spelling matches no known call.
  EXPECT_EQ(index.status("Q5E E"), statusPair("Not in imported EME log", "Not in selected period"));

  // The station has no QSOs on 432, so the lifetime status reports too little history.
  compareIndex none = comparison(ws, "X1ZD", "432", kMarch);
  EXPECT_EQ(none.status("Q8HH"), statusPair("Insufficient EME history", "Not in selected period"));
  // A 432 QSO with a propagation other than EME needs review in both columns.
  workspace review;
  review.QSOs = {qso("Q1AW", "432", "20240302", "TR")};
  EXPECT_EQ(comparison(review, "X1ZD", "432", kMarch).status("Q1AW"),
            statusPair("Review propagation", "Review propagation"));

  compareIndex all = comparison(ws, "X1ZD", "144", comparisonScope{});
  EXPECT_EQ(all.status("Q4DD"), statusPair("Worked", "Worked"));
  EXPECT_EQ(all.status("Q8HH"), statusPair("Not in imported EME log", "Not in imported EME log"));

  // An invalid or empty audit station puts every callsign in "Select audit station", whatever the
  // scope.
  compareIndex invalid = comparison(ws, "NOTACALL", "144", kMarch);
  EXPECT_EQ(invalid.status("Q1AW"), statusPair("Select audit station", "Select audit station"));
  EXPECT_EQ(comparison(ws, "", "144", comparisonScope{}).status("Q1AW"),
            statusPair("Select audit station", "Select audit station"));
}

TEST(ScopedViews, QsoLogKeepsDatedQsosInsideAndFullIds) {
  ForeignTimeZone zone;
  workspace ws = scopedWorkspace();
  comparisonScope day = scopeOf("Selected UTC date", "2024-03-02");
  // Only X1ZD's QSOs dated 2024-03-02 remain: 1, 6 and 12. QSOs 9 and 11 on that day belong to
  // other stations.
  tableData t = scopedTable(ws, view::qsoLog, "X1ZD", "", "", "", kNow, day);
  EXPECT_EQ(t.Headers.size(), 8u);
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 6, 12}));
  EXPECT_EQ(t.Rows[1][2], "Q5EE");
  // The "Review log" status narrows the day to the blank-propagation QSO.
  EXPECT_EQ(scopedTable(ws, view::qsoLog, "X1ZD", "", "", "Review log", kNow, day).IDs, (std::vector<int>{6}));
  // A time that cannot be read keeps the QSO out of every scope with windows, not out of the history.
  comparisonScope jan = scopeOf("Selected UTC date", "2024-01-01");
  EXPECT_TRUE(scopedTable(ws, view::qsoLog, "X1ZD", "", "", "", kNow, jan).IDs.empty());
  tableData all = scopedTable(ws, view::qsoLog, "X1ZD", "", "", "", kNow, comparisonScope{});
  EXPECT_EQ(all.IDs, table(ws, view::qsoLog, "X1ZD", "", "", "", kNow).IDs);
  EXPECT_EQ(all.IDs.size(), 11u);  // every QSO of X1ZD, the unreadable ones too
}

TEST(ScopedViews, BandAuditUnderAScope) {
  ForeignTimeZone zone;
  workspace ws = scopedWorkspace();
  // A scope with windows adds period columns, giving eleven headers, and one row for each of the
  // seven bands.
  tableData t = scopedTable(ws, view::bandAudit, "X1ZD", "", "", "", kNow, kMarch);
  EXPECT_EQ(t.Headers, (std::vector<std::string>{"MHz", "QSOs", "Unique calls", "EME QSOs", "Period unique EME calls",
                                                 "Review calls", "Non-EME calls", "First-time initials",
                                                 "Unique EME grids", "Unplaced QSOs", "Lifetime unique EME calls"}));
  ASSERT_EQ(t.Rows.size(), 7u);
  // The station's QSO with itself counts in the audit's own columns but never in the comparison.
  EXPECT_EQ(t.Rows[2], (row{"144", "5", "5", "4", "4", "1", "0", "1", "1", "2", "6"}));
  EXPECT_EQ(t.Rows[4], (row{"432", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(columnOf(t, 0), (std::vector<std::string>{"50", "70", "144", "222", "432", "902", "1296"}));

  // A band filter keeps only that band's row, unchanged.
  tableData one = scopedTable(ws, view::bandAudit, "X1ZD", "144", "", "", kNow, kMarch);
  EXPECT_EQ(one.Rows, (std::vector<row>{t.Rows[2]}));
}

TEST(ScopedViews, BandAuditOverTheWholeHistory) {
  workspace ws = scopedWorkspace();
  // Without windows the audit has eight columns and no period or unplaced columns. On 144 it
  // counts the station's ten valid-callsign QSOs, the undated ones included.
  tableData t = scopedTable(ws, view::bandAudit, "X1ZD", "", "", "", kNow, comparisonScope{});
  EXPECT_EQ(t.Headers, (std::vector<std::string>{"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials",
                                                 "Review calls", "Non-EME calls", "Unique EME grids"}));
  EXPECT_EQ(t.Rows[2], (row{"144", "10", "7", "9", "7", "1", "0", "2"}));
  EXPECT_EQ(t.Rows[0], (row{"50", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(ScopedViews, TargetsWithTwoStatusColumns) {
  ForeignTimeZone zone;
  workspace ws = scopedWorkspace();
  // The scoped targets view shows a lifetime and a scoped status side by side. Q7GG has only
  // another station's QSO, so X1ZD has not worked it.
  tableData t = scopedTable(ws, view::dxTargets, "X1ZD", "", "", "", kNow, kMarch);
  EXPECT_EQ(t.Headers, (std::vector<std::string>{"Callsign", "MHz", "Grid", "Evidence", "Lifetime status",
                                                 "Selected scope status"}));
  EXPECT_EQ(t.Rows, (std::vector<row>{
                         {"Q1AW", "144", "", "Recent dated EME", "Worked", "Worked"},  // QSO 11 ties with an empty grid
                         {"Q2BB", "144", "fn42", "Recent dated EME", "Worked", "Worked"},
                         {"Q3CC", "144", "", "Recent dated EME", "Worked", "Worked"},
                         {"Q4DD", "144", "IO91", "Historical dated EME", "Worked", "Not in selected period"},
                         {"Q5EE", "144", "", "Recent dated EME", "Worked", "Review propagation"},
                         {"Q6FF", "144", "", "Undated / unverified date", "Worked", "Review QSO date/time"},
                         {"Q7GG", "144", "", "Recent dated EME", "Not in imported EME log", "Not in selected period"},
                         {"Q8HH", "144", "", "Listed band (unverified date)", "Not in imported EME log",
                          "Not in selected period"},
                         {"Q9II", "", "KP20", "Band unknown", "Band unknown", "Band unknown"},
                     }));
  // Target rows are not QSOs, so each carries ID -1.
  EXPECT_EQ(t.IDs, std::vector<int>(9, -1));
}

// A status filter matches only the scoped column, and search also matches the target grid without
// regard to case.
TEST(ScopedViews, TargetFilters) {
  workspace ws = scopedWorkspace();
  struct Case {
    const char* what;
    std::string_view view;
    const char* station;
    const char* band;
    const char* search;
    const char* status;
    std::vector<std::string> rows;  // "CALL/BAND/lifetime/scoped"
  } cases[] = {
      {"scoped status", view::dxTargets, "X1ZD", "", "", "Not in selected period",
       {"Q4DD/144/Worked/Not in selected period", "Q7GG/144/Not in imported EME log/Not in selected period",
        "Q8HH/144/Not in imported EME log/Not in selected period"}},
      {"lifetime status is not filtered on", view::dxTargets, "X1ZD", "", "", "Not in imported EME log", {}},
      {"band unknown", view::dxTargets, "X1ZD", "", "", "Band unknown", {"Q9II//Band unknown/Band unknown"}},
      {"search", view::dxTargets, "X1ZD", "", "kp2", "", {"Q9II//Band unknown/Band unknown"}},
      {"search by target grid", view::dxTargets, "X1ZD", "144", "io91", "",
       {"Q4DD/144/Worked/Not in selected period"}},
      {"new initials has no band unknown rows", view::newInitials, "X1ZD", "", "", "Band unknown", {}},
      {"invalid station", view::dxTargets, "NOTACALL", "144", "q1aw", "",
       {"Q1AW/144/Select audit station/Select audit station"}},
      {"other bands", view::dxTargets, "X1ZD", "432", "", "", {}},
  };
  for (const Case& c : cases) {
    tableData t = scopedTable(ws, c.view, c.station, c.band, c.search, c.status, kNow, kMarch);
    std::vector<std::string> rows;
    // Each row is reduced to callsign, band and the two status columns, which are columns 0, 1, 4
    // and 5.
    for (const row& r : t.Rows) rows.push_back(r[0] + "/" + r[1] + "/" + r[4] + "/" + r[5]);
    EXPECT_EQ(rows, c.rows) << c.what;
  }
}

TEST(ScopedViews, WithoutWindowsTheViewsOfTheWholeWorkspace) {
  workspace ws = scopedWorkspace();
  // With a default scope these views must match table's output exactly, headers included.
  for (std::string_view v : {view::dxTargets, view::newInitials, view::historical}) {
    tableData scoped = scopedTable(ws, v, "X1ZD", "", "", "", kNow, comparisonScope{});
    tableData whole = table(ws, v, "X1ZD", "", "", "", kNow);
    EXPECT_EQ(scoped.Headers, whole.Headers) << v;
    EXPECT_EQ(scoped.Rows, whole.Rows) << v;
  }
  // The historical view ignores any scope.
  tableData hist = scopedTable(ws, view::historical, "X1ZD", "", "", "", kNow, kMarch);
  EXPECT_EQ(hist.Rows, table(ws, view::historical, "X1ZD", "", "", "", kNow).Rows);
  // The unscoped targets view ends with a single Status column in place of the two scoped ones.
  EXPECT_EQ(table(ws, view::dxTargets, "X1ZD", "", "", "", kNow).Headers.back(), "Status");
}

}  // namespace
}  // namespace sky
