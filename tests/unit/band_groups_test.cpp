#include "analysis/selection.h"

#include <gtest/gtest.h>

#include "analysis/comparison.h"
#include "analysis/targets.h"
#include "analysis/view_rules.h"
#include "tz_guard.h"
#include "view_fixtures.h"

namespace sky {
namespace {

using namespace fixtures;

const instant kNow = at("2025-06-10T12:00:00Z");

// Records on several bands, some on texts that only look like a band.
workspace mixedBands() {
  workspace ws;
  ws.QSOs = {
      qso("Q1AW", "144", "20240302", "EME"),            // 0
      qso("Q2BB", "432", "20240303", "EME", "X1ZD", "JO20"),  // 1
      qso("Q3CC", "144", "20240304", ""),               // 2
      qso("Q4DD", " 144", "20240305", "EME"),           // 3 not exactly a band
      qso("Q5EE", "2304", "20240306", "EME"),           // 4 outside the band list
      qso("Q6FF", "144", "20240307", "EME", "Y2AB"),    // 5 another station
      qso("Q7GG", "144", "20240308", "TR", "X1ZD", "", "1:30"),  // 6
  };
  ws.Evidence = {seen("Q8HH", "144", "2024-01-01", "IO91"), seen("Q9II", "", "", "KP20"),
                 seen("Q1AW", "432", "2015-06-01"), seen("Q2BB", "144 ")};
  for (char d = '0'; d <= '9'; ++d)  // enough on one band that reading runs ahead of the records
    ws.QSOs.push_back(qso(std::string("Q") + d + "XY", "1296", "2024030" + std::string(1, d == '0' ? '1' : d),
                          d % 3 ? "EME" : ""));
  return ws;
}

template <class Record>
std::vector<size_t> indicesOf(const selection<Record>& s) {
  std::vector<size_t> out;
  s.each([&](const Record&, size_t i) { out.push_back(i); });
  return out;
}

TEST(BandGroups, EachBandHoldsExactlyItsRecordsInOrder) {
  workspace ws = mixedBands();
  bandGroups groups(ws);
  EXPECT_EQ(indicesOf(groups.qsos("144")), (std::vector<size_t>{0, 2, 5, 6}));
  EXPECT_EQ(indicesOf(groups.qsos("432")), (std::vector<size_t>{1}));
  EXPECT_TRUE(indicesOf(groups.qsos("50")).empty());
  EXPECT_TRUE(indicesOf(groups.qsos("2304")).empty());
  EXPECT_TRUE(indicesOf(groups.qsos(" 144")).empty());
  EXPECT_EQ(indicesOf(groups.evidence("144")), (std::vector<size_t>{0}));
  EXPECT_EQ(indicesOf(groups.evidence("432")), (std::vector<size_t>{2}));
  EXPECT_TRUE(indicesOf(groups.evidence("")).empty());
}

// A table built band by band (of the band list) from the groups must say what the whole workspace says.
TEST(BandGroups, TargetsAndComparisonAgreeWithTheWholeWorkspace) {
  ForeignTimeZone zone;
  workspace ws = mixedBands();
  bandGroups groups(ws);
  comparisonScope march = parseScope("Custom date range", "", "2024-03-01 / 2024-03-05").value;
  for (std::string_view band : bands) {
    EXPECT_EQ(targets(groups.qsos(band), groups.evidence(band), "X1ZD", band, kNow),
              targets(ws, "X1ZD", band, kNow))
        << band;
    for (const comparisonScope& scope : {comparisonScope{}, march}) {
      compareIndex grouped = comparison(groups.qsos(band), "X1ZD", band, scope);
      compareIndex whole = comparison(ws, "X1ZD", band, scope);
      EXPECT_EQ(grouped.anyEME, whole.anyEME) << band;
      EXPECT_EQ(grouped.unplaced, whole.unplaced) << band;
      ASSERT_EQ(grouped.calls.size(), whole.calls.size()) << band;
      for (const auto& [call, f] : whole.calls) {
        EXPECT_EQ(grouped.status(call), whole.status(call)) << band << " " << call;
        EXPECT_EQ(grouped.calls.at(call).first, f.first) << band << " " << call;
      }
    }
  }
}

// The place of a band in the band list, compared as whole texts: near misses of every length.
TEST(BandIndex, WholeTextsOnly) {
  for (size_t i = 0; i < bands.size(); ++i) EXPECT_EQ(bandIndex(bands[i]), static_cast<int>(i)) << bands[i];
  const std::string_view misses[] = {"", "1", "14", "144 ", " 144", "1440", "129", "12960", "1296MHz",
                                     std::string_view("144\0", 4), std::string_view("50\0", 3), "5O", "2304",
                                     "\xC3\x84", "70CM"};
  for (std::string_view m : misses) EXPECT_EQ(bandIndex(m), -1) << m;
}

}  // namespace
}  // namespace sky
