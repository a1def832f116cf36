/*
 * Tests readLimited, which returns a file's bytes only when the path names a regular file no
 * larger than the limit, and decodeText, which turns such bytes into UTF-8 text or refuses them.
 * Every refusal by readLimited shares one message, while errors from the platform layer come
 * through with their own text. The last test chains both calls as a caller would.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "base/decode_text.h"
#include "platform/fault.h"
#include "platform/file.h"
#include "platform/read_limited.h"
#include "temp_dir.h"

namespace sky {
namespace {

using sky::testing::TempDir;
using sky::testing::testData;
using sky::testing::writeNewFile;

// The one text for a file over the limit, a negative limit, and anything that is not a regular
// file.
const char kNotRegular[] = "File must be a regular file within the size limit";

// The limit is inclusive: 100 bytes pass a limit of 100, one byte more needs a limit of 101, and
// an empty file passes a limit of 0.
TEST(ReadLimited, ReadsUpToTheLimitAndNoFurther) {
  TempDir dir;
  std::string exact(100, 'x');
  // A NUL byte at the front shows that the read makes no text checks.
  exact[0] = '\0';  // bytes, not text
  ASSERT_FALSE(writeNewFile(dir.file("exact"), exact));
  ASSERT_FALSE(writeNewFile(dir.file("over"), exact + "y"));
  ASSERT_FALSE(writeNewFile(dir.file("empty"), ""));

  auto read = readLimited(dir.file("exact"), 100);
  ASSERT_TRUE(read.ok()) << read.error.text();
  EXPECT_EQ(read.value, exact);
  auto over = readLimited(dir.file("over"), 100);
  EXPECT_EQ(over.error.text(), kNotRegular);
  EXPECT_EQ(readLimited(dir.file("over"), 101).value, exact + "y");
  auto empty = readLimited(dir.file("empty"), 0);
  ASSERT_TRUE(empty.ok()) << empty.error.text();
  EXPECT_EQ(empty.value, "");
  EXPECT_EQ(readLimited(dir.file("exact"), -1).error.text(), kNotRegular);
}

// A directory, the null device and a named pipe are refused, while the fixture links/plain.txt is
// read as an ordinary file.
TEST(ReadLimited, RefusesWhatIsNotARegularFile) {
  TempDir dir;
  EXPECT_EQ(readLimited(dir.path(), kTextFileLimit).error.text(), kNotRegular);
  EXPECT_EQ(readLimited(testData("links/plain.txt"), kTextFileLimit).value, "plain\n");
#ifdef _WIN32
  EXPECT_EQ(readLimited("NUL", kTextFileLimit).error.text(), kNotRegular);
#else
  EXPECT_EQ(readLimited("/dev/null", kTextFileLimit).error.text(), kNotRegular);
  // A named pipe without a writer must not block the read.
  std::string fifo = dir.file("pipe");
  // mkfifo returns 0 on success, leaving a pipe with no writer for the read below.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(readLimited(fifo, kTextFileLimit).error.text(), kNotRegular);
#endif
}

// A link is refused even when it points at a regular file: callers resolve links first.
TEST(ReadLimited, RefusesALink) {
  // Wine shows a Unix link as its target, so this check could not see a link there.
  if (sky::testing::runningUnderWine()) GTEST_SKIP() << "Wine shows Unix links as their targets";
  EXPECT_EQ(readLimited(testData("links/link.txt"), kTextFileLimit).error.text(), kNotRegular);
  // A link whose target is missing gets the same refusal, not a not-found error.
  EXPECT_EQ(readLimited(testData("links/dangling.txt"), kTextFileLimit).error.text(), kNotRegular);
}

TEST(ReadLimited, PassesSystemErrorsOnUnchanged) {
  // failNext injects a failure with the given message into the next call of one file operation,
  // here within the FailureScope held for the test.
  platform::FailureScope scope;
  TempDir dir;
  std::string missing = dir.file("missing.txt");
  auto direct = platform::File::openRead(missing);
  ASSERT_FALSE(direct.ok());
  // A missing file fails with exactly the text that openRead itself gives.
  EXPECT_EQ(readLimited(missing, kTextFileLimit).error.text(), direct.error.text());

  ASSERT_FALSE(writeNewFile(dir.file("f"), "abc"));
  platform::failNext(platform::FileOp::info, 1, "metadata lost");
  // An injected metadata or read failure comes back as the whole error text.
  EXPECT_EQ(readLimited(dir.file("f"), kTextFileLimit).error.text(), "metadata lost");
  platform::failNext(platform::FileOp::read, 1, "read lost");
  EXPECT_EQ(readLimited(dir.file("f"), kTextFileLimit).error.text(), "read lost");
  platform::failNext(platform::FileOp::close, 1, "close lost");  // nothing was written: the bytes stand
  EXPECT_EQ(readLimited(dir.file("f"), kTextFileLimit).value, "abc");
}

#ifndef _WIN32
// Files of /proc claim size 0 and then deliver text: the file "grew" after its size was taken.
TEST(ReadLimited, NoticesAFileThatGrowsWhileRead) {
  // With limit 10 this gives "File exceeds size limit", not the shared refusal, because the size
  // taken first is 0 and only the bytes delivered afterwards exceed it. With the normal limit the
  // whole text arrives.
  EXPECT_EQ(readLimited("/proc/self/status", 10).error.text(), "File exceeds size limit");
  auto whole = readLimited("/proc/self/status", kTextFileLimit);
  ASSERT_TRUE(whole.ok()) << whole.error.text();
  EXPECT_NE(whole.value.find("Name:"), std::string::npos);
}
#endif

TEST(DecodeText, AcceptsUtf8AndUtf16WithByteOrderMark) {
  // ASCII, a two-byte and a four-byte UTF-8 sequence and CRLF, so the UTF-16 cases must also
  // handle a surrogate pair.
  const std::string utf8 = "<CALL:4>K1JT \xC3\xA9 \xF0\x9D\x84\x9E\r\n";
  // The same text as UTF-16 code units: K 1 J T ... with U+1D11E as a surrogate pair.
  std::u16string units = u"<CALL:4>K1JT \u00E9 \xD834\xDD1E\r\n";
  std::string le("\xFF\xFE"), be("\xFE\xFF");
  // Each code unit is split into low and high byte: 0xD834 becomes 34 D8 in the little-endian copy
  // and D8 34 in the big-endian one, each after its own byte order mark.
  for (char16_t u : units) {
    le += static_cast<char>(u & 0xFF);
    le += static_cast<char>(u >> 8);
    be += static_cast<char>(u >> 8);
    be += static_cast<char>(u & 0xFF);
  }
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"empty", "", ""},
      {"UTF-8", utf8, utf8},
      {"UTF-8 with mark", "\xEF\xBB\xBF" + utf8, utf8},
      {"mark alone", "\xEF\xBB\xBF", ""},
      {"mark dropped once", "\xEF\xBB\xBF\xEF\xBB\xBF" "a", "\xEF\xBB\xBF" "a"},
      {"UTF-16 LE", le, utf8},
      {"UTF-16 BE", be, utf8},
      {"UTF-16 LE mark alone", "\xFF\xFE", ""},
      {"UTF-16 BE mark alone", "\xFE\xFF", ""},
      {"UTF-16 mark after mark", std::string("\xFF\xFE\xFF\xFE" "a\0", 6), "a"},
      {"UTF-16 unpaired surrogate", std::string("\xFF\xFE" "a\0\x00\xD8" "b\0", 8),
       "a\xEF\xBF\xBD" "b"},
      {"one byte", "a", "a"},
      {"line breaks kept", "a\r\nb\nc\r", "a\r\nb\nc\r"},
  };
  // A UTF-8 mark is removed only once, while a second UTF-16 mark is dropped too. An unpaired
  // surrogate becomes the replacement character EF BF BD, and line breaks are kept as they are.
  for (const Case& c : cases) {
    auto r = decodeText(c.in);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.text();
    EXPECT_EQ(r.value, c.out) << c.name;
  }
}

// Only an odd byte count after a UTF-16 mark gives "Invalid UTF-16 file". Every other refusal
// gives the plain-text message, including NUL, overlong or surrogate encodings and UTF-16 without
// a mark.
TEST(DecodeText, RefusesWhatIsNotPlainText) {
  const std::string notText = "Select a plain UTF-8 or UTF-16 text file";
  struct Case {
    const char* name;
    std::string in;
    std::string error;
  } cases[] = {
      {"UTF-16 odd length", "\xFF\xFE" "abc", "Invalid UTF-16 file"},
      {"UTF-16 BE odd length", "\xFE\xFF" "a", "Invalid UTF-16 file"},
      {"Latin-1", "Caf\xE9", notText},
      {"Latin-1 alone", "\xE9", notText},
      {"UTF-16 without mark", std::string("K\0" "1\0", 4), notText},
      {"NUL in UTF-8", std::string("a\0b", 3), notText},
      {"NUL in UTF-16", std::string("\xFF\xFE" "a\0\0\0", 6), notText},
      {"encoded surrogate", "\xED\xA0\x80", notText},
      {"overlong", "\xC0\xAF", notText},
      {"mark then Latin-1", "\xEF\xBB\xBF\xE9", notText},
  };
  for (const Case& c : cases) {
    auto r = decodeText(c.in);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error.text(), c.error) << c.name;
  }
}

TEST(DecodeText, ReadsAFileThroughBothSteps) {
  TempDir dir;
  std::string path = dir.file("log.adi");
  // A little-endian mark followed by <EOH> in UTF-16, twelve bytes in all.
  ASSERT_FALSE(writeNewFile(path, std::string("\xFF\xFE<\0E\0O\0H\0>\0", 12)));
  auto bytes = readLimited(path, kTextFileLimit);
  ASSERT_TRUE(bytes.ok()) << bytes.error.text();
  auto text = decodeText(bytes.value);
  ASSERT_TRUE(text.ok()) << text.error.text();
  EXPECT_EQ(text.value, "<EOH>");
}

}  // namespace
}  // namespace sky
