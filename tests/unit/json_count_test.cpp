// The comma count that sizes the record lists before a snapshot is read: every block form against the
// byte-at-a-time one, on texts that put strings, escapes and brackets at every place within a block
// and across block ends; and, for valid text, the count against the elements a reader finds.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/json.h"
#include "base/json_count.h"

namespace sky::json {
namespace {

std::vector<ArrayCommas> plain(std::string_view text) { return memberArrayCommasPlain(text); }

TEST(JsonCount, PlainFormCountsWhatItShould) {
  struct Case {
    std::string text;
    std::vector<ArrayCommas> arrays;
  } cases[] = {
      {"", {}},
      {"[1,2]", {}},  // the outermost container itself is not counted
      {"{\"a\":[1,2,3],\"b\":[],\"c\":{\"d\":[1,2]}}", {{5, 2}, {17, 0}}},
      // Commas of nested containers and of strings do not count; nor do brackets inside strings.
      {"{\"Q\":[{\"a\":1,\"b\":2},[3,4],\"x,]\",5]}", {{5, 3}}},
      // An escaped quote does not end a string; an escaped backslash does not escape the quote after it.
      {"{\"Q\":[\"a\\\",b\",\"c\\\\\",d]}", {{5, 2}}},
      // Outside strings a backslash takes the byte after it out too (the text is invalid there anyway).
      {"{\"Q\":[1\\,2,3]}", {{5, 1}}},
      // A closer too many never takes the level below the top.
      {"]]{\"Q\":[1,2]}", {{7, 1}}},
      // Without an end, what was counted so far.
      {"{\"Q\":[1,2,", {{5, 2}}},
      {"{\"Q\":[1,\"2,", {{5, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(plain(c.text), c.arrays);
  }
}

// Texts whose special bytes land at each offset of a block, near block ends and across them.
std::vector<std::string> probeTexts() {
  std::vector<std::string> texts;
  const std::string pieces[] = {"\"", "\\", "\\\\", "\\\"", "[", "]", "{", "}", ",", "\"a,b\"", "[1,2]", "{\"k\":[,]}"};
  for (const std::string& piece : pieces) {
    for (size_t at = 0; at <= 140; ++at) {
      std::string t = "{\"QSOs\":[1,2," + std::string(at, ' ') + piece + ",3],\"E\":[" + std::string(at % 70, 'x') + ",\"\\\\\",[]]}";
      texts.push_back(t);
    }
  }
  // Random texts over the bytes that matter, long enough for several blocks.
  std::mt19937 random(7);
  const char alphabet[] = "\"\\[]{},a ";
  for (int n = 0; n < 400; ++n) {
    std::string t = "{\"A\":[";
    size_t size = random() % 400;
    for (size_t i = 0; i < size; ++i) t.push_back(alphabet[random() % (sizeof alphabet - 1)]);
    texts.push_back(t);
  }
  return texts;
}

TEST(JsonCount, EveryBlockFormCountsAsThePlainForm) {
  const std::vector<CommaCounter> all = commaCounters();
  ASSERT_GE(all.size(), 1u);
  for (const std::string& t : probeTexts()) {
    const std::vector<ArrayCommas> expected = plain(t);
    for (const CommaCounter& k : all) {
      SCOPED_TRACE(std::string(k.name) + ": " + t);
      ASSERT_EQ(k.count(t), expected);
    }
    ASSERT_EQ(memberArrayCommas(t), expected);
  }
}

TEST(JsonCount, ValidTextGivesEachArraysElements) {
  const std::string texts[] = {
      "{\"QSOs\":[{\"Call\":\"Q1,\"},null,[1,[2,3]],{\"a\":{\"b\":[4,5]}}],\"Evidence\":[],\"Watch\":[ 7 ]}",
      " { \"a\" : [ \"\\\"[,\" , \"\\\\\" , 1e5 ] , \"b\" : { \"c\" : [ 1 , 2 ] } } ",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    ASSERT_FALSE(validate(t));
    Result<std::vector<Member>> members = objectMembers(t);
    std::vector<ArrayCommas> arrays = memberArrayCommas(t);
    size_t next = 0;
    for (const Member& m : members.value) {
      if (m.value[0] != '[') continue;
      ASSERT_LT(next, arrays.size());
      EXPECT_EQ(arrays[next].start, static_cast<size_t>(m.value.data() - t.data()));
      size_t elements = arrayElements(m.value).value.size();
      EXPECT_EQ(arrays[next].commas + 1, elements ? elements : 1);
      ++next;
    }
    EXPECT_EQ(next, arrays.size());
  }
}

}  // namespace
}  // namespace sky::json
