/*
 * Tests table() for the QSO log, the band audit, the historical view and the target table, which
 * any other view name falls back to. It also tests the status list and the status of a single QSO.
 * build passes station X1ZD, no band, no search, no status and a fixed time, so each test spells
 * out only what differs. Log rows carry the QSO's index in ws.QSOs as their ID; audit and
 * historical rows carry -1.
 */
#include "analysis/views.h"

#include <gtest/gtest.h>

#include "analysis/status.h"
#include "tz_guard.h"
#include "view_fixtures.h"

namespace sky {
namespace {

using namespace fixtures;

// A fixed time keeps the historical view's "not after now" check independent of the clock.
const instant kNow = at("2025-06-10T12:00:00Z");

tableData build(const workspace& ws, std::string_view v, std::string_view station = "X1ZD",
                std::string_view band = "", std::string_view search = "", std::string_view status = "",
                instant now = kNow) {
  return table(ws, v, station, band, search, status, now);
}

TEST(Status, VocabularyInSelectorOrder) {
  const std::vector<std::string_view> expected = {
      "All", "Worked", "Not in imported EME log", "Review propagation", "Insufficient EME history",
      "Review log", "Non-EME only", "Band unknown", "Select audit station", "Not in selected period",
      "Review QSO date/time"};
  // The order is checked as well as the contents, since it is the selector order.
  EXPECT_EQ(std::vector<std::string_view>(statuses.begin(), statuses.end()), expected);
}

TEST(Status, OfOneQsoByItsPropagation) {
  struct Case {
    const char* prop;
    const char* status;
  } cases[] = {
      {"EME", "Worked"},     {" eme\t", "Worked"},        {"eMe", "Worked"},   {"TR", "Non-EME only"},
      {"EME/TR", "Non-EME only"}, {"E ME", "Non-EME only"}, {"", "Review log"}, {" \t\xC2\xA0", "Review log"},
  };
  // The propagation is trimmed and compared to EME without regard to case. Any other non-blank
  // text, including EME/TR and E ME, gives Non-EME only; text that is only white space gives
  // Review log.
  for (const Case& c : cases) EXPECT_EQ(statusOf(qso("Q1AW", "144", "20240101", c.prop)), c.status) << c.prop;
}

TEST(Views, EmptyWorkspace) {
  workspace ws;
  // An empty log still has its headers and no rows or IDs.
  tableData log = build(ws, view::qsoLog);
  EXPECT_EQ(log.Headers, (std::vector<std::string>{"Date UTC", "Time UTC", "Callsign", "MHz", "Mode",
                                                   "Propagation", "Grid", "Status"}));
  EXPECT_TRUE(log.Rows.empty());
  EXPECT_TRUE(log.IDs.empty());
  tableData hist = build(ws, view::historical);
  EXPECT_EQ(hist.Headers, (std::vector<std::string>{"Callsign", "MHz", "First dated EME", "Last dated EME",
                                                    "Grids", "Saved EME QSOs", "Evidence rows"}));
  EXPECT_TRUE(hist.Rows.empty());

  tableData audit = build(ws, view::bandAudit);
  EXPECT_EQ(audit.Headers, (std::vector<std::string>{"MHz", "QSOs", "Unique calls", "EME QSOs", "EME initials",
                                                     "Review calls", "Non-EME calls"}));
  // The audit always lists these seven bands in ascending order, with zero rows when there are no
  // QSOs.
  EXPECT_EQ(columnOf(audit, 0), (std::vector<std::string>{"50", "70", "144", "222", "432", "902", "1296"}));
  for (const row& r : audit.Rows.copy()) EXPECT_EQ(r, (row{r[0], "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(audit.IDs, std::vector<int>(7, -1));
  EXPECT_EQ(build(ws, view::bandAudit, "X1ZD", "432").Rows, (std::vector<row>{{"432", "0", "0", "0", "0", "0", "0"}}));
  // A band outside the seven yields no audit row at all.
  EXPECT_TRUE(build(ws, view::bandAudit, "X1ZD", "2304").Rows.empty());
}

workspace logWorkspace() {
  workspace ws;
  // The trailing numbers are the indexes that the log reports as IDs.
  ws.QSOs = {
      qso("Q1AW", "144", "20240105", "EME", "X1ZD", "FN42", "2300"),   // 0
      qso("Q2BB", "432", "20231231", "TR", " x1zd ", "fn42", "0100"),  // 1
      qso("q3cc", "144", "20240105", "", "X1ZD", "", "0000"),          // 2
      qso("Q1AW", "144", "20240101", "EME", "Y2AB", "FN42"),           // 3 another station
      qso("BAD", "2304", "20240103", " eme ", "X1ZD"),                 // 4 invalid call and band
      qso("Q5EE", "144", "20240102", "EME", "", ""),                   // 5 no station
      qso("Q6FF", "144", "20240102", "EME", " \t", ""),                // 6 blank station
  };
  return ws;
}

TEST(Views, QsoLogRowsSortedByDayKeepingImportOrder) {
  workspace ws = logWorkspace();
  tableData t = build(ws, view::qsoLog);
  // QSO 3 is another station's, and QSOs 5 and 6 have no station. The sort is by day only and
  // keeps import order, so QSO 0 (2300) stays before QSO 2 (0000) on 20240105. QSO 1 matches after
  // its station is trimmed and case-folded. QSO 4 is shown despite its bad call and band.
  EXPECT_EQ(t.IDs, (std::vector<int>{1, 4, 0, 2}));
  EXPECT_EQ(t.Rows[0], (row{"20231231", "0100", "Q2BB", "432", "JT65", "TR", "fn42", "Non-EME only"}));
  EXPECT_EQ(t.Rows[1], (row{"20240103", "1200", "BAD", "2304", "JT65", " eme ", "", "Worked"}));
  EXPECT_EQ(t.Rows[3], (row{"20240105", "0000", "q3cc", "144", "JT65", "", "", "Review log"}));
}

TEST(Views, QsoLogFilters) {
  workspace ws = logWorkspace();
  struct Case {
    const char* what;
    const char* station;
    const char* band;
    const char* search;
    const char* status;
    std::vector<int> ids;
  } cases[] = {
      {"band", "X1ZD", "144", "", "", {0, 2}},
      {"band exact", "X1ZD", " 144", "", "", {}},
      {"station normalised", " x1zd", "", "", "All", {1, 4, 0, 2}},
      {"other station", "Y2AB", "", "", "", {3}},
      {"empty station sees empty and blank", "", "", "", "", {5, 6}},
      {"search by part of a call", "X1ZD", "", "q1", "", {0}},
      {"search by grid", "X1ZD", "", " FN42 ", "", {1, 0}},
      {"search across call and grid", "X1ZD", "", "aw fn", "", {0}},
      {"blank search", "X1ZD", "", "   ", "", {1, 4, 0, 2}},
      {"status", "X1ZD", "", "", "Worked", {4, 0}},
      {"status exact", "X1ZD", "", "", "worked", {}},
      {"status review", "X1ZD", "", "", "Review log", {2}},
  };
  // The band must match exactly, while the station is trimmed and case-folded. An empty station
  // selects QSOs whose station is empty or blank. Each search word must occur, case-insensitively,
  // in the call or the grid: "aw fn" drops QSO 1 (Q2BB, fn42). "All" does not filter, and other
  // status names are matched exactly.
  for (const Case& c : cases)
    EXPECT_EQ(build(ws, view::qsoLog, c.station, c.band, c.search, c.status).IDs, c.ids) << c.what;
}

TEST(Views, BandAuditCounts) {
  workspace ws;
  ws.QSOs = {
      qso("Q1AW", "144", "20240101", "EME"),
      qso(" q1aw ", "144", "20240102", ""),      // same callsign once normalised
      qso("Q2BB", "144", "20240103", "EME"),
      qso("Q2BB", "144", "20240104", "EME"),
      qso("Q3CC", "144", "20240105", "TR"),
      qso("Q3CC", "144", "20240106", "EME"),
      qso("FN42", "144", "20240107", "EME"),     // a locator, not a callsign: counts nowhere
      qso("Q4DD", "144", "20240108", "EME", "Y2AB"),
      qso("Q5EE", "432", "20240109", "", " x1zd"),
      qso("Q6FF", "144 ", "20240110", "EME"),    // not a band name
  };
  // Search and status do not filter the audit; only station and band do.
  tableData t = build(ws, view::bandAudit, "X1ZD", "", "zzz", "Worked");  // search and status ignored
  ASSERT_EQ(t.Rows.size(), 7u);
  // For 144 MHz, FN42, Y2AB's QSO and band "144 " are left out, giving 6 QSOs from 3 calls. Four
  // are EME and all three calls have one, giving 4 and 3. The blank q1aw QSO makes 1 review call,
  // and Q3CC's TR makes 1 non-EME call, so one call can count in several columns.
  EXPECT_EQ(t.Rows[2], (row{"144", "6", "3", "4", "3", "1", "1"}));
  EXPECT_EQ(t.Rows[4], (row{"432", "1", "1", "0", "0", "1", "0"}));
  EXPECT_EQ(t.Rows[0], (row{"50", "0", "0", "0", "0", "0", "0"}));
  tableData one = build(ws, view::bandAudit, "X1ZD", "144");
  EXPECT_EQ(one.Rows, (std::vector<row>{{"144", "6", "3", "4", "3", "1", "1"}}));
}

TEST(Views, HistoricalAcceptsDatesUpToNow) {
  ForeignTimeZone zone;  // "not after now" must be judged in UTC
  const instant now = at("2025-06-10T00:00:00Z");
  workspace ws;
  ws.Evidence = {
      seen("Q1AW", "144", "2025-06-10", "FN42"),  // today
      seen("Q1AW", "144", "2025-06-11", "EM00"),  // tomorrow: dropped
      seen("Q1AW", "144", "2023-02-30"),           // not a date
      seen("Q1AW", "144", "2023/05/01"),           // not a date
      seen("Q1AW", "144", "20230501", "fn42"),
      seen("Q1AW", "432", "2023-05-01"),
      seen("Q1AW", "2304", "2023-05-01"),          // not a band
      seen("Q1AW", "", "2023-05-01"),              // no band
      seen("ABC", "144", "2023-05-01"),            // not a callsign
      seen("Q2BB", "144", " 2023-05-01"),          // dates are not trimmed
  };
  ws.QSOs = {
      qso("q1aw", "144", "2023-05-01", " EME ", "Y2AB", "JO20"),
      qso("Q1AW", "144", "20200101", "TR", "X1ZD", "IO91"),  // not EME: not offered
      qso("Q2BB", "144", "20240301", "EME", "Z9ZZ"),
  };
  // Station and status do not filter this view. For Q1AW on 144 MHz, the dropped 06-11 row takes
  // EM00 with it, and the two bad dates are dropped. The dashless 20230501 and today's row remain,
  // giving 2 evidence rows. The EME QSO from Y2AB counts, under its upper-cased call, and adds
  // JO20 and the first date. Q2BB has only its QSO, since its evidence date has a leading space.
  tableData t = table(ws, view::historical, "ignored", "", "", "Review log", now);
  EXPECT_EQ(t.Rows, (std::vector<row>{
                         {"Q1AW", "144", "2023-05-01", "2025-06-10", "FN42, JO20, fn42", "1", "2"},
                         {"Q1AW", "432", "2023-05-01", "2023-05-01", "", "0", "1"},
                         {"Q2BB", "144", "2024-03-01", "2024-03-01", "", "1", "0"},
                     }));
  EXPECT_EQ(t.IDs, std::vector<int>(3, -1));

  tableData only432 = table(ws, view::historical, "", "432", "", "", now);
  EXPECT_EQ(columnOf(only432, 1), (std::vector<std::string>{"432"}));
  // Grid search ignores case: jo20 finds the QSO's JO20.
  tableData byGrid = table(ws, view::historical, "", "", "jo20", "", now);
  EXPECT_EQ(columnOf(byGrid, 0), (std::vector<std::string>{"Q1AW"}));
  EXPECT_EQ(columnOf(byGrid, 1), (std::vector<std::string>{"144"}));
  // One second before midnight the day is still in the future.
  tableData before = table(ws, view::historical, "", "144", "", "", now - std::chrono::seconds{1});
  // At 23:59:59 on 06-09 the 06-10 row lies in the future, so the last date falls back to
  // 2023-05-01.
  EXPECT_EQ(before.Rows[0][3], "2023-05-01");
}

TEST(Views, UnknownViewNamesBuildTheTargetTable) {
  workspace ws;
  ws.Evidence = {seen("Q1AW", "144")};
  for (std::string_view v : {view::dxTargets, view::newInitials, std::string_view("anything")}) {
    tableData t = build(ws, v);
    EXPECT_EQ(t.Headers, (std::vector<std::string>{"Callsign", "MHz", "Grid", "Evidence", "Status"})) << v;
    // One undated evidence row still makes one target row.
    EXPECT_EQ(t.Rows.size(), 1u) << v;
  }
}

}  // namespace
}  // namespace sky
