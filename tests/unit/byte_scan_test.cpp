// The block searches of the JSON scanner against their plain forms: every kernel this processor can
// run, from every start offset, over texts that put each kind of stopping byte at every place within a
// block and in the tail after the last whole block.
#include <gtest/gtest.h>

#include <string>

#include "base/byte_scan.h"

namespace sky::scan {
namespace {

// Texts of white space / plain content with one byte of each kind placed at each offset up to 40.
std::vector<std::string> probeTexts() {
  std::vector<std::string> texts = {"", " ", "a", "\"", "\xFF"};
  const char stops[] = {'"', '\\', '\x00', '\x1F', '\x7F', '\x80', '\xC3', '\xFF', 'x', ' ', '\t', '\n', '\r', ':'};
  for (const char* fill : {" ", "\n  ", "ab", "a\xC3\xA9"}) {
    for (char stop : stops) {
      for (size_t at = 0; at <= 40; ++at) {
        std::string t;
        while (t.size() < at) t += fill;
        t.resize(at);
        t.push_back(stop);
        t.append(at % 7, fill[0]);
        texts.push_back(t);
      }
    }
  }
  // Every byte value once, after runs long enough to pass whole blocks first.
  for (int b = 0; b < 256; ++b) {
    texts.push_back(std::string(33, ' ') + static_cast<char>(b) + "  ");
    texts.push_back(std::string(33, 'q') + static_cast<char>(b) + "qq");
  }
  return texts;
}

TEST(ByteScan, EveryKernelFindsWhatThePlainFormsFind) {
  const std::vector<Kernel> all = kernels();
  ASSERT_FALSE(all.empty());
  for (const std::string& t : probeTexts()) {
    for (size_t pos = 0; pos <= t.size(); ++pos) {
      const size_t space = spaceEndPlain(t, pos), plain = plainEndPlain(t, pos), ascii = asciiPlainEndPlain(t, pos);
      for (const Kernel& k : all) {
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(pos) + " in a text of " + std::to_string(t.size()));
        ASSERT_EQ(k.spaceEnd(t, pos), space);
        ASSERT_EQ(k.plainEnd(t, pos), plain);
        ASSERT_EQ(k.asciiPlainEnd(t, pos), ascii);
      }
      ASSERT_EQ(spaceEnd(t, pos), space);
      ASSERT_EQ(plainEnd(t, pos), plain);
      ASSERT_EQ(asciiPlainEnd(t, pos), ascii);
    }
  }
}

TEST(ByteScan, PlainFormsStopWhereJsonSays) {
  struct Case {
    std::string text;
    size_t space, plain, ascii;
  } cases[] = {
      {" \t\r\n x", 5, 1, 1},  // white space inside a string must be escaped, bar the space
      {"abc\"d", 0, 3, 3},
      {"ab\\\"", 0, 2, 2},
      {std::string("ab\x1F", 3), 0, 2, 2},
      {std::string("a\0b", 3), 0, 1, 1},
      {"a\xC3\xA9\"", 0, 3, 1},
      {"a\x7F\"", 0, 2, 2},
      {"\xA0 ", 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(spaceEndPlain(c.text, 0), c.space);
    EXPECT_EQ(plainEndPlain(c.text, 0), c.plain);
    EXPECT_EQ(asciiPlainEndPlain(c.text, 0), c.ascii);
  }
}

TEST(ByteScan, TheActiveKernelIsOneOfThoseChecked) {
  bool listed = false;
  for (const Kernel& k : kernels()) listed = listed || std::string(k.name) == kernel();
  EXPECT_TRUE(listed) << kernel();
#if defined(__x86_64__)
  EXPECT_STREQ(kernel(), "sse2");  // every x86-64 processor has SSE2
#endif
}

}  // namespace
}  // namespace sky::scan
