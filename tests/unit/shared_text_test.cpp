#include "base/shared_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "workspace/records.h"
#include "workspace/workspace.h"

namespace sky {
namespace {

TEST(SharedText, ComparesAndOrdersLikeItsBytes) {
  struct Case {
    std::string_view a, b;
  } cases[] = {
      {"", ""}, {"", "a"}, {"a", "b"}, {"Skyrill:ab", "Skyrill:ab"}, {"ab", "abc"}, {std::string_view("a\0b", 3), "a"},
      {"\xC3\xA9", "z"},  // bytes compare unsigned, as std::string's do
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + std::string(c.b));
    const sharedText a(c.a), b(c.b);
    const std::string bs(c.b);
    EXPECT_EQ(a.view(), c.a);
    EXPECT_EQ(a.size(), c.a.size());
    EXPECT_EQ(a.empty(), c.a.empty());
    EXPECT_EQ(a == b, c.a == c.b);
    EXPECT_EQ(a == c.b, c.a == c.b);
    EXPECT_EQ(a == bs, c.a == c.b);
    EXPECT_EQ(bs == a, c.a == c.b);
    EXPECT_EQ(a != bs, c.a != c.b);
    EXPECT_EQ(a < b, c.a < c.b);
    EXPECT_EQ(b < a, c.b < c.a);
    EXPECT_EQ(a < c.b, c.a < c.b);
    EXPECT_EQ(a <= bs, c.a <= c.b);
  }
  EXPECT_TRUE(sharedText("Q1") == "Q1");
  EXPECT_FALSE(sharedText("Q1") == "Q1 ");
  std::ostringstream out;
  out << sharedText("band list") << '|' << sharedText();
  EXPECT_EQ(out.str(), "band list|");
}

TEST(SharedText, CopiesShareOneBufferAndOutliveTheOriginal) {
  sharedText copy;
  {
    sharedText original(std::string(100, 's'));
    copy = original;
    EXPECT_TRUE(copy.shares(original));
    EXPECT_EQ(copy.data(), original.data());
    sharedText third(original);
    third = third;  // assigned to itself: still holds its text
    EXPECT_EQ(third, original);
    original.clear();
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(original, "");
  }
  EXPECT_EQ(copy, std::string(100, 's'));  // the last holder keeps the text

  sharedText moved(std::move(copy));
  EXPECT_TRUE(copy.empty());  // NOLINT: a moved-from text is empty
  EXPECT_EQ(moved.size(), 100u);
  sharedText other("x");
  other = std::move(moved);
  EXPECT_EQ(other, std::string(100, 's'));
  other = "y";
  EXPECT_EQ(other, "y");

  // Made equal to `like`, a text shares its buffer; made different, it has its own.
  const sharedText like("Skyrill:list");
  EXPECT_TRUE(sharedText::sameAs("Skyrill:list", like).shares(like));
  const sharedText apart = sharedText::sameAs("Skyrill:other", like);
  EXPECT_FALSE(apart.shares(like));
  EXPECT_EQ(apart, "Skyrill:other");
  EXPECT_TRUE(sharedText::sameAs("", like).empty());
}

// Rows read one after another share the Source and Kind of the row before them when the text is the
// same, also when it is written differently; a null or missing field stays empty, as readEvidence
// leaves it.
TEST(SharedText, EvidenceReaderSharesRepeatedTextsAndReadsAsReadEvidence) {
  const char* const rows[] = {
      R"({"Call":"A","Source":"Skyrill:1","Kind":"band list"})",
      R"({"Call":"B","Source":"Skyrill:1","Kind":"band list"})",
      R"({"Call":"C","Source":"Sky\u0072ill:1","Kind":null})",
      R"({"Call":"D","Kind":"band list"})",
      R"({"Call":"E","Source":"Skyrill:2","Kind":"band list"})",
      R"({"Call":"F","Source":"Skyrill:1","source":"Skyrill:2","Kind":"tagged"})",
      R"({"Call":"G","Source":"","Kind":"tagged"})",
      R"({"Call":"H","Source":7})",
  };
  evidenceReader reader;
  std::vector<evidence> read;
  for (const char* text : rows) {
    SCOPED_TRACE(text);
    evidence alone, row;
    Error plain = readEvidence(text, alone);
    Error shared = reader.read(text, row);
    EXPECT_EQ(shared.text(), plain.text());
    if (!plain) {
      EXPECT_EQ(row, alone);
    }
    read.push_back(row);
  }
  EXPECT_EQ(read[7].Source, "");  // failed on its Source: nothing taken over from before
  EXPECT_TRUE(read[1].Source.shares(read[0].Source));
  EXPECT_TRUE(read[1].Kind.shares(read[0].Kind));
  EXPECT_TRUE(read[2].Source.shares(read[0].Source));  // the same text, escaped
  EXPECT_TRUE(read[2].Kind.empty());
  EXPECT_TRUE(read[3].Source.empty());
  EXPECT_TRUE(read[3].Kind.shares(read[0].Kind));
  EXPECT_EQ(read[4].Source, "Skyrill:2");
  EXPECT_EQ(read[5].Source, "Skyrill:2");  // the later key wins
  EXPECT_EQ(read[5].Kind, "tagged");
}

TEST(SharedText, LoadedRowsOfOneImportShareTheirTexts) {
  std::string doc = "{\"QSOs\":[],\"Evidence\":[";
  for (int i = 0; i < 50; ++i)
    doc += std::string(i ? "," : "") + "{\"Call\":\"Q" + std::to_string(i) + "\",\"Source\":\"Skyrill:" +
           (i < 30 ? "a" : "b") + "\",\"Kind\":\"band list\"}";
  doc += "]}";
  Result<workspace> ws = parseSnapshot(doc);
  ASSERT_FALSE(ws.error) << ws.error.text();
  ASSERT_EQ(ws.value.Evidence.size(), 50u);
  const std::vector<evidence>& rows = ws.value.Evidence;
  for (size_t i = 1; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].Source.shares(rows[i - 1].Source), i != 30) << i;
    EXPECT_TRUE(rows[i].Kind.shares(rows[0].Kind)) << i;
  }
  EXPECT_EQ(rows[29].Source, "Skyrill:a");
  EXPECT_EQ(rows[30].Source, "Skyrill:b");
}

}  // namespace
}  // namespace sky
