/*
 * Tests how source ids are built and recognised, how evidence rows are counted per source, and how
 * one tracked source is removed from a workspace. sourceId joins a fixed prefix, a hex digest of
 * the raw bytes and the base name with colons. trackedSource accepts exactly that prefix, and
 * trackedSources counts evidence rows per tracked id. removeDirectorySource drops matching rows
 * from both the parsed Evidence vector and the stored "Evidence" JSON text, which must match
 * element for element. The second half stores element texts that differ in spacing and members
 * from the parsed rows, so the tests can see that kept elements are written back as stored.
 */
#include "directory/sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/json.h"

namespace sky {
namespace {

TEST(SourceId, DigestOfTheBytesAndTheBaseName) {
  // The expected id is the prefix, a fixed hex digest of the three bytes "abc", and the base name,
  // separated by colons.
  Result<std::string> id = sourceId("abc", "list.txt");
  ASSERT_TRUE(id.ok()) << id.error.text();
  EXPECT_EQ(id.value, "Skyrill:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad:list.txt");
  // Empty content still yields an id, and the digest of no bytes is fixed, so two empty files with
  // the same base name share one id.
  Result<std::string> empty = sourceId("", "empty.txt");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value, "Skyrill:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855:empty.txt");
  // The bytes as read: a byte-order mark or CR LF gives another id than the decoded text would.
  EXPECT_NE(sourceId("\xEF\xBB\xBF" "abc", "list.txt").value, id.value);
  // The base name keeps its letter case, so "List.txt" gives another id for the same bytes.
  EXPECT_NE(sourceId("abc", "List.txt").value, id.value);
  // An id made by sourceId must pass trackedSource, since removeDirectorySource refuses untracked
  // ids.
  EXPECT_TRUE(trackedSource(id.value));
}

// The cases cover backslash and slash separators, a drive letter with no separator, and a bare
// name; non-ASCII bytes in the name come back unchanged.
TEST(SourceId, BaseNameOfAChosenPath) {
  struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Users\\op\\lists\\band 144.txt", "band 144.txt"},
      {"D:/lists/call3.txt", "call3.txt"},
      {"/home/op/log.adi", "log.adi"},
      {"C:call3.txt", "call3.txt"},
      {"call3.txt", "call3.txt"},
      {"C:\\Users\\op\\Ünïcode ÅÄÖ.txt", "Ünïcode ÅÄÖ.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(baseName(c.path), c.name) << c.path;
}

TEST(TrackedSource, OnlyIdsWithTheProductPrefix) {
  // Only the prefix is checked: anything may follow it, including nothing or further colons.
  for (const char* s : {"Skyrill:", "Skyrill:ab:x.txt", "Skyrill:::"}) EXPECT_TRUE(trackedSource(s)) << s;
  // The match is case-sensitive and anchored at the first byte, so lower case, a leading space or
  // a prefix without its colon all fail.
  for (const char* s : {"", "Skyrill", "skyrill:ab:x.txt", " Skyrill:ab", "LoTW", "Dunmere:ab:x.txt"})
    EXPECT_FALSE(trackedSource(s)) << s;
}

// Builds a tagged evidence row on band "144" with every other field fixed, so rows differ only in
// call and source.
evidence ev(std::string call, std::string source) {
  return evidence{std::move(call), "144", "", "", std::move(source), "EME tagged (undated)", 0};
}

TEST(TrackedSources, OneRowPerTrackedSourceInByteOrder) {
  workspace ws;
  // Even an empty workspace gets both headers, so the view has columns to draw with no rows.
  EXPECT_EQ(trackedSources(ws).Headers, (std::vector<std::string>{"Source", "Directory rows"}));
  EXPECT_TRUE(trackedSources(ws).Rows.empty());

  // Eight rows carry four distinct tracked ids, with "Skyrill:bb:b.txt" used three times; the
  // untracked and empty sources must not appear in the table.
  ws.Evidence = {ev("Q1ABC", "Skyrill:bb:b.txt"), ev("Q2ABC", "untracked"), ev("Q3ABC", "Skyrill:aa:z.txt"),
                 ev("Q4ABC", "Skyrill:bb:b.txt"), ev("Q5ABC", "Skyrill:bb:B.txt"), ev("Q6ABC", ""),
                 ev("Q7ABC", "Skyrill:aa:\xc3\x84.txt"), ev("Q8ABC", "Skyrill:bb:b.txt")};
  tableData t = trackedSources(ws);
  EXPECT_EQ(t.Headers, (std::vector<std::string>{"Source", "Directory rows"}));
  // Byte order: upper case before lower case, and UTF-8 lead bytes after every ASCII byte.
  std::vector<row> expected = {{"Skyrill:aa:z.txt", "1"},
                               {"Skyrill:aa:\xc3\x84.txt", "1"},
                               {"Skyrill:bb:B.txt", "1"},
                               {"Skyrill:bb:b.txt", "3"}};
  EXPECT_EQ(t.Rows, expected);
  // Each row stands for a source, not for one evidence record, so every id is -1.
  EXPECT_EQ(t.IDs, (std::vector<int>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// A workspace whose stored evidence elements carry members the record type lacks and white space of
// their own, in step with the parsed rows.
struct StoredRow {
  std::string text;
  evidence row;
};

// Joins each row's raw text with " ,\n  " between "[\n  " and "\n]", so the separators differ from
// those a rewrite produces. The parsed row goes into Evidence at the same index, which keeps both
// arrays in step.
workspace storedWorkspace(const std::vector<StoredRow>& rows) {
  workspace ws;
  std::string text = "[\n  ";
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i) text += " ,\n  ";
    text += rows[i].text;
    ws.Evidence.push_back(rows[i].row);
  }
  text += "\n]";
  // "SkyrillLookup" also names kA, so the tests show that removing evidence leaves lookup entries
  // alone.
  ws.raw = {{"QSOs", "[ ]"}, {"Evidence", text}, {"SkyrillLookup", "[{\"Call\":\"Q9ZZZ\",\"Source\":\"Skyrill:aa:a.txt\"}]"},
            {"Watch", "null"}};
  return ws;
}

const std::string kA = "Skyrill:aa:a.txt";
const std::string kB = "Skyrill:aa:b.txt";  // same content, another name

const std::vector<StoredRow> kRows = {
    {R"({"Call":"Q1ABC", "Band":"144","Source":"Skyrill:aa:a.txt","Extra":{"k": [1, 2.50]}})",
     {"Q1ABC", "144", "", "", kA, "", 0}},
    {R"({"call":"Q2ABC","source":"LoTW","Year":2020})", {"Q2ABC", "", "", "", "LoTW", "", 2020}},
    {R"({ "Call" : "Q1ABC" , "Band":"144", "Source":"Skyrill:aa:b.txt" })", {"Q1ABC", "144", "", "", kB, "", 0}},
    {R"({"Call":"Q3ABC","Source":"Skyrill:aa:a.txt"})", {"Q3ABC", "", "", "", kA, "", 0}},
    {R"({"Call":"Q4ABC","Source":"Skyrill:aa:b.txt","Note":"\u00e9 <x>"})", {"Q4ABC", "", "", "", kB, "", 0}},
};

TEST(RemoveDirectorySource, DropsOneSourceAndKeepsEveryOtherElementAsStored) {
  workspace ws = storedWorkspace(kRows);
  const workspace before = ws;
  // Removing kA drops rows 0 and 3, giving 2. The rebuilt array joins the kept texts with bare
  // commas and no outer white space.
  Result<int> removed = removeDirectorySource(ws, kA);
  ASSERT_TRUE(removed.ok()) << removed.error.text();
  EXPECT_EQ(removed.value, 2);
  EXPECT_EQ(ws.raw.at("Evidence"), "[" + kRows[1].text + "," + kRows[2].text + "," + kRows[4].text + "]");
  EXPECT_EQ(ws.Evidence, (std::vector<evidence>{kRows[1].row, kRows[2].row, kRows[4].row}));
  // The equal-looking rows of the other name stay; nothing but "Evidence" changes.
  EXPECT_EQ(trackedSources(ws).Rows, (std::vector<row>{{kB, "2"}}));
  // Every other stored key keeps its exact text, and no key is added.
  for (const char* key : {"QSOs", "SkyrillLookup", "Watch"}) EXPECT_EQ(ws.raw.at(key), before.raw.at(key)) << key;
  EXPECT_EQ(ws.raw.size(), before.raw.size());

  // Removing kB from what is left drops rows 2 and 4, leaving only the untracked row 1.
  Result<int> rest = removeDirectorySource(ws, kB);
  ASSERT_TRUE(rest.ok());
  EXPECT_EQ(rest.value, 2);
  EXPECT_EQ(ws.raw.at("Evidence"), "[" + kRows[1].text + "]");
  EXPECT_EQ(ws.Evidence, (std::vector<evidence>{kRows[1].row}));
}

TEST(RemoveDirectorySource, ASourceNoRowCarriesRemovesNothing) {
  workspace ws = storedWorkspace(kRows);
  // A tracked id that no row carries is not an error; the count is simply 0.
  Result<int> removed = removeDirectorySource(ws, "Skyrill:aa:none.txt");
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.value, 0);
  EXPECT_EQ(ws.Evidence.size(), kRows.size());
  // The stored array still splits into the original element texts, so nothing inside them was
  // rewritten.
  Result<std::vector<std::string_view>> elements = json::arrayElements(ws.raw.at("Evidence"));
  ASSERT_TRUE(elements.ok());
  for (size_t i = 0; i < kRows.size(); ++i) EXPECT_EQ(elements.value[i], kRows[i].text);

  // The stored "[\n  \n]" comes back as "[]" though nothing was removed, so a successful call
  // rewrites the array even when it is empty.
  workspace empty = storedWorkspace({});
  Result<int> none = removeDirectorySource(empty, kA);
  ASSERT_TRUE(none.ok());
  EXPECT_EQ(none.value, 0);
  EXPECT_EQ(empty.raw.at("Evidence"), "[]");
}

TEST(RemoveDirectorySource, TheSourceMayBeTheTextOfARowBeingRemoved) {
  workspace ws = storedWorkspace(kRows);
  // The argument refers into ws.Evidence[0], a row that the call erases; the test expects both kA
  // rows to match anyway.
  Result<int> removed = removeDirectorySource(ws, ws.Evidence[0].Source);
  ASSERT_TRUE(removed.ok());
  EXPECT_EQ(removed.value, 2);
  EXPECT_EQ(ws.Evidence.size(), 3u);
}

// Every case must fail and leave both the raw text and the parsed rows exactly as they were.
TEST(RemoveDirectorySource, AFailureChangesNothing) {
  struct Case {
    const char* name;
    std::string source;
    std::string storedEvidence;  // empty: keep the stored array in step
    size_t parsedRows;
    std::string message;  // empty: the JSON reader's own text
  };
  const Case cases[] = {
      {"untracked source", "LoTW", "", kRows.size(), "Untracked source is protected"},
      {"prefix in another letter case", "skyrill:aa:a.txt", "", kRows.size(), "Untracked source is protected"},
      {"empty source", "", "", kRows.size(), "Untracked source is protected"},
      {"fewer parsed rows than stored elements", kA, "", kRows.size() - 1, "Evidence length mismatch"},
      {"more parsed rows than stored elements", kA, R"([{"Source":"Skyrill:aa:a.txt"}])", kRows.size(),
       "Evidence length mismatch"},
      {"stored value is not an array", kA, "{}", kRows.size(), ""},
      {"stored value is malformed", kA, R"([{"Call":"Q1ABC"},)", kRows.size(), ""},
      {"stored value is null", kA, "null", kRows.size(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    workspace ws = storedWorkspace(kRows);
    // An empty storedEvidence keeps the array built by storedWorkspace.
    if (!c.storedEvidence.empty()) ws.raw["Evidence"] = c.storedEvidence;
    ws.Evidence.resize(c.parsedRows);
    const workspace before = ws;
    Result<int> removed = removeDirectorySource(ws, c.source);
    ASSERT_FALSE(removed.ok());
    if (c.message.empty()) {
      // Decodes the same text on its own to get the reader's message; each of these cases must
      // fail there too.
      Result<std::vector<std::string_view>> decoded = json::arrayElements(c.storedEvidence);
      ASSERT_FALSE(decoded.ok());
      EXPECT_EQ(removed.error.text(), decoded.error.text());
    } else {
      EXPECT_EQ(removed.error.text(), c.message);
    }
    EXPECT_EQ(ws.raw, before.raw);
    EXPECT_EQ(ws.Evidence, before.Evidence);
  }
}

// With no "Evidence" key in raw, the call fails instead of inserting one, and the parsed row
// stays.
TEST(RemoveDirectorySource, AMissingEvidenceKeyIsReportedNotCreated) {
  workspace ws;
  ws.Evidence.push_back(kRows[0].row);
  Result<int> removed = removeDirectorySource(ws, kA);
  ASSERT_FALSE(removed.ok());
  EXPECT_FALSE(removed.error.text().empty());
  EXPECT_TRUE(ws.raw.empty());
  EXPECT_EQ(ws.Evidence.size(), 1u);
}

}  // namespace
}  // namespace sky
