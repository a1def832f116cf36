#include "directory/log_evidence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logimport/adif.h"
#include "logimport/cabrillo.h"

namespace sky {
namespace {

const std::string kSource = "Skyrill:00:log.adi";
const std::string kKind = "Imported confirmed EME directory evidence";

// A clean EME QSO of Q9XYZ with Q1ABC; each case changes what it needs.
contact qso() { return contact{"Q1ABC", "144", "20240105", "123456", "JT65B", "EME", "FN42", "Q9XYZ"}; }

template <class Change>
contact qsoWith(Change change) {
  contact c = qso();
  change(c);
  return c;
}

TEST(DirectoryContacts, EligibleRecordsGiveDatedRows) {
  struct {
    const char* name;
    contact record;
    evidence row;
  } cases[] = {
      {"clean record", qso(), {"Q1ABC", "144", "20240105", "FN42", kSource, kKind, 2024}},
      {"fields as read are cleaned",
       contact{" q1abc ", "2m", " 19991231 ", "2359", "jt65b", " eme ", "fn42ab", " q9xyz "},
       {"Q1ABC", "144", "19991231", "FN42AB", kSource, kKind, 1999}},
      {"no grid", qsoWith([](contact& c) { c.Grid = ""; }),
       {"Q1ABC", "144", "20240105", "", kSource, kKind, 2024}},
      {"alias band and portable station", qsoWith([](contact& c) { c.Band = "23cm"; c.Station = "Q9XYZ/P"; }),
       {"Q1ABC", "1296", "20240105", "FN42", kSource, kKind, 2024}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    directoryRows d = directoryContacts({c.record}, kSource);
    EXPECT_EQ(d.excluded, 0);
    ASSERT_EQ(d.rows.size(), 1u);
    EXPECT_EQ(d.rows[0], c.row);
  }
}

TEST(DirectoryContacts, IneligibleRecordsAreCounted) {
  struct {
    const char* name;
    contact record;
  } cases[] = {
      {"unverified propagation", qsoWith([](contact& c) { c.Prop = ""; })},
      {"other propagation", qsoWith([](contact& c) { c.Prop = "MS"; })},
      {"propagation that fails cleaning", qsoWith([](contact& c) { c.Prop = "EME SAT"; })},
      {"empty station", qsoWith([](contact& c) { c.Station = ""; })},
      {"blank station", qsoWith([](contact& c) { c.Station = "  "; })},
      {"station equal to the worked call", qsoWith([](contact& c) { c.Station = "q1abc"; })},
      {"station that is a locator", qsoWith([](contact& c) { c.Station = "FN42"; })},
      {"station that is no callsign", qsoWith([](contact& c) { c.Station = "QSO PARTY"; })},
      {"invalid worked call", qsoWith([](contact& c) { c.Call = "11ABC"; })},
      {"band off the seven", qsoWith([](contact& c) { c.Band = "10M"; })},
      {"invalid date", qsoWith([](contact& c) { c.Day = "20230229"; })},
      {"invalid time", qsoWith([](contact& c) { c.UTC = "240000"; })},
      {"invalid grid", qsoWith([](contact& c) { c.Grid = "FN4"; })},
      {"invalid mode", qsoWith([](contact& c) { c.Mode = ""; })},
      {"empty placeholder", contact{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    directoryRows d = directoryContacts({c.record}, kSource);
    EXPECT_TRUE(d.rows.empty());
    EXPECT_EQ(d.excluded, 1);
  }
}

TEST(DirectoryContacts, RecordOrderAndRepeatsAreKept) {
  std::vector<contact> records = {qso(), qsoWith([](contact& c) { c.Prop = "TR"; }),
                                  qsoWith([](contact& c) { c.Call = "Q2ABC"; }), qso(),
                                  qsoWith([](contact& c) { c.Grid = "FN43"; })};
  directoryRows d = directoryContacts(records, kSource);
  EXPECT_EQ(d.excluded, 1);
  ASSERT_EQ(d.rows.size(), 4u);
  EXPECT_EQ(d.rows[0].Call, "Q1ABC");
  EXPECT_EQ(d.rows[1].Call, "Q2ABC");
  EXPECT_EQ(d.rows[2], d.rows[0]);
  EXPECT_EQ(d.rows[3].Grid, "FN43");
}

std::string adifRecord(const std::string& call, const std::string& prop) {
  std::string r = "<CALL:" + std::to_string(call.size()) + ">" + call +
                  "<BAND:2>2m<QSO_DATE:8>20231015<TIME_ON:4>0130<MODE:3>JT65<GRIDSQUARE:4>JO20"
                  "<STATION_CALLSIGN:5>Q9XYZ";
  if (!prop.empty()) r += "<PROP_MODE:" + std::to_string(prop.size()) + ">" + prop;
  return r + "<EOR>\n";
}

TEST(DirectoryContacts, AnAdifLogCountsOnlyItsEmeRecords) {
  std::string text = "log of another station<EOH>\n";
  for (int i = 0; i < 10; ++i) text += adifRecord("Q" + std::to_string(i) + "ABC", "EME");
  for (int i = 0; i < 5; ++i) text += adifRecord("Q" + std::to_string(i) + "XYZ", i % 2 ? "TR" : "");
  Result<std::vector<contact>> records = parseADIF(text);
  ASSERT_TRUE(records.ok()) << records.error.text();
  directoryRows d = directoryContacts(records.value, kSource);
  EXPECT_EQ(d.rows.size(), 10u);
  EXPECT_EQ(d.excluded, 5);
  EXPECT_EQ(d.rows[0], (evidence{"Q0ABC", "144", "20231015", "JO20", kSource, kKind, 2023}));
}

TEST(DirectoryContacts, ACabrilloLogReadAsEmeMakesEveryValidQsoEligible) {
  const std::string text =
      "START-OF-LOG: 3.0\nCALLSIGN: Q9XYZ\n"
      "QSO: 50 DG 2024-10-20 0529 Q9XYZ JN92 Q1ABC EN53\n"
      "QSO: 1.2G CW 2024-10-20 0600 Q9XYZ JN92 Q2ABC 579\n"  // report for a grid: cleaning rejects it
      "QSO: 432 CW 2024-10-20 0601 Q9XYZ 599 Q3ABC FN42\n"   // no sent locator: a placeholder
      "QSO: 2M DG 2024-10-21 0700 Q9XYZ JN92 Q4ABC FN42ab\n"
      "END-OF-LOG:\n";
  Result<std::vector<contact>> records = parseCabrillo(text, true);
  ASSERT_TRUE(records.ok()) << records.error.text();
  directoryRows d = directoryContacts(records.value, "Skyrill:00:q9xyz.log");
  EXPECT_EQ(d.excluded, 2);
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[0], (evidence{"Q1ABC", "50", "20241020", "EN53", "Skyrill:00:q9xyz.log", kKind, 2024}));
  EXPECT_EQ(d.rows[1], (evidence{"Q4ABC", "144", "20241021", "FN42AB", "Skyrill:00:q9xyz.log", kKind, 2024}));

  Result<std::vector<contact>> unverified = parseCabrillo(text, false);
  ASSERT_TRUE(unverified.ok());
  EXPECT_EQ(directoryContacts(unverified.value, kSource).excluded, 4);
}

}  // namespace
}  // namespace sky
