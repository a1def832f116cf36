#include "directory/sources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

TEST(SourceId, DigestOfTheBytesAndTheBaseName) {
  Result<std::string> id = sourceId("abc", "list.txt");
  ASSERT_TRUE(id.ok()) << id.error.text();
  EXPECT_EQ(id.value, "Skyrill:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad:list.txt");
  Result<std::string> empty = sourceId("", "empty.txt");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty.value, "Skyrill:e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855:empty.txt");
  // The bytes as read: a byte-order mark or CR LF gives another id than the decoded text would.
  EXPECT_NE(sourceId("\xEF\xBB\xBF" "abc", "list.txt").value, id.value);
  EXPECT_NE(sourceId("abc", "List.txt").value, id.value);
  EXPECT_TRUE(trackedSource(id.value));
}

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
  for (const char* s : {"Skyrill:", "Skyrill:ab:x.txt", "Skyrill:::"}) EXPECT_TRUE(trackedSource(s)) << s;
  for (const char* s : {"", "Skyrill", "skyrill:ab:x.txt", " Skyrill:ab", "LoTW", "Dunmere:ab:x.txt"})
    EXPECT_FALSE(trackedSource(s)) << s;
}

evidence ev(std::string call, std::string source) {
  return evidence{std::move(call), "144", "", "", std::move(source), "EME tagged (undated)", 0};
}

TEST(TrackedSources, OneRowPerTrackedSourceInByteOrder) {
  workspace ws;
  EXPECT_EQ(trackedSources(ws).Headers, (std::vector<std::string>{"Source", "Directory rows"}));
  EXPECT_TRUE(trackedSources(ws).Rows.empty());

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
  EXPECT_EQ(t.IDs, (std::vector<int>{-1, -1, -1, -1}));
}

}  // namespace
}  // namespace sky
