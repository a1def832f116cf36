#include <gtest/gtest.h>

#include <string>

#include "../reference/snapshot_reference.h"
#include "workspace/records.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

const contact kContact{"Q1ABC", "144", "20240102", "030405", "JT65B", "EME", "JO01AB", "Q9XYZ"};
const char* const kContactJson =
    "{\"Call\":\"Q1ABC\",\"Band\":\"144\",\"Day\":\"20240102\",\"UTC\":\"030405\",\"Mode\":\"JT65B\","
    "\"Prop\":\"EME\",\"Grid\":\"JO01AB\",\"Station\":\"Q9XYZ\"}";
const evidence kEvidence{"Q2DEF", "432", "20230405", "KP20", "Skyrill:list", "EME list", 2023};
const char* const kEvidenceJson =
    "{\"Call\":\"Q2DEF\",\"Band\":\"432\",\"Date\":\"20230405\",\"Grid\":\"KP20\",\"Source\":\"Skyrill:list\","
    "\"Kind\":\"EME list\",\"Year\":2023}";

TEST(Workspace, EmptyWorkspaceHoldsTheFiveKeys) {
  workspace ws = emptyWorkspace();
  std::map<std::string, std::string> expected = {
      {"QSOs", "[]"}, {"Evidence", "[]"}, {"Watch", "null"}, {"Profile", "\"\""}, {"LastImport", "null"}};
  EXPECT_EQ(ws.raw, expected);
  EXPECT_TRUE(ws.QSOs.empty());
  EXPECT_TRUE(ws.Evidence.empty());
}

TEST(Snapshot, DocumentsThatDoNotLoad) {
  struct Case {
    std::string doc;
    const char* error;
  } cases[] = {
      {"null", "Expected a JSON object"},
      {" \n null \t", "Expected a JSON object"},
      {"null x", "invalid character 'x' after top-level value at offset 5"},
      {"[]", "expected an object, found an array at offset 0"},
      {"\"QSOs\"", "expected an object, found a string at offset 0"},
      {"12", "expected an object, found a number at offset 0"},
      {"true", "expected an object, found a boolean at offset 0"},
      {"", "unexpected end of JSON input at offset 0"},
      {"{\"QSOs\":[],\"Evidence\":[]", "unexpected end of JSON input at offset 24"},
      {"\xEF\xBB\xBF{\"QSOs\":[],\"Evidence\":[]}", "invalid byte 0xEF looking for beginning of value at offset 0"},
      // The two arrays: QSOs is examined first.
      {"{\"Evidence\":[]}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":null,\"Evidence\":[]}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":{},\"Evidence\":[]}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":\"\",\"Evidence\":[]}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":\"[]\",\"Evidence\":[]}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":null,\"Evidence\":null}", "Missing or invalid QSOs array"},
      {"{}", "Missing or invalid QSOs array"},
      {"{\"QSOs\":[]}", "Missing or invalid Evidence array"},
      {"{\"QSOs\":[],\"Evidence\":0}", "Missing or invalid Evidence array"},
      {"{\"QSOs\":[],\"qsos\":[],\"Evidence\":[],\"QSOs\":7}", "Missing or invalid QSOs array"},
      // Records of the wrong JSON type fail the whole load.
      {"{\"QSOs\":[{\"Call\":1}],\"Evidence\":[]}", "QSOs record 1: Call: expected a string, found a number"},
      {"{\"QSOs\":[{},{\"band\":true}],\"Evidence\":[]}", "QSOs record 2: Band: expected a string, found a boolean"},
      {"{\"QSOs\":[{\"Grid\":[\"JO01\"]}],\"Evidence\":[]}", "QSOs record 1: Grid: expected a string, found an array"},
      {"{\"QSOs\":[{}, 5],\"Evidence\":[]}", "QSOs record 2: expected an object, found a number at offset 0"},
      {"{\"QSOs\":[\"Q1ABC\"],\"Evidence\":[]}", "QSOs record 1: expected an object, found a string at offset 0"},
      {"{\"QSOs\":[],\"Evidence\":[{\"Year\":\"2020\"}]}",
       "Evidence record 1: Year: expected an integer, found a string"},
      {"{\"QSOs\":[],\"Evidence\":[{\"Year\":2020.5}]}",
       "Evidence record 1: Year: expected an integer, found the number 2020.5"},
      {"{\"QSOs\":[],\"Evidence\":[{\"Year\":1e3}]}", "Evidence record 1: Year: expected an integer, found the number 1e3"},
      {"{\"QSOs\":[],\"Evidence\":[{\"Year\":99999999999999999999}]}",
       "Evidence record 1: Year: integer out of range: 99999999999999999999"},
      {"{\"QSOs\":[],\"Evidence\":[{\"Source\":{}}]}", "Evidence record 1: Source: expected a string, found an object"},
      // Faults anywhere in the document fail it, also in keys that nothing reads.
      {"{\"QSOs\":[],\"Evidence\":[],\"Watch\":[1,]}",
       "invalid character ']' looking for beginning of value at offset 36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    Result<workspace> r = parseSnapshot(c.doc);
    EXPECT_EQ(r.error.text(), c.error);
    EXPECT_TRUE(r.value.raw.empty());
    EXPECT_TRUE(r.value.QSOs.empty());
  }
}

TEST(Snapshot, LoadKeepsStoredTextAndDecodesRecords) {
  std::string doc =
      "{\n \"Zeta\" : {\"b\": [1, 2], \"a\": \"<&>\"},\n"
      " \"QSOs\": [ {\"Call\": \"Q1ABC\", \"Note\": {\"x\": 1}, \"band\": \"144\", \"Prop\": null},\n"
      "           null,\n"
      "           {\"CALL\": \"Q3\\u00c9\", \"station\": \"Q9XYZ\", \"Grid\": \"\"} ],\n"
      " \"Evidence\": [{\"Call\":\"Q2DEF\",\"Year\":2023,\"Extra\":[true]}, {\"Year\": null, \"year\": -1}],\n"
      " \"Profile\": 5, \"Profile\": \"Q9XYZ\"\n}";
  Result<workspace> r = parseSnapshot(doc);
  ASSERT_TRUE(r.ok()) << r.error.text();
  const workspace& ws = r.value;
  std::map<std::string, std::string> expected = {
      {"Zeta", "{\"b\": [1, 2], \"a\": \"<&>\"}"},
      {"QSOs",
       "[ {\"Call\": \"Q1ABC\", \"Note\": {\"x\": 1}, \"band\": \"144\", \"Prop\": null},\n"
       "           null,\n"
       "           {\"CALL\": \"Q3\\u00c9\", \"station\": \"Q9XYZ\", \"Grid\": \"\"} ]"},
      {"Evidence", "[{\"Call\":\"Q2DEF\",\"Year\":2023,\"Extra\":[true]}, {\"Year\": null, \"year\": -1}]"},
      {"Profile", "\"Q9XYZ\""},  // the later of two equal keys; no "Watch" or "LastImport" added
  };
  EXPECT_EQ(ws.raw, expected);
  ASSERT_EQ(ws.QSOs.size(), 3u);
  EXPECT_EQ(ws.QSOs[0], (contact{"Q1ABC", "144", "", "", "", "", "", ""}));
  EXPECT_EQ(ws.QSOs[1], contact{});
  EXPECT_EQ(ws.QSOs[2], (contact{"Q3\xC3\x89", "", "", "", "", "", "", "Q9XYZ"}));
  ASSERT_EQ(ws.Evidence.size(), 2u);
  EXPECT_EQ(ws.Evidence[0], (evidence{"Q2DEF", "", "", "", "", "", 2023}));
  EXPECT_EQ(ws.Evidence[1], (evidence{"", "", "", "", "", "", -1}));
}

// The loader finds the records in the same pass that checks the document and keeps the largest value
// in the document's own buffer when that wastes little; a plain reader that does each step on its own
// must agree with it, in records, stored text and errors.
TEST(Snapshot, LoaderAgreesWithPlainReader) {
  std::string bigQsos = "{\"Evidence\":[],\"QSOs\":[";
  for (int i = 0; i < 200; ++i) bigQsos += std::string(i ? "," : "") + "{\"Call\":\"Q" + std::to_string(i) + "\"}";
  bigQsos += "]}";
  const std::string docs[] = {
      bigQsos,  // QSOs nearly the whole document
      "{\"Zeta\":\"" + std::string(5000, 'z') + "\",\"QSOs\":[{\"Call\":\"Q1\"}],\"Evidence\":[]}",
      // Elements with white space around them, nested values, records that are not flat.
      "{ \"QSOs\" : [ \n{\"Call\" : \"Q1\", \"X\":[[1,{\"a\":[]}],{}]} ,\tnull , {\"call\":\"Q2\\n\",\"Band\":\"1\\u00e9\"}\n] ,"
      "\"Evidence\":[ [] ] }",
      "{\"QSOs\":[[1],{}],\"Evidence\":[]}",
      // A repeated key: the later value and its records win, also when it has fewer elements.
      "{\"QSOs\":[{\"Call\":\"A\"},{\"Call\":\"B\"}],\"Evidence\":[{\"Year\":1}],\"QSOs\":[{\"Call\":\"C\"}]}",
      "{\"QSOs\":[{\"Call\":\"A\"}],\"QSOs\":{},\"Evidence\":[]}",
      "{\"QSOs\":[],\"Evidence\":[{\"Year\":-0,\"Kind\":\"\\ud800x\",\"Source\":\"\xff\"}, {\"YEAR\":12}]}",
      // Rows that repeat, skip or change the Source and Kind of the row before them.
      "{\"QSOs\":[],\"Evidence\":[{\"Source\":\"S\",\"Kind\":\"K\"},{\"Source\":\"S\",\"Kind\":null},{\"Kind\":\"K\"},"
      "{\"Source\":\"\\u0053\",\"source\":\"T\"},{\"Source\":\"S\",\"Kind\":\"\\ud800\"},{\"Kind\":\"\xef\xbf\xbd\"}]}",
      // Errors: a record of the wrong type before a syntax fault later in the document, records of
      // both arrays wrong, a fault inside an element.
      "{\"QSOs\":[{\"Call\":1}],\"Evidence\":[],\"Watch\":[}",
      "{\"Evidence\":[{\"Call\":2}],\"QSOs\":[{},{\"Mode\":false}]}",
      "{\"QSOs\":[{\"Call\":\"A\"} {}],\"Evidence\":[]}",
      "{\"QSOs\":[{\"Call\":\"A\",}],\"Evidence\":[]}",
      "{\"QSOs\":[1,],\"Evidence\":[]}",
      "{\"QSOs\":[],\"Evidence\":[{\"Year\":1.5}]}",
      // A top level of another kind is named as such, even with a fault after it.
      "0\xE7{\"", "[1] x", " null x", "nul",
  };
  for (const std::string& doc : docs) {
    SCOPED_TRACE(doc);
    Result<workspace> fast = parseSnapshot(doc);
    Result<workspace> plain = reference::plainParseSnapshot(doc);
    EXPECT_EQ(fast.error.text(), plain.error.text());
    EXPECT_EQ(fast.value.raw, plain.value.raw);
    EXPECT_EQ(fast.value.QSOs, plain.value.QSOs);
    EXPECT_EQ(fast.value.Evidence, plain.value.Evidence);
  }
}

TEST(Records, FieldsMatchByNameThenLetterCase) {
  contact c;
  // The later of two keys for one field wins; null leaves what is there; unknown keys are ignored.
  ASSERT_FALSE(readContact("{\"call\":\"A\",\"Call\":\"B\",\"mode\":\"CW\",\"MODE\":null,\"Cal\":\"x\"}", c));
  EXPECT_EQ(c.Call, "B");
  EXPECT_EQ(c.Mode, "CW");
  contact d;
  ASSERT_FALSE(readContact("{\"utc\":\"010203\",\"\xC5\xBFtation\":\"Q9\",\"dAY\":\"20240101\"}", d));  // ſ is s
  EXPECT_EQ(d, (contact{"", "", "20240101", "010203", "", "", "", "Q9"}));
  evidence e;
  ASSERT_FALSE(readEvidence("{\"KIND\":\"k\",\"source\":\"s\",\"YEAR\":-0,\"date\":\"d\",\"grid\":\"g\"}", e));
  EXPECT_EQ(e, (evidence{"", "", "d", "g", "s", "k", 0}));
}

// Flat records take a quicker road than others; a member with a nested value sends the same record
// down the general one. Both must read it alike, field values and failures.
TEST(Records, FlatAndOtherRecordsReadAlike) {
  const char* const records[] = {
      R"j({})j",
      R"j({"Call":"Q2DEF","Band":"432","Date":"20230405","Grid":"KP20","Source":"S","Kind":"K","Year":2023})j",
      R"j({ "year" : -0 , "call":"a", "Call" : "B", "CALL":null, "Kind":"<é>" })j",
      R"j({"Grid":"JO01","Year":null,"Extra":"x","Source":"Skyrill:ab:x.txt"})j",
      R"j({"Call":"Q1Ã©ÿ","UTC":5})j",
      R"j({"Call":7})j",
      R"j({"Year":"2020"})j",
      R"j({"Year":2020.0})j",
      R"j({"Year":99999999999999999999})j",
      R"j({"Year":1e3,"Call":1})j",
      R"j({"Source":true})j",
      R"j({"Source":null,"source":"s"})j",
  };
  for (const char* text : records) {
    SCOPED_TRACE(text);
    std::string other(text);
    other.insert(other.size() - 1, other.size() > 2 ? ",\"~\":[{}]" : "\"~\":[{}]");
    evidence quick, general;
    Error a = readEvidence(text, quick);
    Error b = readEvidence(other, general);
    EXPECT_EQ(a.text(), b.text());
    EXPECT_EQ(quick, general);
    contact c1, c2;
    EXPECT_EQ(readContact(text, c1).text(), readContact(other, c2).text());
    EXPECT_EQ(c1, c2);
  }
  evidence e;
  ASSERT_FALSE(readEvidence(records[1], e));
  EXPECT_EQ(e, (evidence{"Q2DEF", "432", "20230405", "KP20", "S", "K", 2023}));
  EXPECT_EQ(readEvidence(records[6], e).text(), "Year: expected an integer, found a string");
  EXPECT_EQ(readEvidence(records[9], e).text(), "Year: expected an integer, found the number 1e3");
}

TEST(Records, WrittenInTheRecordForm) {
  std::string out;
  appendContactJson(out, kContact);
  EXPECT_EQ(out, kContactJson);
  out.clear();
  appendEvidenceJson(out, kEvidence);
  EXPECT_EQ(out, kEvidenceJson);
  out.clear();
  appendContactJson(out, contact{"<Q>", "", "", "", "", "", "\"&\"", "\\"});
  EXPECT_EQ(out,
            "{\"Call\":\"\\u003cQ\\u003e\",\"Band\":\"\",\"Day\":\"\",\"UTC\":\"\",\"Mode\":\"\",\"Prop\":\"\","
            "\"Grid\":\"\\\"\\u0026\\\"\",\"Station\":\"\\\\\"}");
  contact back;
  ASSERT_FALSE(readContact(out, back));
  EXPECT_EQ(back, (contact{"<Q>", "", "", "", "", "", "\"&\"", "\\"}));
}

TEST(Commit, AppendsToStoredTextAndList) {
  workspace ws = emptyWorkspace();
  ASSERT_FALSE(commit(ws, {kContact}));
  EXPECT_EQ(ws.raw["QSOs"], std::string("[") + kContactJson + "]");
  EXPECT_EQ(ws.QSOs, std::vector<contact>{kContact});

  // A loaded array keeps its elements' stored text, compacted; new records follow in record form.
  Result<workspace> r = parseSnapshot(
      "{\"QSOs\": [ {\"Call\" : \"Q1A\", \"Extra\": [1, \" a b \"]} ], \"Evidence\": [ ]}");
  ASSERT_TRUE(r.ok());
  workspace& loaded = r.value;
  contact second = kContact;
  second.Call = "Q5\xE2\x80\xA8";
  ASSERT_FALSE(commit(loaded, {kContact, second}));
  std::string secondJson = kContactJson;
  secondJson.replace(9, 5, "Q5\\u2028");
  EXPECT_EQ(loaded.raw["QSOs"], std::string("[{\"Call\":\"Q1A\",\"Extra\":[1,\" a b \"]},") + kContactJson +
                                    "," + secondJson + "]");
  EXPECT_EQ(loaded.QSOs, (std::vector<contact>{contact{"Q1A"}, kContact, second}));

  // Nothing to append still leaves the stored array compact, its content the same.
  ASSERT_FALSE(commitEvidence(loaded, {}));
  EXPECT_EQ(loaded.raw["Evidence"], "[]");
  ASSERT_FALSE(commitEvidence(loaded, {kEvidence, kEvidence}));
  EXPECT_EQ(loaded.raw["Evidence"], std::string("[") + kEvidenceJson + "," + kEvidenceJson + "]");
  EXPECT_EQ(loaded.Evidence, (std::vector<evidence>{kEvidence, kEvidence}));
}

TEST(Commit, ArrayOverTheLimitChangesNothing) {
  workspace ws = emptyWorkspace();
  ASSERT_FALSE(commit(ws, {kContact}));
  const workspace before = ws;
  // Two records: "[" + record + "," + record + "]".
  int64_t twoRecords = 3 + 2 * static_cast<int64_t>(std::string(kContactJson).size());
  EXPECT_EQ(commit(ws, {kContact}, twoRecords - 1).text(), "QSO array exceeds limit");
  EXPECT_EQ(ws.raw, before.raw);
  EXPECT_EQ(ws.QSOs, before.QSOs);
  ASSERT_FALSE(commit(ws, {kContact}, twoRecords));
  EXPECT_EQ(ws.raw["QSOs"].size(), static_cast<size_t>(twoRecords));
  EXPECT_EQ(ws.QSOs.size(), 2u);

  // The limit applies to the array as it would be stored (compact), not as it was loaded.
  Result<workspace> r = parseSnapshot("{\"QSOs\":[],\"Evidence\":[    {  }    ]}");
  ASSERT_TRUE(r.ok());
  int64_t oneMore = static_cast<int64_t>(std::string("[{},]").size() + std::string(kEvidenceJson).size());
  ASSERT_FALSE(commitEvidence(r.value, {kEvidence}, oneMore));
  EXPECT_EQ(commitEvidence(r.value, {kEvidence}, oneMore).text(), "Evidence array exceeds limit");
  EXPECT_EQ(r.value.Evidence.size(), 2u);
}

TEST(Commit, RefusesAStoredArrayThatIsNotOne) {
  workspace ws = emptyWorkspace();
  ws.raw["QSOs"] = "{}";
  EXPECT_EQ(commit(ws, {kContact}).text(), "Missing or invalid QSOs array");
  ws.raw.erase("Evidence");
  EXPECT_EQ(commitEvidence(ws, {kEvidence}).text(), "Missing or invalid Evidence array");
  EXPECT_TRUE(ws.QSOs.empty());
  EXPECT_EQ(ws.raw["QSOs"], "{}");
}

}  // namespace
}  // namespace sky
