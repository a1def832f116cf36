// The ADIF reader's window marks against their plain form: every byte value at every place of the
// window, between neighbours of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logimport/tag_marks.h"

namespace sky::adifscan {
namespace {

// Pairs a marks function with a name so that a failing assertion says which form went wrong.
struct Named {
  const char* name;
  TagMarks (*marks)(const char*);
};

// The word form is always tested; the SSE2 form only when built for x86 and the running CPU
// reports SSE2.
std::vector<Named> fastForms() {
  std::vector<Named> all{{"word", marksWord}};
#ifdef SKY_SCAN_X86
  if (__builtin_cpu_supports("sse2")) all.push_back({"sse2", marksSse2});
#endif
  return all;
}

TEST(TagMarks, EveryFormMarksWhatThePlainFormMarks) {
  // Fills cover a letter, the two marked bytes '>' and ':', space, a byte above 0x7F, and '!' and
  // space, which sit on either side of one byte boundary.
  const std::string fills[] = {std::string(kWindow, 'a'), std::string(kWindow, '>'), std::string(kWindow, ':'),
                               std::string(kWindow, ' '), std::string(kWindow, '\x80'), std::string(kWindow, '\x21'),
                               std::string(kWindow, '\x20')};
  for (const Named& form : fastForms()) {
    for (const std::string& fill : fills) {
      for (size_t at = 0; at < kWindow; ++at) {
        for (int b = 0; b < 256; ++b) {
          std::string w = fill;
          w[at] = static_cast<char>(b);
          // Each window differs from its fill in one byte; all 256 values are tried at every
          // position.
          TagMarks want = marksPlain(w.data()), got = form.marks(w.data());
          ASSERT_EQ(got.close, want.close) << form.name << " byte " << b << " at " << at;
          ASSERT_EQ(got.colon, want.colon) << form.name << " byte " << b << " at " << at;
          ASSERT_EQ(got.odd, want.odd) << form.name << " byte " << b << " at " << at;
        }
      }
    }
  }
}

TEST(TagMarks, PlainFormOfATag) {
  const std::string w = "Call:5:s>Q1ABC <ab c\x01\xC3\xA9>>:::xyzw";
  ASSERT_EQ(w.size(), kWindow);
  TagMarks m = marksPlain(w.data());
  // Each bit is a byte position: '>' sits at 8, 23 and 24. Odd marks the two spaces, the 0x01 byte
  // and both bytes of the two-byte character, while '<' is not marked.
  EXPECT_EQ(m.close, (1u << 8) | (1u << 23) | (1u << 24));
  EXPECT_EQ(m.colon, (1u << 4) | (1u << 6) | (1u << 25) | (1u << 26) | (1u << 27));
  EXPECT_EQ(m.odd, (1u << 14) | (1u << 18) | (1u << 20) | (1u << 21) | (1u << 22));
}

}  // namespace
}  // namespace sky::adifscan
