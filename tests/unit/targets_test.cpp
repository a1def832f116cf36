/*
 * Checks how targets() turns a workspace's listed evidence and logged QSOs into one target per
 * callsign and band for an audit station, and how table() lays those targets out as rows and
 * filters them. The fixtures seen(), qso() and at() build evidence entries, QSOs and instants, and
 * every call passes the fixed kNow unless a case brings its own. The cases trace the three-year
 * cut-off, the class a date earns, which entry wins when several describe one target, who is left
 * out, and each target's status relative to the audit station.
 */
#include "analysis/targets.h"

#include <gtest/gtest.h>

#include "analysis/views.h"
#include "tz_guard.h"
#include "view_fixtures.h"

namespace sky {
namespace {

using namespace fixtures;

// One fixed "now", so the cut-off, and with it every evidence class below, is the same on each
// run.
const instant kNow = at("2025-06-10T12:00:00Z");

TEST(Targets, CutoffIsThreeCalendarYearsBack) {
  // The expected strings are in UTC and must come out unchanged while the ForeignTimeZone guard
  // from tz_guard.h is held.
  ForeignTimeZone zone;
  EXPECT_EQ(isoDateTime(targetCutoff(at("2025-06-10T12:00:00Z"))), "2022-06-10T12:00:00Z");
  // The time of day is kept and three years come off the date; 29 February has no counterpart in
  // 2021, so the date rolls on to 1 March, and the next check shows 1 March 2024 landing on the
  // same cut-off.
  EXPECT_EQ(isoDateTime(targetCutoff(at("2024-02-29T08:30:15Z"))), "2021-03-01T08:30:15Z");
  EXPECT_EQ(isoDateTime(targetCutoff(at("2024-03-01T00:00:00Z"))), "2021-03-01T00:00:00Z");
  EXPECT_EQ(isoDateTime(targetCutoff(at("2025-01-01T23:59:59Z"))), "2022-01-01T23:59:59Z");
}

// Each date is classed against the cut-off three years before now. With now at noon, the cut-off's
// own day is historical and the next day recent. A date after today, or one that does not parse
// (month 13, a leading space), is undated. An empty date means only the band was listed. The
// compact form 20250610 is read like 2025-06-10. With now on 2024-02-29 the cut-off is 2021-03-01,
// so 2021-02-28 is historical.
TEST(Targets, EvidenceClassByDate) {
  ForeignTimeZone zone;
  struct Case {
    const char* now;
    const char* date;
    const char* evidence;
  } cases[] = {
      {"2025-06-10T12:00:00Z", "2022-06-10", "Historical dated EME"},
      {"2025-06-10T12:00:00Z", "2022-06-11", "Recent dated EME"},
      {"2025-06-10T12:00:00Z", "2025-06-10", "Recent dated EME"},
      {"2025-06-10T12:00:00Z", "20250610", "Recent dated EME"},
      {"2025-06-10T12:00:00Z", "2025-06-11", "Undated / unverified date"},
      {"2025-06-10T12:00:00Z", "2025-13-01", "Undated / unverified date"},
      {"2025-06-10T12:00:00Z", " 2024-01-01", "Undated / unverified date"},
      {"2025-06-10T12:00:00Z", "", "Listed band (unverified date)"},
      {"2024-02-29T00:00:00Z", "2021-02-28", "Historical dated EME"},
      {"2024-02-29T00:00:00Z", "2021-03-01", "Recent dated EME"},
      // At midnight both bounds take in the whole day: the cut-off's day and today are recent.
      {"2025-06-10T00:00:00Z", "2022-06-10", "Recent dated EME"},
      {"2025-06-10T00:00:00Z", "2025-06-10", "Recent dated EME"},
      {"2025-06-09T23:59:59Z", "2025-06-10", "Undated / unverified date"},
  };
  for (const Case& c : cases) {
    // A fresh workspace per case, so each date is the only evidence for Q1AW on 432.
    workspace ws;
    ws.Evidence = {seen("Q1AW", "432", c.date, "FN42")};
    std::vector<target> t = targets(ws, "X1ZD", "432", at(c.now));
    ASSERT_EQ(t.size(), 1u) << c.date;
    // With no QSOs at all the status is "Insufficient EME history" in every case, so only the
    // evidence class differs.
    EXPECT_EQ(t[0], (target{"Q1AW", "432", "FN42", c.evidence, "Insufficient EME history"})) << c.now << " " << c.date;
  }
}

// Going by the case comments, a listed band or an unverified date is rank 1, a historical date
// rank 2 and a recent date rank 3; the best rank supplies grid and class. Callsigns are compared
// upper-cased, so q1aw and Q1AW merge. A QSO logged by another station still counts as evidence,
// giving Q1AW the grid CC22 from its recent QSO.
TEST(Targets, BestEvidenceWinsAndTiesGoToTheFirstGrid) {
  workspace ws;
  ws.Evidence = {
      seen("q1aw", "144", "", "AA00"),           // rank 1
      seen("Q1AW", "144", "2015-06-01", "BB11"), // rank 2
      seen("Q2BB", "144", "2015-06-01", "JO20"),
      seen("Q2BB", "144", "2016-06-01", "IO91"),
      seen("Q3CC", "144", "", ""),
      seen("Q3CC", "144", "", "JO20"),
      seen("Q4DD", "144", "", "JO20"),
      seen("Q4DD", "144", "", ""),
      seen("Q5EE", "144", "", "AA00"),  // same rank as the QSO's future date, but another class
      seen("Q6FF", "144", "", "AA00"),
  };
  ws.QSOs = {
      qso("Q1AW", "144", "20240110", "EME", "Y2AB", "CC22"),  // rank 3 from another station
      qso("Q5EE", "144", "20260101", "EME", "Y2AB", "JO20"),  // a future date: rank 1
      qso("Q6FF", "144", "20260101", "EME", "Y2AB", "AA00"),
  };
  std::vector<target> t = targets(ws, "X1ZD", "144", kNow);
  // Six targets, one per callsign, in callsign order.
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[0], (target{"Q1AW", "144", "CC22", "Recent dated EME", "Insufficient EME history"}));
  // Both Q2BB dates are historical, so the grid decides and IO91 beats JO20: within a rank the
  // lower grid wins. The empty grid is lowest, whichever order the entries come in, as the next
  // two checks show for Q3CC and Q4DD.
  EXPECT_EQ(t[1].Grid, "IO91");
  EXPECT_EQ(t[1].Evidence, "Historical dated EME");
  EXPECT_EQ(t[2].Grid, "");
  EXPECT_EQ(t[3].Grid, "");
  // Within one rank the grid decides, and the class goes with it; an equal grid keeps the first.
  EXPECT_EQ(t[4], (target{"Q5EE", "144", "AA00", "Listed band (unverified date)", "Insufficient EME history"}));
  // For Q6FF both grids are AA00, and the class kept is the one from its future-dated QSO, not
  // from the listed band.
  EXPECT_EQ(t[5], (target{"Q6FF", "144", "AA00", "Undated / unverified date", "Insufficient EME history"}));
}

// Left out are the audit station itself, whether given in lower case with spaces or worked by
// another station, and a locator such as FN42. So are a band given as " 432", which does not equal
// "432", QSOs that are not EME or have blank propagation, and the call BAD!. Only Q2BB remains.
TEST(Targets, WhoBecomesATarget) {
  workspace ws;
  ws.Evidence = {
      seen("X1ZD", "432", "2024-01-01"),  // the audit station itself
      seen("FN42", "432"),                // a locator
      seen("Q1AW", " 432"),               // band compared exactly
      seen("Q2BB", "432"),
  };
  ws.QSOs = {
      qso("x1zd", "432", "20240101", "EME", "Y2AB"),  // the audit station, worked by another
      qso("Q3CC", "432", "20240101", "TR", "Y2AB"),   // not EME: no evidence
      qso("Q4DD", "432", "20240101", "", "X1ZD"),     // own, blank propagation: no evidence
      qso("BAD!", "432", "20240101", "EME", "Y2AB"),
  };
  std::vector<target> t = targets(ws, " x1zd ", "432", kNow);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Call, "Q2BB");
  // A band with no evidence, and an empty band, give no targets at all.
  EXPECT_TRUE(targets(ws, "X1ZD", "2304", kNow).empty());
  EXPECT_TRUE(targets(ws, "X1ZD", "", kNow).empty());
}

// An own EME QSO gives Worked and outranks an own TR QSO for the same call. An own QSO with blank
// propagation, or a TR QSO alone, gives Review propagation. Without an own QSO the status is "Not
// in imported EME log" on 432, where the station has EME QSOs. It is "Insufficient EME history" on
// 144, where it has none.
TEST(Targets, StandingOfTheAuditStation) {
  workspace ws;
  ws.Evidence = {seen("Q1AW", "432"), seen("Q2BB", "432"), seen("Q3CC", "432"), seen("Q4DD", "432"),
                 seen("Q1AW", "144"), seen("Q3CC", "144")};
  ws.QSOs = {
      qso("Q1AW", "432", "20240101", "EME"),
      qso("Q2BB", "432", "20240101", ""),
      qso("Q3CC", "432", "20240101", "TR"),
      qso("Q3CC", "432", "20240102", "EME"),  // EME beats the review
      qso("Q3CC", "144", "20240101", "TR"),
      qso("Q4DD", "432", "20240101", "EME", "Y2AB"),  // another station's QSO fills nothing
  };
  // Each target is flattened to "CALL:Status", so one comparison checks the calls, their order and
  // their statuses together.
  auto statuses = [&](std::string_view station, std::string_view band) {
    std::vector<std::string> out;
    for (const target& t : targets(ws, station, band, kNow)) out.push_back(t.Call + ":" + t.Status);
    return out;
  };
  EXPECT_EQ(statuses("X1ZD", "432"), (std::vector<std::string>{"Q1AW:Worked", "Q2BB:Review propagation",
                                                                "Q3CC:Worked", "Q4DD:Not in imported EME log"}));
  EXPECT_EQ(statuses("X1ZD", "144"),
            (std::vector<std::string>{"Q1AW:Insufficient EME history", "Q3CC:Review propagation"}));
  // An empty station, or one that is no callsign, still lists every target, each with "Select
  // audit station".
  EXPECT_EQ(statuses("", "432"), (std::vector<std::string>{"Q1AW:Select audit station", "Q2BB:Select audit station",
                                                            "Q3CC:Select audit station", "Q4DD:Select audit station"}));
  EXPECT_EQ(statuses("NOT A CALL", "144"),
            (std::vector<std::string>{"Q1AW:Select audit station", "Q3CC:Select audit station"}));
}

// Shared by both table tests; entries with an empty band become band-unknown rows, and the X1ZD
// and FN42 entries show whether the audit station and a locator appear there.
workspace tableWorkspace() {
  workspace ws;
  ws.Evidence = {
      seen("Q1AW", "1296"),
      seen("q1aw", "", "", "FN42"),
      seen("Q1AW", "144"),
      seen("Q1ABC", "", "", "JO20"),
      seen("q1abc", "", "", "IO91"),
      seen("X1ZD", "", "", ""),   // the audit station may be listed without band
      seen("FN42", "", "", ""),   // a locator is no callsign
      seen("Q2BB", "432", "", "AA00"),  // outranked by the QSO
  };
  ws.QSOs = {qso("Q2BB", "432", "20240101", "EME", "X1ZD", "EM00")};
  return ws;
}

// Rows follow callsign order, and within a callsign the bands are numeric: 144 comes before 1296,
// although "1296" sorts first as text. The band-unknown row comes last. Q1ABC gets one
// band-unknown row with its first grid, JO20, and Q1AW's band rows do not borrow FN42. X1ZD does
// appear as a band-unknown row, the locator FN42 does not.
TEST(TargetTable, RowsPerBandThenBandUnknown) {
  workspace ws = tableWorkspace();
  tableData t = table(ws, view::dxTargets, "X1ZD", "", "", "", kNow);
  EXPECT_EQ(t.Rows, (std::vector<row>{
                         {"Q1ABC", "", "JO20", "Band unknown", "Band unknown"},
                         {"Q1AW", "144", "", "Listed band (unverified date)", "Insufficient EME history"},
                         {"Q1AW", "1296", "", "Listed band (unverified date)", "Insufficient EME history"},
                         {"Q1AW", "", "FN42", "Band unknown", "Band unknown"},
                         {"Q2BB", "432", "EM00", "Recent dated EME", "Worked"},
                         {"X1ZD", "", "", "Band unknown", "Band unknown"},
                     }));
  // No row carries an ID: all six are -1.
  EXPECT_EQ(t.IDs, std::vector<int>(6, -1));
}

// Filters combine view, band, search text and status. "All" sets no status filter, newInitials
// never shows band-unknown rows, and the grid search ignores case.
TEST(TargetTable, Filters) {
  workspace ws = tableWorkspace();
  struct Case {
    const char* what;
    std::string_view view;
    const char* band;
    const char* search;
    const char* status;
    std::vector<std::string> calls;  // "CALL/BAND"
  } cases[] = {
      {"one band", view::dxTargets, "1296", "", "", {"Q1AW/1296"}},
      {"band outside the list", view::dxTargets, "2304", "", "", {}},
      {"status", view::dxTargets, "", "", "Worked", {"Q2BB/432"}},
      {"All is no filter", view::newInitials, "", "", "All", {"Q1AW/144", "Q1AW/1296", "Q2BB/432"}},
      {"band unknown only", view::dxTargets, "", "", "Band unknown", {"Q1ABC/", "Q1AW/", "X1ZD/"}},
      {"new initials never lists band unknown", view::newInitials, "", "", "Band unknown", {}},
      {"nor with a band", view::newInitials, "432", "", "Band unknown", {}},
      {"search by grid", view::dxTargets, "", "em00", "", {"Q2BB/432"}},
      // The first row for Q1ABC fails the search: the callsign stays free for the later row.
      {"search picks a later row", view::dxTargets, "", "IO91", "", {"Q1ABC/"}},
  };
  for (const Case& c : cases) {
    tableData t = table(ws, c.view, "X1ZD", c.band, c.search, c.status, kNow);
    std::vector<std::string> calls;
    // Column 0 is the callsign and column 1 the band, so a band-unknown row reads "CALL/".
    for (const row& r : t.Rows.copy()) calls.push_back(r[0] + "/" + r[1]);
    EXPECT_EQ(calls, c.calls) << c.what;
  }
  // The row that passes the search is the one shown, with its own grid.
  tableData later = table(ws, view::dxTargets, "X1ZD", "", "IO91", "", kNow);
  ASSERT_EQ(later.Rows.size(), 1u);
  EXPECT_EQ(later.Rows[0][2], "IO91");
}

}  // namespace
}  // namespace sky
