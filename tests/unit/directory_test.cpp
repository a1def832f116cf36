/*
 * Tests the library layer under the import commands. directoryContacts turns contacts, read by
 * parseADIF or parseCabrillo or built by hand, into dated evidence rows plus a count of excluded
 * records; it cleans each field and keeps input order and repeats. addDirectory then appends to a
 * workspace only the rows not already stored, keeps the raw Evidence JSON and the parsed vector in
 * step, and returns how many rows it added. commitEvidence seeds the workspaces and parseTagged
 * supplies tagged rows; callers report duplicates as eligible rows minus rows added.
 */
#include "directory/log_evidence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"
#include "directory/tagged.h"
#include "logimport/adif.h"
#include "logimport/cabrillo.h"
#include "workspace/records.h"

namespace sky {
namespace {

// The source id every expected row carries; it is only passed through.
const std::string kSource = "Skyrill:00:log.adi";
// The Kind given to each eligible log contact.
const std::string kKind = "Imported confirmed EME directory evidence";

// A clean EME QSO of Q9XYZ with Q1ABC; each case changes what it needs.
contact qso() { return contact{"Q1ABC", "144", "20240105", "123456", "JT65B", "EME", "FN42", "Q9XYZ"}; }

// Copies the clean QSO and applies one change, so each case differs from qso() only where it says.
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
    // A row keeps Call, Band, Date, Grid, Source, Kind and Year; the time, mode, propagation and
    // station are checked but not stored, and Year comes from the date, so 19991231 gives 1999.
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
  // Each case breaks one rule, so it yields no row and one exclusion; 20230229 fails because 2023
  // has no 29 February, and 240000 because hours stop at 23.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    directoryRows d = directoryContacts({c.record}, kSource);
    EXPECT_TRUE(d.rows.empty());
    EXPECT_EQ(d.excluded, 1);
  }
}

TEST(DirectoryContacts, RecordOrderAndRepeatsAreKept) {
  // Of the five records, the TR one is excluded and the rest stay in input order; the repeated
  // qso() gives a second equal row, because removing duplicates is left to addDirectory.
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

// One ADIF record with each field's length written before its value; PROP_MODE appears only when
// prop is non-empty.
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
  // Odd i gives TR and even i gives no PROP_MODE, so 2 + 3 non-EME records are all excluded.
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
  // Read with true, every valid QSO is eligible; the 579 report and the 599 placeholder are the 2
  // excluded, band 50 stays 50 and 2M becomes 144.
  Result<std::vector<contact>> records = parseCabrillo(text, true);
  ASSERT_TRUE(records.ok()) << records.error.text();
  directoryRows d = directoryContacts(records.value, "Skyrill:00:q9xyz.log");
  EXPECT_EQ(d.excluded, 2);
  ASSERT_EQ(d.rows.size(), 2u);
  EXPECT_EQ(d.rows[0], (evidence{"Q1ABC", "50", "20241020", "EN53", "Skyrill:00:q9xyz.log", kKind, 2024}));
  EXPECT_EQ(d.rows[1], (evidence{"Q4ABC", "144", "20241021", "FN42AB", "Skyrill:00:q9xyz.log", kKind, 2024}));

  // Read with false, all four records are excluded.
  Result<std::vector<contact>> unverified = parseCabrillo(text, false);
  ASSERT_TRUE(unverified.ok());
  EXPECT_EQ(directoryContacts(unverified.value, kSource).excluded, 4);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// An expected 144 row whose Year is the day's first four digits, so 20240106 gives 2024.
evidence found(std::string call, std::string grid, std::string day = "20240105") {
  int64_t year = std::stoll(day.substr(0, 4));
  return evidence{std::move(call), "144", std::move(day), std::move(grid), kSource, kKind, year};
}

// The stored "Evidence" array and the parsed rows must stay element for element in step.
void expectInStep(const workspace& ws) {
  Result<std::vector<std::string_view>> elements = json::arrayElements(ws.raw.at("Evidence"));
  ASSERT_TRUE(elements.ok()) << elements.error.text();
  ASSERT_EQ(elements.value.size(), ws.Evidence.size());
  for (size_t i = 0; i < elements.value.size(); ++i) {
    evidence e;
    // readEvidence returns a falsy error on success; each stored element must read back to the
    // parsed row at the same index.
    ASSERT_FALSE(readEvidence(elements.value[i], e));
    EXPECT_EQ(e, ws.Evidence[i]) << i;
  }
}

TEST(AddDirectory, AddsOnlyRowsThatAreNew) {
  struct {
    const char* name;
    std::vector<evidence> rows;
    int added;
  } cases[] = {
      {"nothing", {}, 0},
      {"one row", {found("Q1ABC", "FN42")}, 1},
      {"same station, band, day and grid twice", {found("Q1ABC", "FN42"), found("Q1ABC", "FN42")}, 1},
      {"same station with two grids", {found("Q1ABC", "FN42"), found("Q1ABC", "FN43")}, 2},
      {"same station on two days", {found("Q1ABC", "FN42"), found("Q1ABC", "FN42", "20240106")}, 2},
      {"a row already in the workspace", {found("Q7ABC", "JO20"), found("Q2ABC", "")}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workspace ws = emptyWorkspace();
    // Each case starts with Q7ABC JO20 stored, so in the last case that row is a duplicate, while
    // Q2ABC with an empty grid is new.
    ASSERT_FALSE(commitEvidence(ws, {found("Q7ABC", "JO20")}));
    Result<int> added = addDirectory(ws, c.rows);
    ASSERT_TRUE(added.ok()) << added.error.text();
    // Rows match only when call, band, day and grid all agree: a second grid or a second day adds
    // a row, while an exact repeat within the input adds one.
    EXPECT_EQ(added.value, c.added);
    EXPECT_EQ(ws.Evidence.size(), 1u + c.added);
    expectInStep(ws);
  }
}

TEST(AddDirectory, TheSameLogTwiceAddsNothingTheSecondTime) {
  std::vector<contact> records;
  for (int i = 0; i < 10; ++i) records.push_back(qsoWith([&](contact& c) { c.Call = "Q" + std::to_string(i) + "ABC"; }));
  directoryRows d = directoryContacts(records, kSource);
  workspace ws = emptyWorkspace();
  Result<int> first = addDirectory(ws, d.rows);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value, 10);

  // Eligibility ignores the workspace, so the second pass still yields 10 rows, and addDirectory
  // adds none of them.
  directoryRows again = directoryContacts(records, kSource);
  EXPECT_EQ(again.rows.size(), 10u);  // still 10 eligible
  Result<int> second = addDirectory(ws, again.rows);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second.value, 0);
  EXPECT_EQ(static_cast<int>(again.rows.size()) - second.value, 10);  // reported as duplicates
  EXPECT_EQ(ws.Evidence.size(), 10u);
  expectInStep(ws);
}

TEST(AddDirectory, StoredRowsWithExtraMembersStillCountAsPresent) {
  workspace ws = emptyWorkspace();
  // The stored element has an extra Checked member that the parsed row lacks.
  ws.raw["Evidence"] = R"j([{"Call":"Q1ABC","Band":"144","Date":"20240105","Grid":"FN42","Source":"Skyrill:00:log.adi",)j"
                       R"j("Kind":"Imported confirmed EME directory evidence","Year":2024,"Checked":true}])j";
  ws.Evidence = {found("Q1ABC", "FN42")};
  Result<int> added = addDirectory(ws, {found("Q1ABC", "FN42"), found("Q2ABC", "FN42")});
  ASSERT_TRUE(added.ok());
  // Q1ABC still counts as present despite the extra member, so only Q2ABC is added.
  EXPECT_EQ(added.value, 1);
  Result<std::vector<std::string_view>> elements = json::arrayElements(ws.raw.at("Evidence"));
  ASSERT_TRUE(elements.ok());
  ASSERT_EQ(elements.value.size(), 2u);
  // The first element keeps its Checked member, so the new row is appended without rewriting
  // stored elements.
  EXPECT_NE(elements.value[0].find("\"Checked\":true"), std::string_view::npos);
}

TEST(AddDirectory, ATaggedRepeatIsDroppedWhileWorkspaceRowsAreDuplicates) {
  const std::string text = "Q1ABC,EM10,EME\nQ1ABC,EM10,EME\nQ2ABC,EM20,EME\nQ3ABC,EM30,MS\n";
  taggedList first = parseTagged(text, kSource, true);
  EXPECT_EQ(first.rows.size(), 2u);  // the repeat is neither eligible ...
  EXPECT_EQ(first.excluded, 1);      // ... nor excluded
  workspace ws = emptyWorkspace();
  // Q2ABC is committed first, so of the two tagged rows only Q1ABC is added.
  ASSERT_FALSE(commitEvidence(ws, {first.rows[1]}));
  Result<int> added = addDirectory(ws, first.rows);
  ASSERT_TRUE(added.ok());
  EXPECT_EQ(added.value, 1);
  EXPECT_EQ(static_cast<int>(first.rows.size()) - added.value, 1);  // Q2ABC was there already
}

TEST(AddDirectory, AFailedAppendChangesNothing) {
  workspace ws = emptyWorkspace();
  ASSERT_FALSE(commitEvidence(ws, {found("Q7ABC", "JO20")}));
  const workspace before = ws;
  // The limit is only 10 more than the stored array's length, too small for one more row, so the
  // append fails and raw and Evidence stay unchanged.
  Result<int> added = addDirectory(ws, {found("Q1ABC", "FN42")}, static_cast<int64_t>(before.raw.at("Evidence").size()) + 10);
  ASSERT_FALSE(added.ok());
  EXPECT_EQ(added.error.text(), "Evidence array exceeds limit");
  EXPECT_EQ(ws.raw, before.raw);
  EXPECT_EQ(ws.Evidence, before.Evidence);
}

}  // namespace
}  // namespace sky
