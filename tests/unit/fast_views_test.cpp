// The view builders against the plain reference of reference_views.cpp, on generated workspaces full
// of the texts that the rules treat specially: callsigns in lower case, with blanks or other
// characters, invalid ones and the audit station itself; dates with hyphens, impossible or in the
// future; times that cannot be read; grids in either case; bands outside the list or missing.
#include <gtest/gtest.h>

#include <random>

#include "analysis/scoped_views.h"
#include "analysis/status.h"
#include "analysis/views.h"
#include "reference_views.h"
#include "view_fixtures.h"

namespace sky {
namespace {

using namespace fixtures;

const instant kNow = at("2025-06-10T12:00:00Z");

template <size_t N>
std::string pick(std::mt19937& r, const char* const (&from)[N]) {
  return from[r() % N];
}

// With `eightDigitDays`, every QSO's day is a plain YYYYMMDD (the usual case, sorted as numbers).
workspace generated(unsigned seed, size_t qsos, size_t rows, bool eightDigitDays) {
  static const char* const calls[] = {"Q1AW", "q1aw", " Q1AW ", "Q2BC", "Q2BC/P", "Q3DEF", "Q4GH", "Q5IJ",
                                      "W1/Q6KL", "\xC3\xA4/Q1AW", "\xC3\x84/Q1AW", "X1ZD", " x1zd", "FN42",
                                      "NOTACALL", "", "Q7MN", "q8op", "Q9QR", "Q0ST", "VK2ABCDEF", "VK2ABCDEG",
                                      "q2bc/qrpp", "Q2BC/QRP1"};
  static const char* const qsoBands[] = {"50", "70", "144", "144", "222", "432", "902", "1296", "2304", " 144"};
  static const char* const rowBands[] = {"50", "144", "144", "432", "1296", "", "", "2304"};
  static const char* const days[] = {"20240110", "2024-01-10", "20190824", "20220610", "20220611", "20250610",
                                     "20250611", "20230230", "2023/05/01", "", "20150601", "20191026",
                                     "20000101", "2019-08-25"};
  static const char* const plainDays[] = {"20240110", "20190824", "20220610", "20250611", "20230230", "20191026"};
  static const char* const times[] = {"1200", "120000", "0000", "2359", "1:30", "", "2460"};
  static const char* const props[] = {"EME", "EME", " eme", "", "TR", "EME/TR", " "};
  static const char* const grids[] = {"FN42", "fn42", "JO20", "IO91", "", "", "FN4", " fn42 ", "JO20AB", "\xC4\xB1o91"};
  static const char* const stations[] = {"X1ZD", "X1ZD", "X1ZD", " x1zd", "Q1AW", ""};
  std::mt19937 r(seed);
  workspace ws = emptyWorkspace();
  for (size_t i = 0; i < qsos; ++i) {
    contact c = qso(pick(r, calls), pick(r, qsoBands), eightDigitDays ? pick(r, plainDays) : pick(r, days),
                    pick(r, props), pick(r, stations),
                    pick(r, grids), pick(r, times));
    ws.QSOs.push_back(std::move(c));
  }
  for (size_t i = 0; i < rows; ++i)
    ws.Evidence.push_back(seen(pick(r, calls), pick(r, rowBands), pick(r, days), pick(r, grids)));
  return ws;
}

comparisonScope windows() {
  return parseScope("Operating event", "Contests", "2019-08-24 / 2019-08-25\n2024-01-10 / 2024-01-10").value;
}

void expectSame(const tableData& fast, const tableData& plain, const std::string& what) {
  EXPECT_EQ(fast.Headers, plain.Headers) << what;
  EXPECT_EQ(fast.IDs, plain.IDs) << what;
  ASSERT_EQ(fast.Rows.size(), plain.Rows.size()) << what;
  for (size_t i = 0; i < fast.Rows.size(); ++i) ASSERT_EQ(fast.Rows[i], plain.Rows[i]) << what << " row " << i;
}

TEST(FastViews, SameTablesAsThePlainBuilders) {
  const char* const views[] = {"Station QSO log", "Band audit summary", "Historical EME stations",
                               "Worldwide directory / DX targets", "Find New Initials"};
  const char* const bandArgs[] = {"", "144", "432", "50", "2304"};
  const char* const searches[] = {"", "q1", "FN42", "/"};
  const char* const stationArgs[] = {"X1ZD", " x1zd ", "Q1AW", "", "NOTACALL"};
  const comparisonScope scopes[] = {comparisonScope{}, windows()};
  size_t nonEmpty = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    const workspace ws = generated(seed, 40 + 60 * seed, 20 + 30 * seed, seed % 2 == 0);
    // At noon and at midnight: the dates of today and of three years back fall on either side.
    const instant now = seed % 3 == 0 ? at("2025-06-10T00:00:00Z") : kNow;
    for (const char* v : views)
      for (const char* band : bandArgs)
        for (const comparisonScope& scope : scopes)
          for (size_t k = 0; k < std::size(statuses); ++k) {
            // Every status filter, with the search and station varying along.
            const char* search = searches[k % std::size(searches)];
            const char* station = stationArgs[(k + seed) % std::size(stationArgs)];
            const std::string_view status = statuses[k];
            const std::string what = std::string(v) + " band '" + band + "' seed " + std::to_string(seed) +
                                     " status " + std::string(status) + " search '" + search + "' station '" +
                                     station + "' scope " + scope.Mode + " now " + isoDateTime(now);
            const tableData plain = reference::scopedTable(ws, v, station, band, search, status, now, scope);
            expectSame(scopedTable(ws, v, station, band, search, status, now, scope), plain, what);
            nonEmpty += !plain.Rows.empty();
          }
  }
  EXPECT_GT(nonEmpty, 1000u);  // the generated cases reach rows, not only empty tables
}

}  // namespace
}  // namespace sky
