/*
 * Exercises setting a QSO's propagation, exact-copy cleanup and row-to-record lookup against a
 * workspace parsed by parseSnapshot. The workspace keeps each top-level member as its stored JSON
 * text in raw and also decodes QSOs and Evidence into lists. changePropagation rewrites one stored
 * record and its list entry, cleanExact counts or removes repeated records, and reviewIndex maps a
 * selected row to a QSO index. Most tests reload the rewritten text and compare it with the lists,
 * and check that a refused call leaves raw and the lists exactly as they were.
 */
#include "app/record_review.h"
#include "logimport/review.h"
#include "app/record_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace sky {
namespace {

// Stored as a file would hold them: indented, keys in any order, members the record type lacks.
const char* const kDocument = R"({
  "QSOs": [
    {"Call": "Q1AW", "Band": "144", "Day": "20240301", "UTC": "013000", "Mode": "JT65",
     "Prop": "", "Grid": "FN42", "Station": "X1ZD", "Rig": {"name": "IC-9700", "w": 1.0}},
    {"Station":"X1ZD","Call":"Q2BB","Band":"432","Note":"caf\u00e9 <b>"},
    {"Call":"Q3CC","Band":"1296","Prop":"EME","Station":"Q9ZZ","\u0050rop":"X"}
  ],
  "Evidence": [],
  "Extra": 1
})";

// Records a test failure when parsing fails but still returns the value, so a bad document fails
// the calling test at this point.
workspace load(const std::string& doc) {
  Result<workspace> ws = parseSnapshot(doc);
  EXPECT_FALSE(ws.error) << ws.error.text();
  return ws.value;
}

std::vector<std::string> props(const workspace& ws) {
  std::vector<std::string> out;
  for (const contact& c : ws.QSOs) out.push_back(c.Prop);
  return out;
}

// Only record 0 is written afresh: white space goes, keys come out in byte order, and the nested
// Rig object stays as stored. Records 1 and 2 and the other top-level members keep their stored
// text. The third entry reads "X" because its escaped key decodes to Prop and that member comes
// later.
TEST(ChangePropagation, RewritesOnlyTheReviewedRecordWithSortedKeys) {
  workspace ws = load(kDocument);
  ASSERT_FALSE(changePropagation(ws, 0, "EME"));
  EXPECT_EQ(props(ws), (std::vector<std::string>{"EME", "", "X"}));
  EXPECT_EQ(ws.raw["QSOs"],
            R"([{"Band":"144","Call":"Q1AW","Day":"20240301","Grid":"FN42","Mode":"JT65","Prop":"EME",)"
            R"("Rig":{"name":"IC-9700","w":1.0},"Station":"X1ZD","UTC":"013000"},)"
            R"({"Station":"X1ZD","Call":"Q2BB","Band":"432","Note":"caf\u00e9 <b>"},)"
            R"({"Call":"Q3CC","Band":"1296","Prop":"EME","Station":"Q9ZZ","\u0050rop":"X"}])");
  EXPECT_EQ(ws.raw["Extra"], "1");
  EXPECT_EQ(ws.raw["Evidence"], "[]");
}

// Record 1 gains a Prop member in sorted place. Record 2 held Prop twice, and after the empty
// choice only one Prop member is left, so an empty string is an accepted choice that clears the
// field.
TEST(ChangePropagation, AddsAMissingPropAndReplacesEveryStoredCopyOfIt) {
  workspace ws = load(kDocument);
  ASSERT_FALSE(changePropagation(ws, 1, "EME"));
  ASSERT_FALSE(changePropagation(ws, 2, ""));
  EXPECT_EQ(props(ws), (std::vector<std::string>{"", "EME", ""}));
  // Keys are compared decoded: "\u0050rop" is Prop, stored twice; one member remains.
  // Values stay as stored (the escape and the "<" included); only keys are written afresh.
  EXPECT_EQ(ws.raw["QSOs"],
            R"([{"Call":"Q1AW","Band":"144","Day":"20240301","UTC":"013000","Mode":"JT65",)"
            R"("Prop":"","Grid":"FN42","Station":"X1ZD","Rig":{"name":"IC-9700","w":1.0}},)"
            R"({"Band":"432","Call":"Q2BB","Note":"caf\u00e9 <b>","Prop":"EME","Station":"X1ZD"},)"
            R"({"Band":"1296","Call":"Q3CC","Prop":"","Station":"Q9ZZ"}])");
  // The reloaded document agrees with the list.
  workspace again = load("{\"QSOs\":" + ws.raw["QSOs"] + ",\"Evidence\":[]}");
  // Reloading the rewritten array must give the same list, so the in-memory workspace and a file
  // saved from raw agree.
  EXPECT_EQ(again.QSOs, ws.QSOs);
}

TEST(ChangePropagation, TheListKeepsWhatTheRewrittenRecordReadsAs) {
  // A field named twice reads by its later member (a null one leaves the field as it was); the
  // rewritten record has its keys sorted, so another member may come last: the list follows it.
  workspace ws = load(R"({"QSOs":[{"Call":"Q1AW","band":"14x","Band":"144","Mode":"CW","Mode":null}],)"
                      R"("Evidence":[]})");
  ASSERT_EQ(ws.QSOs[0].Band, "144");
  ASSERT_EQ(ws.QSOs[0].Mode, "CW");
  // Before the rewrite "Band" follows "band", so Band reads "144". After sorting, upper-case keys
  // come first and "band" is last, so the list now holds "14x". Only the later, null Mode member
  // is kept, so Mode reads empty instead of "CW".
  ASSERT_FALSE(changePropagation(ws, 0, "EME"));
  EXPECT_EQ(ws.raw["QSOs"], R"([{"Band":"144","Call":"Q1AW","Mode":null,"Prop":"EME","band":"14x"}])");
  EXPECT_EQ(ws.QSOs[0], (contact{"Q1AW", "14x", "", "", "", "EME", "", ""}));
  workspace again = load("{\"QSOs\":" + ws.raw["QSOs"] + ",\"Evidence\":[]}");
  EXPECT_EQ(again.QSOs, ws.QSOs);
}

TEST(ChangePropagation, EveryMemberThatReadsAsPropTakesTheChoice) {
  // Reading matches "prop" or "PROP" to Prop when no exact "Prop" comes later; a review that set only
  // "Prop" would show its choice and reload with the old value whenever a variant sorts after it.
  struct {
    const char* name;
    const char* stored;
    const char* choice;
    const char* rewritten;
  } cases[] = {
      {"lower case only", R"({"Call":"Q1AW","prop":"TR"})", "EME", R"({"Call":"Q1AW","Prop":"EME","prop":"EME"})"},
      {"mixed case only", R"({"pROP":"TR","Call":"Q1AW"})", "EME", R"({"Call":"Q1AW","Prop":"EME","pROP":"EME"})"},
      {"upper case only", R"({"Call":"Q1AW","PROP":"TR"})", "EME", R"({"Call":"Q1AW","PROP":"EME","Prop":"EME"})"},
      {"exact and lower case", R"({"Call":"Q1AW","Prop":"EME","prop":"EME"})", "",
       R"({"Call":"Q1AW","Prop":"","prop":""})"},
      {"every spelling, one null", R"({"prop":"TR","PROP":null,"Prop":"TR","Call":"Q1AW"})", "EME",
       R"({"Call":"Q1AW","PROP":"EME","Prop":"EME","prop":"EME"})"},
      {"the exact key alone keeps its place", R"({"Call":"Q1AW","Prop":"TR"})", "EME",
       R"({"Call":"Q1AW","Prop":"EME"})"},
  };
  // In these cases every member whose key matches Prop ignoring case takes the choice, null ones
  // included, and an exact "Prop" is added when absent. With only "PROP" stored, the added "Prop"
  // sorts after it because upper-case letters come first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first record, with its own lower-case "prop", must keep its stored text and "TR", so
    // only index 1 is rewritten.
    workspace ws = load(std::string(R"({"QSOs":[{"Call":"Q2BB","prop":"TR"},)") + c.stored + R"(],"Evidence":[]})");
    ASSERT_FALSE(changePropagation(ws, 1, c.choice));
    EXPECT_EQ(ws.raw["QSOs"], std::string(R"([{"Call":"Q2BB","prop":"TR"},)") + c.rewritten + "]");
    EXPECT_EQ(props(ws), (std::vector<std::string>{"TR", c.choice}));
    workspace again = load("{\"QSOs\":" + ws.raw["QSOs"] + ",\"Evidence\":[]}");
    EXPECT_EQ(again.QSOs, ws.QSOs);
  }
}

// Refusals come in a fixed order. The index is checked before the choice, so index 3 with "eme"
// reports the index. The choice must be "EME" or empty exactly as given, so lower case, a leading
// space or another name is refused. After that the stored array must be as long as the list, the
// chosen record must not be null, and JSON type errors name the kind found and an offset.
TEST(ChangePropagation, FailuresChangeNothing) {
  workspace good = load(kDocument);
  workspace shortArray = good;
  shortArray.raw["QSOs"] = R"([{"Call":"Q1AW"},{"Call":"Q2BB"}])";
  workspace nullRecord = load(R"({"QSOs":[{"Call":"Q1AW"}, null],"Evidence":[]})");
  workspace notArray = good;
  notArray.raw["QSOs"] = R"({"Call":"Q1AW"})";
  workspace notObject = good;
  notObject.raw["QSOs"] = R"([{},"Q2BB",{}])";
  struct {
    const char* name;
    // A reference lets each case name one of the workspaces above without copying it into the
    // table; each run then works on its own copy.
    const workspace& ws;
    int index;
    const char* prop;
    const char* error;
  } cases[] = {
      {"negative index", good, -1, "EME", "Select a saved QSO"},
      {"index past the list", good, 3, "EME", "Select a saved QSO"},
      {"index is checked first", good, 3, "eme", "Select a saved QSO"},
      {"lower case", good, 0, "eme", "Unsupported review choice"},
      {"white space", good, 0, " EME", "Unsupported review choice"},
      {"other propagation", good, 0, "TR", "Unsupported review choice"},
      {"stored array shorter than the list", shortArray, 0, "EME", "Inconsistent contact array"},
      {"null record", nullRecord, 1, "EME", "The selected QSO is stored as null and cannot be reviewed"},
      {"stored value no array", notArray, 0, "EME", "expected an array, found an object at offset 0"},
      {"stored record no object", notObject, 1, "EME", "expected an object, found a string at offset 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workspace ws = c.ws;
    Error e = changePropagation(ws, c.index, c.prop);
    ASSERT_TRUE(e);
    EXPECT_EQ(e.text(), c.error);
    // Matching the untouched case on both raw and the list shows nothing was written before the
    // error was found.
    EXPECT_EQ(ws.raw, c.ws.raw);
    EXPECT_EQ(ws.QSOs, c.ws.QSOs);
  }
}

// One case of the cleanup test: the stored QSO and Evidence arrays, the number of later copies
// expected in each, and the arrays expected after removal.
struct cleanCase {
  const char* name;
  std::string qsos, evidence;  // stored arrays
  int qsoCopies, evidenceCopies;
  std::string qsosAfter, evidenceAfter;  // stored arrays after the cleanup
};

// A record is a copy when it matches an earlier one after keys are decoded and a repeated key
// takes its later value; top-level key order and white space are ignored. Each value is compared
// as its stored text, so 1, 1.0 and 1e0, an escaped call, and nested objects in another key order
// all stay apart. Null and {} are distinct, though nulls match each other.
TEST(CleanExact, CountsAndRemovesLaterExactCopies) {
  const cleanCase cases[] = {
      {"key order and white space do not count; the first copy stays in its place",
       R"([{"Call":"Q1AW","Band":"144"}, {"Call":"Q2BB"},
           { "Band" : "144" ,
             "Call" : "Q1AW" }])",
       "[]", 1, 0, R"([{"Call":"Q1AW","Band":"144"},{"Call":"Q2BB"}])", "[]"},
      {"values compare as stored", R"([{"Call":"Q1AW","N":1},{"Call":"Q1AW","N":1.0},{"Call":"Q1AW","N":1e0},)"
       R"({"Call":"\u0051\u0031AW","N":1},{"Call":"Q1AW","N":{"a":1,"b":2}},{"Call":"Q1AW","N":{"b":2,"a":1}}])",
       "[]", 0, 0,
       R"([{"Call":"Q1AW","N":1},{"Call":"Q1AW","N":1.0},{"Call":"Q1AW","N":1e0},)"
       R"({"Call":"\u0051\u0031AW","N":1},{"Call":"Q1AW","N":{"a":1,"b":2}},{"Call":"Q1AW","N":{"b":2,"a":1}}])",
       "[]"},
      {"equal fields with other extra members are no copies",
       R"([{"Call":"Q1AW","Rig":"A"},{"Call":"Q1AW","Rig":"B"},{"Call":"Q1AW"}])", "[]", 0, 0,
       R"([{"Call":"Q1AW","Rig":"A"},{"Call":"Q1AW","Rig":"B"},{"Call":"Q1AW"}])", "[]"},
      {"keys compare decoded; a key stored twice keeps its later value",
       R"([{"Call":"Q1AW"},{"\u0043all":"Q1AW"},{"Call":"Q2BB","Call":"Q1AW"}])", "[]", 2, 0,
       R"([{"Call":"Q1AW"}])", "[]"},
      {"null records are copies of each other", R"([null,{},null,{}])", "[]", 2, 0, R"([null,{}])", "[]"},
      {"evidence and QSOs apart",
       R"([{"Call":"Q1AW"}])",
       R"([{"Call":"Q1AW","Year":2024},{"Year":2024,"Call":"Q1AW"},{"Call":"Q1AW","Year":2023},{"Call":"Q1AW","Year":2024}])",
       0, 2, R"([{"Call":"Q1AW"}])", R"([{"Call":"Q1AW","Year":2024},{"Call":"Q1AW","Year":2023}])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The extra "Watch" member checks that removal leaves top-level members other than QSOs and
    // Evidence as stored.
    const workspace before = load("{\"QSOs\":" + c.qsos + ",\"Evidence\":" + c.evidence + ",\"Watch\":null}");
    workspace ws = before;
    Result<duplicateCounts> counted = cleanExact(ws, false);
    ASSERT_FALSE(counted.error) << counted.error.text();
    EXPECT_EQ(counted.value.qsos, c.qsoCopies);
    EXPECT_EQ(counted.value.evidence, c.evidenceCopies);
    // With apply false the counts come back, but raw and the list must be unchanged.
    EXPECT_EQ(ws.raw, before.raw);
    EXPECT_EQ(ws.QSOs, before.QSOs);

    Result<duplicateCounts> removed = cleanExact(ws, true);
    ASSERT_FALSE(removed.error) << removed.error.text();
    EXPECT_EQ(removed.value.qsos, c.qsoCopies);
    EXPECT_EQ(removed.value.evidence, c.evidenceCopies);
    // The first copy of each record stays in its original position, and the kept records are
    // written compactly.
    EXPECT_EQ(ws.raw["QSOs"], c.qsosAfter);
    EXPECT_EQ(ws.raw["Evidence"], c.evidenceAfter);
    EXPECT_EQ(ws.raw["Watch"], "null");
    const workspace reloaded = load("{\"QSOs\":" + c.qsosAfter + ",\"Evidence\":" + c.evidenceAfter + "}");
    EXPECT_EQ(ws.QSOs, reloaded.QSOs);
    EXPECT_EQ(ws.Evidence, reloaded.Evidence);
    // A second count after removal finds nothing, so running the cleanup again removes nothing
    // more.
    EXPECT_EQ(cleanExact(ws, false).value.qsos + cleanExact(ws, false).value.evidence, 0);
  }
}

TEST(CleanExact, KeepsTheDecodedListsInStepWithTheStoredArrays) {
  workspace ws = load(kDocument);
  // Out of step before: the cleanup reloads the list from what it keeps.
  ws.QSOs.push_back(ws.QSOs[0]);
  // The stored array has no copies, so the count is 0 even though the list was given a fourth
  // entry. The list is rebuilt from the three stored records, so its second entry is Q2BB again.
  Result<duplicateCounts> r = cleanExact(ws, true);
  ASSERT_FALSE(r.error);
  EXPECT_EQ(r.value.qsos, 0);
  ASSERT_EQ(ws.QSOs.size(), 3u);
  EXPECT_EQ(ws.QSOs[1].Call, "Q2BB");
}

TEST(CleanExact, FailuresChangeNothing) {
  struct {
    const char* name;
    const char* qsos;
    const char* evidence;
    const char* error;
  } cases[] = {
      {"a QSO record that is no object", R"([{},"Q1AW"])", "[]", "expected an object, found a string at offset 0"},
      {"evidence is examined first", R"([5])", R"([{},[]])", "expected an object, found an array at offset 0"},
      {"stored value no array", R"({})", "[]", "expected an array, found an object at offset 0"},
      {"a kept record that does not decode", R"([{"Call":5},{"Call":5}])", "[]",
       "QSOs record 1: Call: expected a string, found a number"},
      {"a kept evidence row that does not decode", "[]", R"([{"Year":"2024"}])",
       "Evidence record 1: Year: expected an integer, found a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    workspace ws = load(kDocument);
    ws.raw["QSOs"] = c.qsos;
    ws.raw["Evidence"] = c.evidence;
    const workspace before = ws;
    // Decoding errors arise only when applying, and kept records are numbered from 1. For
    // [{"Call":5},{"Call":5}] the second record is removed as a copy and the first, kept one fails
    // to decode. In every failing run raw and both lists stay as they were.
    for (bool apply : {false, true}) {
      Result<duplicateCounts> r = cleanExact(ws, apply);
      if (!apply && std::string(c.name).starts_with("a kept")) {
        EXPECT_FALSE(r.error);  // counting reads no record
        continue;
      }
      ASSERT_TRUE(r.error);
      EXPECT_EQ(r.error.text(), c.error);
      EXPECT_EQ(ws.raw, before.raw);
      EXPECT_EQ(ws.QSOs, before.QSOs);
      EXPECT_EQ(ws.Evidence, before.Evidence);
    }
  }
}

// The shown table's IDs give QSO indexes: row 1 holds ID 0, Q1AW of station X1ZD, and row 0 holds
// ID 2, Q3CC of Q9ZZ. A view other than "Station QSO log", or a row outside 0 to 3, asks for a
// selection. An ID of -1 or 7, which is no index among the three QSOs, or a record of another
// station reports that the QSO does not belong.
TEST(ReviewIndex, OnlyOwnRowsOfTheQsoLogQualify) {
  workspace ws = load(kDocument);
  tableData shown;
  shown.IDs = {2, 0, -1, 7};
  struct {
    const char* view;
    int row;
    const char* owner;
    int index;
    const char* error;
  } cases[] = {
      {"Station QSO log", 1, "X1ZD", 0, nullptr},
      {"Station QSO log", 0, "Q9ZZ", 2, nullptr},
      {"Band audit summary", 1, "X1ZD", -1, "Select a QSO in Station QSO log"},
      {"Station QSO log", -1, "X1ZD", -1, "Select a QSO in Station QSO log"},
      {"Station QSO log", 4, "X1ZD", -1, "Select a QSO in Station QSO log"},
      {"Station QSO log", 0, "X1ZD", -1, "Selected QSO does not belong to the selected station"},
      {"Station QSO log", 2, "X1ZD", -1, "Selected QSO does not belong to the selected station"},
      {"Station QSO log", 3, "X1ZD", -1, "Selected QSO does not belong to the selected station"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " row " + std::to_string(c.row));
    Result<int> r = reviewIndex(c.view, c.row, shown, ws, c.owner);
    if (c.error) {
      ASSERT_TRUE(r.error);
      EXPECT_EQ(r.error.text(), c.error);
    } else {
      ASSERT_FALSE(r.error) << r.error.text();
      EXPECT_EQ(r.value, c.index);
    }
  }
  // The record's Station is compared normalised.
  ws.QSOs[0].Station = " x1zd ";
  // " x1zd " matches "X1ZD", so surrounding spaces and letter case are ignored in the comparison.
  EXPECT_EQ(reviewIndex("Station QSO log", 1, shown, ws, "X1ZD").value, 0);
}

// In cleanupQuestion the first braced count appears as the evidence number and the second as the
// QSO number; reviewQuestion names the contact's call and band.
TEST(ReviewQuestions, Texts) {
  contact c{"Q1AW", "144", "", "", "", "", "", "X1ZD"};
  EXPECT_EQ(reviewQuestion(c), "Review Q1AW on 144 MHz.\nYes: confirm EME.\nNo: set unverified.\nCancel: no change.");
  EXPECT_EQ(cleanupQuestion({2, 5}),
            "Remove 2 exact evidence duplicates and 5 exact QSO duplicates? First save a new backup snapshot.");
  EXPECT_EQ(noDuplicatesNotice, "No exact duplicate records found.");
}

}  // namespace
}  // namespace sky
