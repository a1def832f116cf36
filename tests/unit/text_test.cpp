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

// The shortcut for ASCII must agree with normalising first, also where a character outside ASCII
// upper-cases to an ASCII letter.
TEST(Normalized, EqualsWithoutCopyingAgreesWithNormalized) {
  struct Case {
    const char* text;
    const char* want;
    bool equal;
  } cases[] = {
      {"eme", "EME", true},
      {" \tEmE\r\n", "EME", true},
      {"\xC2\xA0" "eme\xE3\x80\x80", "EME", true},  // NBSP and ideographic space
      {"EMEX", "EME", false},
      {"EM", "EME", false},
      {"e me", "EME", false},
      {"", "", true},
      {" \t", "", true},
      {"\xC5\xBF", "S", true},                       // long s upper-cases to S
      {"\xC4\xB1" "x", "IX", true},                  // dotless i upper-cases to I
      {"j\xC3\xB6rg", "J\xC3\x96RG", true},
      {"\xFF" "ab", "\xFF" "AB", true},              // invalid bytes are kept
      // The text byte for byte as wanted: equal only when the wanted text is itself normalised.
      {"Q1AW", "Q1AW", true},
      {"q1aw", "q1aw", false},
      {" Q1AW", " Q1AW", false},
      {"Q1AW\t", "Q1AW\t", false},
      {"\xC3\x84", "\xC3\x84", true},
      {"\xC3\xA4", "\xC3\xA4", false},
      {"\xC2\xA0Q", "\xC2\xA0Q", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizedEquals(c.text, c.want), c.equal) << c.text;
    EXPECT_EQ(normalized(c.text) == c.want, c.equal) << c.text;
  }
}

TEST(BytePrefix, DifferentPrefixesOrderAsTheTexts) {
  using namespace std::string_literals;
  // Each pair is in byte order.
  std::pair<std::string, std::string> pairs[] = {
      {"", "A"},          {"Q1A", "Q1A/P"},         {"Q1A", "Q1B"},
      {"A"s, "A\0"s},     {"A\0"s, "A\x01"s},       {"ABCDEFGH1", "ABCDEFGH2"},
      {"\x01\x02", "\xFF"}, {"ABCDEFGH", "ABCDEFGHI"}, {"20240105", "20241231"},
  };
  for (const auto& [a, b] : pairs) {
    ASSERT_LT(a, b);
    EXPECT_LE(bytePrefix(a), bytePrefix(b)) << a << " " << b;
  }
  EXPECT_EQ(bytePrefix("A"), bytePrefix("A\0"s));  // equal prefixes: the texts decide
  EXPECT_EQ(bytePrefix("ABCDEFGH1"), bytePrefix("ABCDEFGH2"));
  EXPECT_LT(bytePrefix("Q1A"), bytePrefix("Q1A/P"));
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
  // Every position of a long ASCII text, whether it starts a block of eight or 32 bytes or not.
  for (size_t at = 0; at < 80; ++at) {
    std::string text(80, 'a');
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
