#include <gtest/gtest.h>

#include "base/text.h"
#include "base/unicode.h"

namespace sky {
namespace {

TEST(Normalized, TrimsUnicodeSpaceAndUpperCases) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"  q1abc \t\r\n", "Q1ABC"},
      {"\xC2\xA0" "fn42\xE3\x80\x80", "FN42"},          // NBSP and ideographic space
      {"j\xC3\xB6rg", "J\xC3\x96RG"},                   // ö -> Ö
      {"\xC3\x9F", "\xC3\x9F"},                         // ß has no simple uppercase
      {"\xC7\x86", "\xC7\x84"},                         // ǆ -> Ǆ
      {"a\xE2\x80\x8B", "A\xE2\x80\x8B"},               // zero-width space is not white space
      {"\xFF" "ab", "\xFF" "AB"},                       // invalid bytes are kept
  };
  for (const Case& c : cases) EXPECT_EQ(normalized(c.in), c.out) << c.in;
}

TEST(Utf8, ValidatesStrictly) {
  EXPECT_TRUE(validUtf8("plain"));
  EXPECT_TRUE(validUtf8("\xF0\x9F\x93\xA1"));
  EXPECT_FALSE(validUtf8("\xC0\x80"));          // overlong NUL
  EXPECT_FALSE(validUtf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(validUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_FALSE(validUtf8("\xE9"));              // Latin-1 é
  EXPECT_FALSE(validUtf8("\xE2\x82"));          // truncated sequence
}

TEST(Utf8, FindsTheFaultAnywhereInALongText) {
  // Every position of a long ASCII text, whether it starts an eight-byte block or not.
  for (size_t at = 0; at < 24; ++at) {
    std::string text(24, 'a');
    text[at] = '\xE9';
    EXPECT_FALSE(validUtf8(text)) << at;
    text.replace(at, 1, "\xC3\xA9");
    EXPECT_TRUE(validUtf8(text)) << at;
    text.resize(at + 1);  // the sequence cut short at the end
    EXPECT_FALSE(validUtf8(text)) << at;
  }
}

}  // namespace
}  // namespace sky
