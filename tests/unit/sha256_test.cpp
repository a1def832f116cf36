/*
 * Checks sha256Hex against known digests: empty input, inputs that span more than one block, a
 * million bytes, and a single zero byte, which shows the input is taken by length rather than
 * ended at a zero. It also checks that the raw 32-byte digest from sha256 agrees with hexLower's
 * lowercase text.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace sky {
namespace {

// One known answer: a trace label, the input bytes and the expected lowercase hex digest.
struct Vector {
  const char* name;
  std::string message;
  const char* digest;
};

TEST(Sha256, KnownDigests) {
  const Vector vectors[] = {
      // FIPS 180-4 examples and the NIST long message.
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"896 bits",
       "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrs"
       "mnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {"million a", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      // Bytes are hashed as given: a zero byte does not end the input.
      {"zero byte", std::string(1, '\0'),
       "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
  };
  for (const Vector& v : vectors) {
    SCOPED_TRACE(v.name);
    auto hex = sha256Hex(v.message);
    // The ok check comes first so that a failure prints the error text instead of comparing an
    // empty value.
    ASSERT_TRUE(hex.ok()) << hex.error.text();
    EXPECT_EQ(hex.value, v.digest);
  }
}

TEST(Sha256, DigestBytesMatchHex) {
  auto digest = sha256("abc");
  ASSERT_TRUE(digest.ok()) << digest.error.text();
  // The first and last raw bytes must equal the first and last hex pairs of the digest text below.
  EXPECT_EQ(digest.value[0], 0xba);
  EXPECT_EQ(digest.value[31], 0xad);
  EXPECT_EQ(hexLower(digest.value), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace sky
