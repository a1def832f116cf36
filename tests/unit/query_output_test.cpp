// SkyrillQuery's error and summary lines show what must not reach a terminal as visible escapes; the
// aligned table shows each cell with control characters and invalid bytes replaced.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/unicode.h"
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

namespace sky::query {
namespace {

// A cell shown one character at a time: what the table writer's runs of printable ASCII must match.
size_t plainDisplay(std::string& out, std::string_view cell) {
  size_t width = 0;
  for (size_t i = 0; i < cell.size(); ++width) {
    size_t len = 0;
    const char32_t c = decodeUtf8(cell, i, len);
    if (c != kInvalidUtf8 && c >= 0x20 && !(c >= 0x7F && c <= 0x9F)) out.append(cell, i, len);
    else appendUtf8(out, 0xFFFD);
    i += len;
  }
  return width;
}

TEST(TextTable, CellsAreShownAsOneCharacterAtATimeWouldShowThem) {
  std::vector<std::string> cells = {"", "Q1AW", "EM\x1B[2J", "\x01\x1F \x7F~", "\xFF" "ab\x80", "J\xC3\xB6rg",
                                    "\xC2\x85x", "\xE2\x80\xA8", "a\tb\nc", std::string("n\0l", 3)};
  std::mt19937 r(5);
  const char bytes[] = {'a', ' ', '~', '\x7F', '\x1F', '\xC3', '\xB6', '\xE2', '\x80', '\xFF', '\0'};
  for (int k = 0; k < 2000; ++k) {
    std::string cell;
    for (size_t n = r() % 24; n > 0; --n) cell += bytes[r() % sizeof bytes];
    cells.push_back(cell);
  }
  for (const std::string& cell : cells) {
    std::string fast = "|", plain = "|";
    const size_t width = appendDisplay(fast, cell);
    EXPECT_EQ(width, plainDisplay(plain, cell)) << escapeControls(cell);
    EXPECT_EQ(fast, plain) << escapeControls(cell);
    EXPECT_EQ(widthOf(cell), width) << escapeControls(cell);
  }
}

}  // namespace
}  // namespace sky::query
