#include <gtest/gtest.h>

#include "base/utf16.h"

namespace sky {
namespace {

TEST(Utf16, ConvertsBothWays) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"K1JT", u"K1JT"},
      {"J\xC3\xB6rg", u"J\u00F6rg"},                          // two-byte UTF-8
      {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},          // three-byte UTF-8
      {"\xF0\x9D\x84\x9E", u"\xD834\xDD1E"},                  // U+1D11E as a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},                  // U+10FFFF, the last character
      {"\xEF\xBF\xBF" "a", u"\xFFFF" "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(fromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::u16string utf16;
    std::string utf8;
  } cases[] = {
      {u"\xD834", fffd},                            // high surrogate at the end
      {u"\xDD1E" "a", fffd + "a"},                  // low surrogate alone
      {u"\xD834" "a", fffd + "a"},                  // high surrogate before a plain unit
      {u"\xD834\xD834\xDD1E", fffd + "\xF0\x9D\x84\x9E"},  // second high one pairs
      {u"\xDD1E\xD834", fffd + fffd},               // reversed pair
  };
  for (const Case& c : cases) EXPECT_EQ(fromUtf16(c.utf16), c.utf8);
}

TEST(Utf16, InvalidUtf8BytesBecomeReplacementCharacters) {
  EXPECT_EQ(toUtf16("a\xE9z"), u"a\xFFFDz");
  EXPECT_EQ(toUtf16("\xED\xA0\x80"), u"\xFFFD\xFFFD\xFFFD");  // an encoded surrogate is invalid
  EXPECT_EQ(toUtf16("\xF0\x9D\x84"), u"\xFFFD\xFFFD\xFFFD");  // cut short
}

TEST(Utf16, ReadsBytesInEitherOrder) {
  std::string le("A\0\x34\xD8\x1E\xDD", 6);
  std::string be("\0A\xD8\x34\xDD\x1E", 6);
  EXPECT_EQ(fromUtf16Bytes(le, false), "A\xF0\x9D\x84\x9E");
  EXPECT_EQ(fromUtf16Bytes(be, true), "A\xF0\x9D\x84\x9E");
  EXPECT_EQ(fromUtf16Bytes(std::string("A\0B", 3), false), "A");  // odd last byte ignored
}

}  // namespace
}  // namespace sky
