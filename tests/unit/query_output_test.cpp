// SkyrillQuery's error and summary lines show what must not reach a terminal as visible escapes.
#include <gtest/gtest.h>

#include <string>

#include "query/output.h"

namespace sky::query {
namespace {

TEST(EscapeControls, WritesControlsAndInvalidBytesVisibly) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"", ""},
      {"Duplicate ADIF field CALL", "Duplicate ADIF field CALL"},
      {"stra\xC3\x9F" "e \xE2\x80\x94 \xF0\x9F\x93\xA1", "stra\xC3\x9F" "e \xE2\x80\x94 \xF0\x9F\x93\xA1"},  // kept
      {"\xC2\xA0\xC2\xBF", "\xC2\xA0\xC2\xBF"},  // U+00A0 and U+00BF, just past the C1 range
      {"EM\x1B[2J", "EM\\x1B[2J"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x01\x1F \x7F~", "\\x01\\x1F \\x7F~"},
      {"one\ntwo\r\tthree", "one\\x0Atwo\\x0D\\x09three"},  // a line break inside a line too
      {"\xC2\x80\xC2\x9B" "0m\xC2\x9F", "\\u0080\\u009B0m\\u009F"},
      {"\xFF" "ab\x80", "\\xFFab\\x80"},
      {"\xC3", "\\xC3"},                          // cut short
      {"\xC0\x9B", "\\xC0\\x9B"},                  // overlong ESC
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
      {"\xE2\x80" "x", "\\xE2\\x80x"},
      {"C:\\Logs\\x1B.adi", "C:\\Logs\\x1B.adi"},  // backslashes are the text's own
  };
  for (const Case& c : cases) EXPECT_EQ(escapeControls(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace sky::query
