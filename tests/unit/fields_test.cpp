/*
 * Checks the band and callsign rules in workspace/fields.h: the ordered band list and its
 * validator, the mapping of wavelength aliases and decimal frequencies to band names, callsign
 * validity and its letter-prefix test, the three call, grid and base patterns, and the token
 * finder that picks callsign-like words out of free text. Most tests run a table of inputs against
 * expected outputs and print the input when one fails. The tokens helper calls tokenPattern.find
 * repeatedly, each time from the end of the previous match, so the tests see the finder's whole
 * left-to-right scan.
 */
#include "workspace/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

TEST(Bands, NamesInSelectorOrder) {
  // bands is iterated in order, so this list fixes both the names and their selector order; adding
  // or moving a band fails here.
  std::vector<std::string_view> got(bands.begin(), bands.end());
  EXPECT_EQ(got, (std::vector<std::string_view>{"50", "70", "144", "222", "432", "902", "1296"}));
  for (auto b : bands) EXPECT_TRUE(validBand(b)) << b;
  // The rejections show that validBand compares text exactly: no trimming, no leading zero, no
  // unit, no unknown band.
  for (auto t : {"", "2M", " 144", "144 ", "1240", "0144", "6"}) EXPECT_FALSE(validBand(t)) << t;
}

// The cases show that surrounding whitespace (space, tab, CR, LF) is trimmed and letter case is
// ignored. Bare band names map to themselves. Unknown text yields an empty string, as do an inner
// space and a 1 MiB digit string.
TEST(Bands, Alias) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"6m", "50"},     {"4M", "70"},     {"2m", "144"},  {" 144 ", "144"},  {"1.25m", "222"},
      {"70CM", "432"},  {"70cm", "432"},  {"70", "70"},   {"33cm", "902"},   {"23cm", "1296"},
      {"1.2g", "1296"}, {"1296", "1296"}, {"\t2M\r\n", "144"},
      {"10M", ""},      {"145", ""},      {"", ""},       {"13cm", ""},      {"2 M", ""},
      {"1.2GHZ", ""},   {std::string(1 << 20, '2'), ""},
  };
  // The failure message cuts the input to 20 characters so the 1 MiB case does not flood the log.
  for (const auto& c : cases) EXPECT_EQ(bandAlias(c.in), c.want) << c.in.substr(0, 20);
}

// The text is in MHz and maps to the band whose range holds it. For example "148" gives 144 but
// "148.001" gives nothing, "54" still gives 50, "420" gives 432, and both "1240" and "1300" give
// 1296. An optional plus sign and an exponent are accepted. A minus sign, hex, nan, inf, commas,
// overflow and malformed dots are not.
TEST(Bands, Frequency) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"144.120", "144"}, {"1296.1", "1296"}, {"148", "144"},     {"148.001", ""},   {"14.074", ""},
      {"50", "50"},       {"54", "50"},       {"420", "432"},     {"1300", "1296"},  {"71.5", ""},
      {"abc", ""},        {"", ""},           {"  144.1 ", "144"}, {"+144.1", "144"}, {"-144.1", ""},
      {"1.44e2", "144"},  {"1.44E+2", "144"}, {"144.", "144"},    {".5", ""},        {"70", "70"},
      {"71", "70"},       {"222.1", "222"},   {"432.065", "432"}, {"903", "902"},    {"1240", "1296"},
      // Only the plain decimal form is a frequency.
      {"0x90", ""},       {"nan", ""},        {"NaN", ""},        {"inf", ""},       {"infinity", ""},
      {"1e999", ""},      {"144,1", ""},      {"144.1.1", ""},    {"1_44", ""},      {"144 .1", ""},
      {"e5", ""},         {"1e", ""},         {"+", ""},          {".", ""},         {"--144", ""},
      {"144.100000000000000000000000000000001", "144"},
      // Fifteen digits and fewer are compared exactly, longer ones as doubles: both sides of the ends.
      {"143.999999999999", ""},  {"144.000000000000", "144"}, {"147.999999999999", "144"}, {"148.000000000001", ""},
      {"49.9999999999999", ""},  {"54.0000000000001", ""},    {"1300.00000000001", ""},    {"1239.99999999999", ""},
      {"0000144.1", "144"},      {"000000000000144", "144"},  {"0000000000000144", "144"}, {"148.0000000000001", ""},
      {"148.00000000000001", "144"}, {"143.99999999999999", "144"}, {"1.", ""}, {"1296.", "1296"}, {"12..9", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(freqBand(c.in), c.want) << c.in;
}

// From the cases, true needs an uppercase letter followed by a digit, either at the start or after
// one leading digit. A lone letter, a lowercase letter and a digit followed by a letter are all
// false.
TEST(Callsigns, LetterPrefix) {
  struct Case {
    std::string in;
    bool want;
  } cases[] = {
      {"Q1ABC", true}, {"11ABC", false}, {"ABC", false}, {"", false}, {"1Q1AB", true}, {"Q", false},
      {"1", false},    {"A1", true},     {"1A", false},  {"q1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasLetterPrefix(c.in), c.want) << c.in;
}

// The cases bound each part. A prefix before a slash may have up to eight characters and may be
// empty. The base has up to four characters before its digits and up to five letters after them. A
// suffix may have up to eight characters. Only one slash is allowed. Locator-shaped strings are
// refused unless a letter lies outside the locator range.
TEST(Callsigns, Valid) {
  struct Case {
    std::string in;
    bool want;
  } cases[] = {
      {"Q1ABC", true},
      {"QQ1ABC", true},
      {"1Q1AB", true},
      {"Q12ABC", true},
      {"QQQQ1A", true},
      {"QQQQQ1A", false},  // five characters before the digit
      {"Q1ABCDEF", false}, // six final letters
      {"Q1ABCDE", true},
      {"11ABC", false},
      {"Q1ABC/P", true},
      {"Q1ABC/7", true},
      {"Q1ABC/12345678", true},
      {"Q1ABC/123456789", false},
      {"Q1ABC/", false},
      {"QA/Q1ABC", true},
      {"QQQQQQQQ/Q1ABC", true},
      {"/Q1ABC", true},
      {"QQQQQQQQQ/Q1ABC", false},
      {"Q1ABC/P/QRP", false},
      {"QA/11ABC", false},
      {"QA/Q1ABC/P", false},
      {"FN42", false},
      {"FN42AB", false},
      {"FN42AB12", false},
      {"FN42AB1", false},  // fits no rule: seven characters ending in a digit
      {"SN42AB", true},    // S lies past R: not a locator, so a callsign
      {"FN42YZ", true},    // Y and Z lie past X
      {"q1abc", false},
      {"Q1ABC ", false},
      {"", false},
      {"Q1", false},
      {"Q1ABC-1", false},
      {"QQQQQQQ/QQQQ1ABCDE", true},
      {"QQQQ1ABCDE/12345678", true},
      {std::string(25, 'Q'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(validCall(c.in), c.want) << c.in;
}

// The three patterns overlap, and validCall adds checks of its own. "FN42AB" matches all three yet
// is not a valid call, and "11ABC" matches callPattern although validCall rejects it.
// "AAAA9Z/ABCDEFGH" matches the call pattern but not the base pattern.
TEST(Patterns, CallGridBase) {
  struct Case {
    std::string in;
    bool call, grid, base;
  } cases[] = {
      {"Q1ABC", true, false, true},     {"Q1ABC/P", true, false, false},  {"11ABC", true, false, true},
      {"FN42AB", true, true, true},     {"FN42", false, true, false},     {"FN42AB12", false, true, false},
      {"RR99XX99", false, true, false}, {"SN42", false, false, false},    {"FN42YZ", true, false, true},
      {"fn42", false, false, false},    {"FN4", false, false, false},     {"FN42A", true, false, true},
      {"FN42AB1", false, false, false}, {"", false, false, false},        {"Q1ABC/", false, false, false},
      {"Q1ABC/P/Q", false, false, false}, {"/", false, false, false},     {"AAAA9Z/ABCDEFGH", true, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(callPattern.matches(c.in), c.call) << c.in;
    EXPECT_EQ(gridPattern.matches(c.in), c.grid) << c.in;
    EXPECT_EQ(basePattern.matches(c.in), c.base) << c.in;
  }
}

// Each search resumes at the end of the previous match, so matches never overlap and every match
// is collected once. The loop ends when find returns nothing.
std::vector<std::string> tokens(std::string_view text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (auto t = tokenPattern.find(text, from)) {
    out.emplace_back(text.substr(t->pos, t->len));
    from = t->pos + t->len;
  }
  return out;
}

TEST(Patterns, Tokens) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokens("CQ Q1ABC/P FN42, 599 -- QA/Q1ABC/7"), (V{"CQ", "Q1ABC/P", "FN42", "599", "QA/Q1ABC/7"}));
  // A slash splits text into tokens wherever it does not join two parts of a call.
  EXPECT_EQ(tokens("A//B /C D/ E"), (V{"A", "B", "C", "D", "E"}));
  // Lowercase letters and non-ASCII bytes break tokens, so only the lone digit of "q1abc"
  // survives.
  EXPECT_EQ(tokens("q1abc Ü Q1ABC"), (V{"1", "Q1ABC"}));  // case-sensitive, ASCII only
  EXPECT_EQ(tokens(""), V{});
  EXPECT_EQ(tokens("/// ,,"), V{});
  // matches succeeds when a token sits inside punctuation and fails when the text holds none.
  EXPECT_TRUE(tokenPattern.matches("..Q.."));
  EXPECT_FALSE(tokenPattern.matches("qabc/"));

  // A 1 MiB line is walked once.
  std::string big;
  // 131072 copies of an 8-byte token-plus-space fill exactly 1 MiB, and each copy must come back
  // as one token.
  for (int i = 0; i < (1 << 20) / 8; ++i) big += "Q1AB/C7 ";
  auto all = tokens(big);
  ASSERT_EQ(all.size(), size_t(1 << 20) / 8);
  EXPECT_EQ(all.back(), "Q1AB/C7");
  // A MiB of slashes followed by one letter yields only that letter.
  std::string slashes(1 << 20, '/');
  slashes.back() = 'A';
  EXPECT_EQ(tokens(slashes), V{"A"});
}

}  // namespace
}  // namespace sky
